#include "platform/native/native.h"
#include "platform/win32/win32_platform.h"

namespace huevista {

std::unique_ptr<Platform> CreateNativePlatform(std::string& error) {
    return CreateWin32Platform(error);
}

// Windows has system-wide keys for programs: no command is needed.
bool HandPickToRunningProgram() {
    return false;
}

}  // namespace huevista
