// The native backend of the Linux build: X11.

#include "platform/native.h"
#include "platform/x11/x11_platform.h"

namespace huevista {

std::unique_ptr<Platform> CreateNativePlatform(std::string& error) {
    return CreateX11Platform(error);
}

}  // namespace huevista
