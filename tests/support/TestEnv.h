#pragma once

#include <QString>
#include <functional>

namespace zt::test {

// Points HOME and the XDG folders at `home` (made if missing).
void useHome(const QString& home);
QString home();

// The ceiling of a wait for something that must come: it costs nothing when the thing comes
// early, and leaves a busy machine time.
inline constexpr int kWaitMs = 20000;

// Spins the event loop until pred holds or timeoutMs passes; returns pred's last answer.
bool waitFor(const std::function<bool()>& pred, int timeoutMs = kWaitMs);
// Spins the event loop for ms milliseconds of real time.
void spin(int ms = 0);

}  // namespace zt::test
