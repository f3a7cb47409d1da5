/*
 * Loads X extension libraries at run time and fills tables of function pointers from them. The
 * loaders share one template, which opens the file and passes the handle to a resolver built from
 * the header's function lists, so a name added to a list is both declared and looked up.
 */
#include "platform/x11/x11_head_libraries.h"

#include <dlfcn.h>

#include "platform/library_symbols.h"

namespace huevista::x11 {
namespace {

// Kept for the program's life: the libraries hook into the display's extension list.
template <typename Library, typename Resolve>
const Library* Load(const char* file, Resolve resolve) {
    void* handle = dlopen(file, RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) return nullptr;
    // Static, so the returned pointer stays valid; each table type gets its own instance.
    static Library api;
    if (resolve(handle, api)) return &api;
    return nullptr;
}

}  // namespace

// The lookup stands left of && so that it still runs after an earlier name failed.
#define HUEVISTA_RESOLVE_FUNCTION(name) \
    complete = ResolveSymbol(handle, #name, api.name) && complete;

const RandrLibrary* LoadRandr() {
    // Initialised on the first call only; a null result is kept too, so a failed load is not
    // retried.
    static const RandrLibrary* library =
        Load<RandrLibrary>("libXrandr.so.2", [](void* handle, RandrLibrary& api) {
            bool complete = true;
            HUEVISTA_RANDR_FUNCTIONS(HUEVISTA_RESOLVE_FUNCTION)
            return complete;
        });
    return library;
}

const XineramaLibrary* LoadXinerama() {
    static const XineramaLibrary* library =
        Load<XineramaLibrary>("libXinerama.so.1", [](void* handle, XineramaLibrary& api) {
            bool complete = true;
            HUEVISTA_XINERAMA_FUNCTIONS(HUEVISTA_RESOLVE_FUNCTION)
            return complete;
        });
    return library;
}

const ShmLibrary* LoadShm() {
    static const ShmLibrary* library =
        Load<ShmLibrary>("libXext.so.6", [](void* handle, ShmLibrary& api) {
            bool complete = true;
            HUEVISTA_SHM_FUNCTIONS(HUEVISTA_RESOLVE_FUNCTION)
            return complete;
        });
    return library;
}

const ShapeLibrary* LoadShape() {
    // Same file as LoadShm, but a separate table: a missing SHAPE function leaves MIT-SHM usable.
    static const ShapeLibrary* library =
        Load<ShapeLibrary>("libXext.so.6", [](void* handle, ShapeLibrary& api) {
            bool complete = true;
            HUEVISTA_SHAPE_FUNCTIONS(HUEVISTA_RESOLVE_FUNCTION)
            return complete;
        });
    return library;
}

#undef HUEVISTA_RESOLVE_FUNCTION

}  // namespace huevista::x11
