// The defence against libraries planted beside a program (on a medium, in a Downloads folder).
#pragma once

#include <windows.h>

// Restricts the default DLL search of the process to the system folder, where the system offers
// it (SetDefaultDllDirectories: Windows 8, and Vista and 7 with update KB2533623), and takes the
// working folder out of the search (SetDllDirectoryA: XP SP1 and later). Both are looked up at
// run time, so that a system without them still starts the program. Called first thing at
// start-up: every library loaded by bare name from then on, by the program or by the system's
// own libraries on its behalf, comes from the system folder. Libraries that the system's
// libraries load late along a path that ignores this are loaded from the system folder here.
void RestrictDllSearchToSystemFolder();

// The library `name` of the system folder, loaded by its full path, its own imports looked for
// there first; null when it does not load. It stays loaded for the process's life, so that a
// later load of its name, by the program or by a system library, finds it.
HMODULE LoadSystemLibrary(const char* name);
