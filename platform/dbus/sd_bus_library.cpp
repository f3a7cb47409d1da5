#include "platform/dbus/sd_bus_library.h"

#include <dlfcn.h>

#include "platform/library_symbols.h"

namespace huevista::dbus {
namespace {

const SdBus* Load() {
    // Kept for the program's life: sd-bus keeps state behind its functions.
    void* library = dlopen("libsystemd.so.0", RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) return nullptr;
    static SdBus api;
    bool complete = true;
#define HUEVISTA_SD_BUS_RESOLVE(name) \
    complete = ResolveSymbol(library, #name, api.name) && complete;
    HUEVISTA_SD_BUS_FUNCTIONS(HUEVISTA_SD_BUS_RESOLVE)
#undef HUEVISTA_SD_BUS_RESOLVE
    return complete ? &api : nullptr;
}

}  // namespace

const SdBus* LoadSdBus() {
    static const SdBus* api = Load();
    return api;
}

}  // namespace huevista::dbus
