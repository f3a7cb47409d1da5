// Links through the shell (MSDN: ShellExecuteExW with the "open" verb, SW_SHOWNORMAL and
// SEE_MASK_FLAG_NO_UI so a failure shows no dialog; success is an hInstApp above 32), and
// the COM apartment the shell may want for it (MSDN: CoInitializeEx).
#include "platform/win32/win32_link.h"

#include <objbase.h>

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

void ComApartment::enter() {
    if (tried_) return;
    tried_ = true;
    // From System32 only, never from the program's folder; kept loaded for good.
    HMODULE ole32 = LoadLibraryExW(L"ole32.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
    if (!ole32) return;
    HRESULT(WINAPI * initialize)(void*, DWORD) = nullptr;
    Find(ole32, "CoInitializeEx", initialize);
    Find(ole32, "CoUninitialize", leave_);
    if (!initialize || !leave_ ||
        FAILED(initialize(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE)))
        leave_ = nullptr;
}

ComApartment::~ComApartment() {
    if (leave_) leave_();
}

}  // namespace huevista::win32
