// Font selection through fontconfig:
// - builds a pattern from family (metric-compatible stand-ins first for old Windows
//   faces), weight, slant and pixel size; runs FcConfigSubstitute
//   and FcDefaultSubstitute, then FcFontMatch;
// - when the caller refuses the best match (unreadable, or a face that cannot draw plain
//   text, such as the math face a config without alias rules may pick), offers every
//   face that FcFontSort ranks for the request with the generic sans-serif family added,
//   faces whose family names a sans face first: without aliases fontconfig knows no
//   better;
// - reports the file and face index of a match, and whether its weight or slant falls
//   short of the request, so the rasteriser can embolden or slant it.
// - the configuration (the user's and the system's files, then every font directory's
//   cache) loads on a thread started with the engine, so that reading it overlaps with
//   opening the display and putting the first window up; the first match waits for it;
// - released on request once the program has its fonts (most of its memory then), and
//   loaded again, where the caller is, by the next match;
// Follows the fontconfig user and developer documentation (fontconfig-devel, fonts-conf).
#include "platform/text/fontconfig_match.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace huevista {
namespace {

struct PatternDeleter {
    void operator()(FcPattern* pattern) const { FcPatternDestroy(pattern); }
};
struct FontSetDeleter {
    void operator()(FcFontSet* set) const { FcFontSetDestroy(set); }
};
using PatternPtr = std::unique_ptr<FcPattern, PatternDeleter>;
using FontSetPtr = std::unique_ptr<FcFontSet, FontSetDeleter>;

// Windows faces that our layouts name, and the metric-compatible families that stand in
// for them best: text then fits the boxes its layout was measured for. Fontconfig's own
// aliases know Arial and friends, but not these older names.
struct StandIn {
    const char* face;
    std::array<const char*, 3> families;
};
constexpr StandIn kStandIns[] = {
    {"MS Sans Serif", {"Liberation Sans", "Arimo", "Arial"}},
    {"Microsoft Sans Serif", {"Liberation Sans", "Arimo", "Arial"}},
};

void AddFamily(FcPattern* pattern, const char* family) {
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
}

enum class Fallback { None, SansSerif };

PatternPtr RequestPattern(FcConfig* config, const FontSpec& request, double pixelSize,
                          Fallback fallback) {
    PatternPtr pattern(FcPatternCreate());
    if (!pattern) return nullptr;
    for (const StandIn& standIn : kStandIns)
        if (SameFamily(request.face, standIn.face))
            for (const char* family : standIn.families)
                AddFamily(pattern.get(), family);
    AddFamily(pattern.get(), request.face.c_str());
    if (fallback == Fallback::SansSerif) AddFamily(pattern.get(), "sans-serif");
    FcPatternAddInteger(pattern.get(), FC_WEIGHT,
                        request.bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern.get(), FC_SLANT, request.italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcPatternAddDouble(pattern.get(), FC_PIXEL_SIZE, pixelSize);
    FcConfigSubstitute(config, pattern.get(), FcMatchPattern);
    FcDefaultSubstitute(pattern.get());
    return pattern;
}

std::string Lowered(const char* text) {
    std::string lowered(text);
    for (char& c : lowered)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lowered;
}

// A proportional face whose family is called sans ("DejaVu Sans", "Noto Sans", ...).
bool NamedSans(const FcPattern* face) {
    int spacing = FC_PROPORTIONAL;
    FcPatternGetInteger(face, FC_SPACING, 0, &spacing);
    if (spacing >= FC_DUAL) return false;
    FcChar8* family = nullptr;
    for (int i = 0; FcPatternGetString(face, FC_FAMILY, i, &family) == FcResultMatch; ++i) {
        const std::string name = Lowered(reinterpret_cast<const char*>(family));
        if (name.find("sans") != std::string::npos && name.find("mono") == std::string::npos)
            return true;
    }
    return false;
}

bool Locate(const FcPattern* face, const FontSpec& request, FaceLocation& out) {
    FcChar8* file = nullptr;
    if (FcPatternGetString(face, FC_FILE, 0, &file) != FcResultMatch || !file) return false;
    int index = 0;
    FcPatternGetInteger(face, FC_INDEX, 0, &index);
    int weight = FC_WEIGHT_REGULAR;
    FcPatternGetInteger(face, FC_WEIGHT, 0, &weight);
    int slant = FC_SLANT_ROMAN;
    FcPatternGetInteger(face, FC_SLANT, 0, &slant);

    out.file = reinterpret_cast<const char*>(file);
    out.index = index;
    // A semi-bold face is bold enough; anything lighter is thickened.
    out.synthesiseBold = request.bold && weight < FC_WEIGHT_DEMIBOLD;
    out.synthesiseOblique = request.italic && slant == FC_SLANT_ROMAN;
    return true;
}

bool HasCacheDirs(FcConfig* config) {
    FcStrList* dirs = FcConfigGetCacheDirs(config);
    if (!dirs) return false;
    const bool any = FcStrListNext(dirs) != nullptr;
    FcStrListDone(dirs);
    return any;
}

// What FcInitLoadConfigAndFonts loads, from the file the caller named (the environment
// may change once the thread has started): the configuration file with all it includes,
// then the fonts of its directories from their caches. Fontconfig would also read the
// descriptions of the configuration snippets not enabled (for fc-conflist), which match
// nothing; a configuration that fails to load or names no cache directory gets
// fontconfig's own handling.
FcConfig* LoadConfig(const std::string& file) {
    FcConfig* config = FcConfigCreate();
    if (!config) return nullptr;
    if (FcConfigParseAndLoad(config, reinterpret_cast<const FcChar8*>(file.c_str()), FcTrue) &&
        HasCacheDirs(config) && FcConfigBuildFonts(config))
        return config;
    FcConfigDestroy(config);
    return FcInitLoadConfigAndFonts();
}

}  // namespace

bool SameFamily(std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) ==
               std::tolower(static_cast<unsigned char>(y));
    });
}

