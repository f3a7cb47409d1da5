// Huevista: a screen colour picker. Starts on the system's own desktop.

#include <cstdio>
#include <cstring>
#include <string>

#include "app/huevista_app.h"
#include "platform/native/native.h"

int main(int argc, char** argv) {
    // `huevista --pick`: a pick in the program already running; with none running, the
    // program starts as usual.
    if (argc > 1 && std::strcmp(argv[1], "--pick") == 0 && huevista::HandPickToRunningProgram())
        return 0;
    std::string error;
    const std::unique_ptr<huevista::Platform> platform = huevista::CreateNativePlatform(error);
    if (!platform) {
        std::fprintf(stderr, "huevista: %s\n", error.c_str());
        return 1;
    }
    huevista::HuevistaApp program(*platform);
    return program.run();
}
