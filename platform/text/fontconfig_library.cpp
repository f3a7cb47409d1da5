#include "platform/text/fontconfig_library.h"

#include <dlfcn.h>

#include <mutex>

#include "platform/library_symbols.h"

// LeakSanitizer names the library a leak was made in only while it is mapped, and the
// tests' suppressions name fontconfig's own leaks: under AddressSanitizer it stays.
#if defined(__SANITIZE_ADDRESS__)
#define HUEVISTA_KEEP_LIBRARIES_MAPPED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define HUEVISTA_KEEP_LIBRARIES_MAPPED 1
#endif
#endif

namespace huevista {
namespace {

#ifdef HUEVISTA_KEEP_LIBRARIES_MAPPED
constexpr int kKeepMapped = RTLD_NODELETE;
#else
constexpr int kKeepMapped = 0;
#endif

std::mutex guard;
void* handle = nullptr;
int holders = 0;
FontconfigLibrary api;

bool Resolve(void* library) {
    bool complete = true;
#define HUEVISTA_RESOLVE_FUNCTION(name) \
    complete = ResolveSymbol(library, #name, api.name) && complete;
    HUEVISTA_FONTCONFIG_FUNCTIONS(HUEVISTA_RESOLVE_FUNCTION)
#undef HUEVISTA_RESOLVE_FUNCTION
    return complete;
}

}  // namespace

const FontconfigLibrary* AcquireFontconfig() {
    const std::lock_guard<std::mutex> lock(guard);
    if (holders == 0) {
        handle = dlopen("libfontconfig.so.1", RTLD_NOW | RTLD_LOCAL | kKeepMapped);
        if (handle == nullptr) return nullptr;
        if (!Resolve(handle)) {
            dlclose(handle);
            handle = nullptr;
            return nullptr;
        }
    }
    ++holders;
    return &api;
}

void ReleaseFontconfig() {
    const std::lock_guard<std::mutex> lock(guard);
    if (holders == 0 || --holders > 0) return;
    api.FcFini();  // the caches it keeps for every configuration, which nothing holds now
    dlclose(handle);
    handle = nullptr;
}

}  // namespace huevista