FontconfigMatcher::FontconfigMatcher(Loading loading) {
    // The file FONTCONFIG_FILE names, as the engine starts; else the system's.
    const char* named = std::getenv("FONTCONFIG_FILE");
    file_ = named && *named ? named : "fonts.conf";
    if (loading == Loading::WhenFirstAsked) {
        unloaded_ = true;
        return;
    }
    try {
        loading_ = std::async(std::launch::async, LoadConfig, file_);
    } catch (const std::system_error&) {
        config_ = LoadConfig(file_);  // no thread to be had: load it now
    }
}

FontconfigMatcher::~FontconfigMatcher() {
    if (loading_.valid()) config_ = loading_.get();
    if (config_) FcConfigDestroy(config_);
}

FcConfig* FontconfigMatcher::config() {
    if (loading_.valid()) config_ = loading_.get();
    if (unloaded_) {
        unloaded_ = false;
        config_ = LoadConfig(file_);
    }
    return config_;
}

void FontconfigMatcher::release() {
    if (unloaded_) return;
    if (loading_.valid()) config_ = loading_.get();
    if (config_) FcConfigDestroy(config_);
    config_ = nullptr;
    unloaded_ = true;
}

bool FontconfigMatcher::findFace(const FontSpec& request, double pixelSize,
                                 const std::function<bool(const FaceLocation&)>& accept) {
    FcConfig* const loaded = config();
    if (!loaded) return false;
    const PatternPtr pattern = RequestPattern(loaded, request, pixelSize, Fallback::None);
    if (!pattern) return false;

    FaceLocation best;
    FcResult result = FcResultNoMatch;
    const PatternPtr match(FcFontMatch(loaded, pattern.get(), &result));
    if (match && Locate(match.get(), request, best) && accept(best)) return true;

    const PatternPtr fallback = RequestPattern(loaded, request, pixelSize, Fallback::SansSerif);
    if (!fallback) return false;
    const FontSetPtr all(FcFontSort(loaded, fallback.get(), FcFalse, nullptr, &result));
    if (!all) return false;
    std::vector<const FcPattern*> faces(all->fonts, all->fonts + all->nfont);
    std::stable_partition(faces.begin(), faces.end(), NamedSans);
    for (const FcPattern* face : faces) {
        FaceLocation location;
        if (!Locate(face, request, location)) continue;
        if (location.file == best.file && location.index == best.index) continue;  // refused
        if (accept(location)) return true;
    }
    return false;
}

}  // namespace huevista
