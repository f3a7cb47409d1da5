// Links through the shell (MSDN: ShellExecuteExW with the "open" verb, SW_SHOWNORMAL and
// SEE_MASK_FLAG_NO_UI so a failure shows no dialog; success is an hInstApp above 32).
#include "platform/win32/win32_link.h"

#include <string>

#include "platform/link_policy.h"
#include "platform/win32/win32_api.h"

namespace huevista::win32 {

bool OpenLink(std::string_view url) {
    if (!IsOpenableLink(url)) return false;
    const std::wstring target = Widen(url);
    SHELLEXECUTEINFOW info{};
    info.cbSize = sizeof(info);
    info.fMask = SEE_MASK_FLAG_NO_UI | SEE_MASK_NOASYNC;
    info.hwnd = nullptr;
    info.lpVerb = L"open";
    info.lpFile = target.c_str();
    info.nShow = SW_SHOWNORMAL;
    if (!ShellExecuteExW(&info)) return false;
    return reinterpret_cast<INT_PTR>(info.hInstApp) > 32;
}

}  // namespace huevista::win32
