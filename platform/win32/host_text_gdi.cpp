#include "platform/text/host_text.h"
#include "platform/win32/gdi_text.h"

namespace huevista {

std::unique_ptr<TextEngine> CreateHostTextEngine() {
    return CreateGdiTextEngine();
}

}  // namespace huevista
