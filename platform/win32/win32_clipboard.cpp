// The clipboard (MSDN: "Using the Clipboard", OpenClipboard, EmptyClipboard, GlobalAlloc
// with GMEM_MOVEABLE, SetClipboardData with CF_UNICODETEXT). Windows offers the text to
// programs that ask for CF_TEXT or CF_OEMTEXT by converting it.
#include "platform/win32/win32_clipboard.h"

#include <cstring>

namespace huevista::win32 {
namespace {

// Another program may hold the clipboard open for a moment: a few short tries.
bool OpenClipboardFor(HWND owner) {
    constexpr int kTries = 10;
    for (int attempt = 0; attempt < kTries; ++attempt) {
        if (OpenClipboard(owner)) return true;
        Sleep(10);
    }
    return false;
}

HGLOBAL CopyToGlobal(const std::wstring& text) {
    const std::size_t bytes = (text.size() + 1) * sizeof(wchar_t);
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes);
    if (!memory) return nullptr;
    void* target = GlobalLock(memory);
    if (!target) {
        GlobalFree(memory);
        return nullptr;
    }
    std::memcpy(target, text.c_str(), bytes);
    GlobalUnlock(memory);
    return memory;
}

}  // namespace

bool SetClipboardText(HWND owner, std::string_view utf8) {
    HGLOBAL memory = CopyToGlobal(Widen(utf8));
    if (!memory) return false;
    if (!OpenClipboardFor(owner)) {
        GlobalFree(memory);
        return false;
    }
    bool stored = false;
    if (EmptyClipboard()) stored = SetClipboardData(CF_UNICODETEXT, memory) != nullptr;
    CloseClipboard();
    if (!stored) GlobalFree(memory);  // the clipboard owns the memory only once it took it
    return stored;
}

}  // namespace huevista::win32
