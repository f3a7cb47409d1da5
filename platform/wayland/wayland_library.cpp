#include "platform/wayland/wayland_library.h"

#include <dlfcn.h>
#include <wayland-client.h>
#include <wayland-cursor.h>
#include <xkbcommon/xkbcommon.h>

#include <cstddef>
#include <iterator>
#include <string>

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

// What Open says when `file` lacks `name` (a version older than the backend needs).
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

// Opens libraries[which] and finds its functions; false, saying why in `error`, when it or
// one of them is missing.
bool Open(std::size_t which, std::string& error) {
    Library& library = libraries[which];
    if (library.handle != nullptr) return true;
    library.handle = dlopen(library.file, RTLD_NOW | RTLD_LOCAL);
    if (library.handle == nullptr) {
        error = std::string("cannot open ") + library.file;
        return false;
    }
    std::string missing;
#define HUEVISTA_RESOLVE_LOADED(name) \
    huevista_dl_##name =              \
        reinterpret_cast<decltype(huevista_dl_##name)>(Find(library, #name, missing));
    if (which == 0) {
        HUEVISTA_WAYLAND_CLIENT_FUNCTIONS(HUEVISTA_RESOLVE_LOADED)
    } else if (which == 1) {
        HUEVISTA_WAYLAND_CURSOR_FUNCTIONS(HUEVISTA_RESOLVE_LOADED)
    } else {
        HUEVISTA_XKBCOMMON_FUNCTIONS(HUEVISTA_RESOLVE_LOADED)
    }
#undef HUEVISTA_RESOLVE_LOADED
    if (missing.empty()) return true;
    // Not kept half usable: a later try opens it again and says the same.
    dlclose(library.handle);
    library.handle = nullptr;
    error = missing;
    return false;
}

}  // namespace

bool LoadClientLibrary(std::string& error) {
    return Open(0, error);
}

bool LoadLibraries(std::string& error) {
    for (std::size_t which = 0; which < std::size(libraries); ++which)
        if (!Open(which, error)) return false;
    return true;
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
