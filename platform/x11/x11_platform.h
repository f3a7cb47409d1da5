#pragma once

#include <memory>
#include <string>

#include "platform/platform.h"
#include "platform/text/freetype_text.h"

namespace huevista {

// The backend for an X11 display (DISPLAY). Null, with "cannot open display ..." in
// `error`, when there is no display to connect to.
std::unique_ptr<Platform> CreateX11Platform(std::string& error);
// The same, drawing text with `text`.
std::unique_ptr<Platform> CreateX11Platform(std::string& error,
                                            std::unique_ptr<FreeTypeTextEngine> text);

}  // namespace huevista
