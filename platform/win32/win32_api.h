#pragma once

// The Windows headers as every file of the backend includes them: the target's compile
// definitions trim them (WIN32_LEAN_AND_MEAN, NOMINMAX) and pick the wide API.

#include <windows.h>
// These need windows.h first.
#include <shellapi.h>
#include <windowsx.h>

#include <string>
#include <string_view>

#include "platform/utf8.h"

namespace huevista::win32 {

// UTF-8 to the UTF-16 the wide API takes; ill-formed input becomes U+FFFD.
inline std::wstring Widen(std::string_view utf8) {
    const std::u16string units = Utf8ToUtf16(utf8);
    return {units.begin(), units.end()};
}

// Looks a function up in a loaded module; null where the module has none.
template <typename Function>
void Find(HMODULE module, const char* name, Function& function) {
    // FARPROC goes through void (*)(), the one function pointer type that converts to
    // any other without -Wcast-function-type.
    using Generic = void (*)();
    function = reinterpret_cast<Function>(reinterpret_cast<Generic>(GetProcAddress(module, name)));
}

}  // namespace huevista::win32
