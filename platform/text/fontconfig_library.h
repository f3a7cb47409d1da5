#pragma once

// libfontconfig, opened while a font configuration is held rather than at start: the first
// frame is drawn with expected faces (expected_faces.h), so the program starts without the
// library (and libexpat, which it brings), and closes it again once the configuration is
// given back.

#include <fontconfig/fontconfig.h>

namespace huevista {

#define HUEVISTA_FONTCONFIG_FUNCTIONS(X) \
    X(FcConfigCreate)                    \
    X(FcConfigDestroy)                   \
    X(FcConfigParseAndLoad)              \
    X(FcConfigBuildFonts)                \
    X(FcConfigGetCacheDirs)              \
    X(FcInitLoadConfigAndFonts)          \
    X(FcConfigSubstitute)                \
    X(FcDefaultSubstitute)               \
    X(FcFontMatch)                       \
    X(FcFontSort)                        \
    X(FcFontSetDestroy)                  \
    X(FcPatternCreate)                   \
    X(FcPatternDestroy)                  \
    X(FcPatternAddString)                \
    X(FcPatternAddInteger)               \
    X(FcPatternAddDouble)                \
    X(FcPatternGetString)                \
    X(FcPatternGetInteger)               \
    X(FcStrListNext)                     \
    X(FcStrListDone)                     \
    X(FcFini)

#define HUEVISTA_DECLARE_FUNCTION(name) decltype(&::name) name = nullptr;
struct FontconfigLibrary {
    HUEVISTA_FONTCONFIG_FUNCTIONS(HUEVISTA_DECLARE_FUNCTION)
};
#undef HUEVISTA_DECLARE_FUNCTION

// The library for one holder of a configuration, opened for the first; null when it or
// one of its functions is missing. Thread-safe.
const FontconfigLibrary* AcquireFontconfig();
// Gives back what AcquireFontconfig gave once its holder's configurations are destroyed;
// the last holder closes the library, its caches freed first.
void ReleaseFontconfig();

}  // namespace huevista
