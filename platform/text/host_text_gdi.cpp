/*
 * Supplies the host's text engine by handing on the GDI one.
 */
#include "platform/text/gdi_text.h"
#include "platform/text/host_text.h"

namespace huevista {

std::unique_ptr<TextEngine> CreateHostTextEngine() {
    return CreateGdiTextEngine();
}

}  // namespace huevista
