// UTF-8 to UTF-16 for the wide API, through MultiByteToWideChar (MSDN: "Code Page
// Identifiers", CP_UTF8).
#include "platform/win32/win32_api.h"

namespace huevista::win32 {

std::wstring Widen(std::string_view utf8) {
    if (utf8.empty()) return {};
    const int length = static_cast<int>(utf8.size());
    const int needed = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), length, nullptr, 0);
    if (needed <= 0) return {};
    std::wstring wide(static_cast<std::size_t>(needed), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), length, wide.data(), needed);
    return wide;
}

}  // namespace huevista::win32
