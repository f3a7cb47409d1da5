#include "platform/wayland/wayland_library.h"

#include <dlfcn.h>
#include <wayland-client.h>
#include <wayland-cursor.h>
#include <xkbcommon/xkbcommon.h>

#include <iterator>

#define HUEVISTA_DEFINE_LOADED(name) decltype(huevista_dl_##name) huevista_dl_##name = nullptr;
HUEVISTA_WAYLAND_CLIENT_FUNCTIONS(HUEVISTA_DEFINE_LOADED)
HUEVISTA_WAYLAND_CURSOR_FUNCTIONS(HUEVISTA_DEFINE_LOADED)
HUEVISTA_XKBCOMMON_FUNCTIONS(HUEVISTA_DEFINE_LOADED)
#undef HUEVISTA_DEFINE_LOADED

namespace huevista::wayland {
namespace {

struct Library {
    const char* file;
    void* handle;
};

// The client library first: the cursor library needs it.
Library libraries[] = {
    {"libwayland-client.so.0", nullptr},
    {"libwayland-cursor.so.0", nullptr},
    {"libxkbcommon.so.0", nullptr},
};

// What LoadLibraries says when `file` lacks `name` (a version older than the backend needs).
[[gnu::cold, gnu::noinline]] void Missing(const char* file, const char* name, std::string& error) {
    if (error.empty()) error = std::string(file) + " has no " + name;
}

// The address of `name` in `library`, or null (saying so in `error`) when it has none.
[[gnu::noinline]] void* Find(const Library& library, const char* name, std::string& error) {
    void* address = dlsym(library.handle, name);
    if (address == nullptr) Missing(library.file, name, error);
    return address;
}

void ClearPointers() {
#define HUEVISTA_CLEAR_LOADED(name) huevista_dl_##name = nullptr;
    HUEVISTA_WAYLAND_CLIENT_FUNCTIONS(HUEVISTA_CLEAR_LOADED)
    HUEVISTA_WAYLAND_CURSOR_FUNCTIONS(HUEVISTA_CLEAR_LOADED)
    HUEVISTA_XKBCOMMON_FUNCTIONS(HUEVISTA_CLEAR_LOADED)
#undef HUEVISTA_CLEAR_LOADED
}

}  // namespace

bool LoadLibraries(std::string& error) {
    if (libraries[0].handle != nullptr) return true;
    for (Library& library : libraries) {
        library.handle = dlopen(library.file, RTLD_NOW | RTLD_LOCAL);
        if (library.handle == nullptr) {
            error = std::string("cannot open ") + library.file;
            UnloadLibraries();
            return false;
        }
    }
    std::string missing;
#define HUEVISTA_RESOLVE_LOADED(name) \
    huevista_dl_##name =              \
        reinterpret_cast<decltype(huevista_dl_##name)>(Find(library, #name, missing));
    {
        const Library& library = libraries[0];
        HUEVISTA_WAYLAND_CLIENT_FUNCTIONS(HUEVISTA_RESOLVE_LOADED)
    }
    {
        const Library& library = libraries[1];
        HUEVISTA_WAYLAND_CURSOR_FUNCTIONS(HUEVISTA_RESOLVE_LOADED)
    }
    {
        const Library& library = libraries[2];
        HUEVISTA_XKBCOMMON_FUNCTIONS(HUEVISTA_RESOLVE_LOADED)
    }
#undef HUEVISTA_RESOLVE_LOADED
    if (missing.empty()) return true;
    error = missing;
    UnloadLibraries();
    return false;
}

void UnloadLibraries() {
    ClearPointers();
    // The cursor library last opened, first closed: it holds the client library.
    for (auto library = std::rbegin(libraries); library != std::rend(libraries); ++library) {
        if (library->handle != nullptr) dlclose(library->handle);
        library->handle = nullptr;
    }
}

}  // namespace huevista::wayland
