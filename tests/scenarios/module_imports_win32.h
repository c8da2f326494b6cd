// A loaded module's imports, pointed elsewhere: the scenarios watch what the
// real DLL asks of the system by standing between it and one function it
// imports. Windows only.
#pragma once

#include <windows.h>

namespace jolvent::test {

// Points module's import of name from library (e.g. "user32.dll") at
// replacement and answers what it pointed at, or null when the module
// imports no such name from that library.
void* redirectImport(HMODULE module, const char* library, const char* name,
                     void* replacement);

}  // namespace jolvent::test
