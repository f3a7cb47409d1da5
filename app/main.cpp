// Huevista: a screen colour picker. Starts on the system's own desktop.

#include <cstdio>
#include <string>

#include "app/huevista_app.h"
#include "platform/native.h"

int main() {
    std::string error;
    const std::unique_ptr<huevista::Platform> platform = huevista::CreateNativePlatform(error);
    if (!platform) {
        std::fprintf(stderr, "huevista: %s\n", error.c_str());
        return 1;
    }
    huevista::HuevistaApp program(*platform);
    return program.run();
}
