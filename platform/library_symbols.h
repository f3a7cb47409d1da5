#pragma once

// A table of a library's functions, filled from the library opened with dlopen: each
// member has the type of the function declared under its name.

#include <dlfcn.h>

namespace huevista {

// Sets `function` to the library's symbol `name`; false when the library has none.
template <typename Function>
bool ResolveSymbol(void* library, const char* name, Function*& function) {
    function = reinterpret_cast<Function*>(dlsym(library, name));
    return function != nullptr;
}

}  // namespace huevista
