#!/bin/sh
# The application, started where core dumps are allowed, closes them for itself: its core size
# limit reads 0 while it runs. (Whether it is also undumpable can only be read from inside: the
# platform's own test checks that.)
set -u
app=$1
dir=$(mktemp -d)
trap 'kill $pid 2>/dev/null; wait $pid 2>/dev/null; rm -rf "$dir"' EXIT
ulimit -S -c "$(ulimit -H -c)"
[ "$(ulimit -c)" != 0 ] || { echo "core dumps cannot be allowed here"; exit 1; }
printf '[api]\nhost=127.0.0.1:9\n' >"$dir/campus.ini"
XDG_CONFIG_HOME=$dir XDG_DATA_HOME=$dir XDG_CACHE_HOME=$dir QT_QPA_PLATFORM=offscreen \
    "$app" --config "$dir/campus.ini" >/dev/null 2>&1 &
pid=$!
i=0
while [ $i -lt 200 ]; do
    if grep -Eq '^Max core file size +0 +0 ' "/proc/$pid/limits" 2>/dev/null; then exit 0; fi
    kill -0 $pid 2>/dev/null || { echo "the application ended"; exit 1; }
    sleep 0.05
    i=$((i + 1))
done
echo "the application still allows a core dump:"
grep 'core' "/proc/$pid/limits"
exit 1
