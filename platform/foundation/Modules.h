#pragma once

#include <QString>

namespace platform::modules {

// Parts of the platform that are costly to load (the web engine, the camera, RSA signing) live in
// modules of their own, loaded the first time a screen needs them, so that starting the application
// pays nothing for them. A module is a shared library next to the program (or in the build folder
// the program was made in); `entry` names the one function it exports, which answers the
// module's table of operations.
//
// Answers that function's result, or null (logged once) when the module or its entry cannot be
// found. Loaded once; a module stays loaded for the rest of the process.
const void* load(const QString& module, const char* entry);

}  // namespace platform::modules
