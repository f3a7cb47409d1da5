#pragma once

#include <string_view>

#include "platform/win32/win32_api.h"

namespace huevista::win32 {

// Puts UTF-8 text on the clipboard as CF_UNICODETEXT, `owner` owning it. False when the
// clipboard stays locked by another program or memory runs out.
bool SetClipboardText(HWND owner, std::string_view utf8);

}  // namespace huevista::win32
