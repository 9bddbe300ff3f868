#pragma once

#include <QString>
#include <functional>

namespace zt::test {

// Points HOME and the XDG folders at `home` (made if missing).
void useHome(const QString& home);
QString home();

// Spins the event loop until pred holds or timeoutMs passes; returns pred's last answer.
bool waitFor(const std::function<bool()>& pred, int timeoutMs = 5000);
// Spins the event loop for ms milliseconds of real time.
void spin(int ms = 0);

}  // namespace zt::test
