// Functions of a system library found by name at run time, so that a program still starts on a
// system whose library lacks them.
#pragma once

#include <windows.h>

// `address`, as GetProcAddress answers it, as a pointer of the function type `Function`; null
// stays null.
template <typename Function> Function FunctionAt(FARPROC address) {
    // Through the generic function type, which converts to any other without a warning.
    return reinterpret_cast<Function>(reinterpret_cast<void (*)()>(address));
}

// The function `name` of the loaded library `module`, or null when the library has none.
template <typename Function> Function LookUpFunction(HMODULE module, const char* name) {
    return FunctionAt<Function>(GetProcAddress(module, name));
}
