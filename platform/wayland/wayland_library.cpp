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

// Sets `pointer` to `name` in `handle`; false, naming the function in `error`, when the
// library has no such function (a version older than the backend needs).
template <typename Pointer>
bool Resolve(void* handle, const char* file, const char* name, Pointer& pointer,
             std::string& error) {
    pointer = reinterpret_cast<Pointer>(dlsym(handle, name));
    if (pointer != nullptr) return true;
    error = std::string(file) + " has no " + name;
    return false;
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
    bool complete = true;
#define HUEVISTA_RESOLVE_LOADED(name) \
    complete = complete && Resolve(handle, file, #name, huevista_dl_##name, error);
    {
        void* handle = libraries[0].handle;
        const char* file = libraries[0].file;
        HUEVISTA_WAYLAND_CLIENT_FUNCTIONS(HUEVISTA_RESOLVE_LOADED)
    }
    {
        void* handle = libraries[1].handle;
        const char* file = libraries[1].file;
        HUEVISTA_WAYLAND_CURSOR_FUNCTIONS(HUEVISTA_RESOLVE_LOADED)
    }
    {
        void* handle = libraries[2].handle;
        const char* file = libraries[2].file;
        HUEVISTA_XKBCOMMON_FUNCTIONS(HUEVISTA_RESOLVE_LOADED)
    }
#undef HUEVISTA_RESOLVE_LOADED
    if (!complete) UnloadLibraries();
    return complete;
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
