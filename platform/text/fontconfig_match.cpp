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
//   opening the display and putting the first window up, or by the first match;
// - released on request once the program has its fonts (most of its memory then), and
//   loaded again, where the caller is, by the next match; libfontconfig is open only
//   while a configuration is held (fontconfig_library.h);
// Follows the fontconfig user and developer documentation (fontconfig-devel, fonts-conf).
#include "platform/text/fontconfig_match.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "platform/text/fontconfig_library.h"

namespace huevista {
namespace {

struct PatternDeleter {
    const FontconfigLibrary* fc;
    void operator()(FcPattern* pattern) const { fc->FcPatternDestroy(pattern); }
};
struct FontSetDeleter {
    const FontconfigLibrary* fc;
    void operator()(FcFontSet* set) const { fc->FcFontSetDestroy(set); }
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

void AddFamily(const FontconfigLibrary& fc, FcPattern* pattern, const char* family) {
    fc.FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
}

enum class Fallback { None, SansSerif };

PatternPtr RequestPattern(const FontconfigLibrary& fc, FcConfig* config, const FontSpec& request,
                          double pixelSize, Fallback fallback) {
    PatternPtr pattern(fc.FcPatternCreate(), {&fc});
    if (!pattern) return pattern;
    for (const StandIn& standIn : kStandIns)
        if (SameFamily(request.face, standIn.face))
            for (const char* family : standIn.families)
                AddFamily(fc, pattern.get(), family);
    AddFamily(fc, pattern.get(), request.face.c_str());
    if (fallback == Fallback::SansSerif) AddFamily(fc, pattern.get(), "sans-serif");
    fc.FcPatternAddInteger(pattern.get(), FC_WEIGHT,
                           request.bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    fc.FcPatternAddInteger(pattern.get(), FC_SLANT,
                           request.italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    fc.FcPatternAddDouble(pattern.get(), FC_PIXEL_SIZE, pixelSize);
    fc.FcConfigSubstitute(config, pattern.get(), FcMatchPattern);
    fc.FcDefaultSubstitute(pattern.get());
    return pattern;
}

std::string Lowered(const char* text) {
    std::string lowered(text);
    for (char& c : lowered)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lowered;
}

// A proportional face whose family is called sans ("DejaVu Sans", "Noto Sans", ...).
bool NamedSans(const FontconfigLibrary& fc, const FcPattern* face) {
    int spacing = FC_PROPORTIONAL;
    fc.FcPatternGetInteger(face, FC_SPACING, 0, &spacing);
    if (spacing >= FC_DUAL) return false;
    FcChar8* family = nullptr;
    for (int i = 0; fc.FcPatternGetString(face, FC_FAMILY, i, &family) == FcResultMatch; ++i) {
        const std::string name = Lowered(reinterpret_cast<const char*>(family));
        if (name.find("sans") != std::string::npos && name.find("mono") == std::string::npos)
            return true;
    }
    return false;
}

bool Locate(const FontconfigLibrary& fc, const FcPattern* face, const FontSpec& request,
            FaceLocation& out) {
    FcChar8* file = nullptr;
    if (fc.FcPatternGetString(face, FC_FILE, 0, &file) != FcResultMatch || !file) return false;
    int index = 0;
    fc.FcPatternGetInteger(face, FC_INDEX, 0, &index);
    int weight = FC_WEIGHT_REGULAR;
    fc.FcPatternGetInteger(face, FC_WEIGHT, 0, &weight);
    int slant = FC_SLANT_ROMAN;
    fc.FcPatternGetInteger(face, FC_SLANT, 0, &slant);

    out.file = reinterpret_cast<const char*>(file);
    out.index = index;
    // A semi-bold face is bold enough; anything lighter is thickened.
    out.synthesiseBold = request.bold && weight < FC_WEIGHT_DEMIBOLD;
    out.synthesiseOblique = request.italic && slant == FC_SLANT_ROMAN;
    return true;
}

bool HasCacheDirs(const FontconfigLibrary& fc, FcConfig* config) {
    FcStrList* dirs = fc.FcConfigGetCacheDirs(config);
    if (!dirs) return false;
    const bool any = fc.FcStrListNext(dirs) != nullptr;
    fc.FcStrListDone(dirs);
    return any;
}

// What FcInitLoadConfigAndFonts loads, from the file the caller named (the environment
// may change once the thread has started): the configuration file with all it includes,
// then the fonts of its directories from their caches. Fontconfig would also read the
// descriptions of the configuration snippets not enabled (for fc-conflist), which match
// nothing; a configuration that fails to load or names no cache directory gets
// fontconfig's own handling.
FcConfig* LoadConfig(const FontconfigLibrary* fc, const std::string& file) {
    if (!fc) return nullptr;
    FcConfig* config = fc->FcConfigCreate();
    if (!config) return nullptr;
    if (fc->FcConfigParseAndLoad(config, reinterpret_cast<const FcChar8*>(file.c_str()), FcTrue) &&
        HasCacheDirs(*fc, config) && fc->FcConfigBuildFonts(config))
        return config;
    fc->FcConfigDestroy(config);
    return fc->FcInitLoadConfigAndFonts();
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
    if (loading == Loading::WhenFirstAsked) return;
    fc_ = AcquireFontconfig();
    try {
        loading_ = std::async(std::launch::async, LoadConfig, fc_, file_);
    } catch (const std::system_error&) {
        config_ = LoadConfig(fc_, file_);  // no thread to be had: load it now
    }
}

FontconfigMatcher::~FontconfigMatcher() {
    release();
}

FcConfig* FontconfigMatcher::config() {
    if (loading_.valid()) config_ = loading_.get();
    if (!fc_) {
        fc_ = AcquireFontconfig();
        config_ = LoadConfig(fc_, file_);
    }
    return config_;
}

void FontconfigMatcher::release() {
    if (loading_.valid()) config_ = loading_.get();
    if (config_) fc_->FcConfigDestroy(config_);
    config_ = nullptr;
    if (fc_) ReleaseFontconfig();
    fc_ = nullptr;
}

bool FontconfigMatcher::findFace(const FontSpec& request, double pixelSize,
                                 const std::function<bool(const FaceLocation&)>& accept) {
    FcConfig* const loaded = config();
    if (!loaded) return false;
    const FontconfigLibrary& fc = *fc_;
    const PatternPtr pattern = RequestPattern(fc, loaded, request, pixelSize, Fallback::None);
    if (!pattern) return false;

    FaceLocation best;
    FcResult result = FcResultNoMatch;
    const PatternPtr match(fc.FcFontMatch(loaded, pattern.get(), &result), {&fc});
    if (match && Locate(fc, match.get(), request, best) && accept(best)) return true;

    const PatternPtr fallback = RequestPattern(fc, loaded, request, pixelSize, Fallback::SansSerif);
    if (!fallback) return false;
    const FontSetPtr all(fc.FcFontSort(loaded, fallback.get(), FcFalse, nullptr, &result), {&fc});
    if (!all) return false;
    std::vector<const FcPattern*> faces(all->fonts, all->fonts + all->nfont);
    std::stable_partition(faces.begin(), faces.end(),
                          [&](const FcPattern* face) { return NamedSans(fc, face); });
    for (const FcPattern* face : faces) {
        FaceLocation location;
        if (!Locate(fc, face, request, location)) continue;
        if (location.file == best.file && location.index == best.index) continue;  // refused
        if (accept(location)) return true;
    }
    return false;
}

}  // namespace huevista
