#pragma once

#include <QString>

namespace platform {

// The platform log: one line a call, no levels. Lines go to stderr and, once a file is set,
// are appended to it as well.
void log(const QString& line);
void setLogFile(const QString& path);

// A secret as the log may show it: the first two and the last two characters, stars between.
QString masked(const QString& secret);

}  // namespace platform
