// Font selection through fontconfig:
// - builds a pattern from family (metric-compatible stand-ins first for old Windows
//   faces), weight, slant and pixel size; runs FcConfigSubstitute
//   and FcDefaultSubstitute, then FcFontMatch (and FcFontSort when the best match cannot
//   be opened);
// - reports the file and face index of a match, and whether its weight or slant falls
//   short of the request, so the rasteriser can embolden or slant it.
// Follows the fontconfig user and developer documentation (fontconfig-devel, fonts-conf).
#include "platform/text/fontconfig_match.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <memory>
#include <string_view>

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

bool SameFace(std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) ==
               std::tolower(static_cast<unsigned char>(y));
    });
}

void AddFamily(FcPattern* pattern, const char* family) {
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
}

PatternPtr RequestPattern(FcConfig* config, const FontSpec& request, double pixelSize) {
    PatternPtr pattern(FcPatternCreate());
    if (!pattern) return nullptr;
    for (const StandIn& standIn : kStandIns)
        if (SameFace(request.face, standIn.face))
            for (const char* family : standIn.families)
                AddFamily(pattern.get(), family);
    AddFamily(pattern.get(), request.face.c_str());
    FcPatternAddInteger(pattern.get(), FC_WEIGHT,
                        request.bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern.get(), FC_SLANT, request.italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcPatternAddDouble(pattern.get(), FC_PIXEL_SIZE, pixelSize);
    FcConfigSubstitute(config, pattern.get(), FcMatchPattern);
    FcDefaultSubstitute(pattern.get());
    return pattern;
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

}  // namespace

FontconfigMatcher::FontconfigMatcher() : config_(FcInitLoadConfigAndFonts()) {}

FontconfigMatcher::~FontconfigMatcher() {
    if (config_) FcConfigDestroy(config_);
}

bool FontconfigMatcher::findFace(const FontSpec& request, double pixelSize,
                                 const std::function<bool(const FaceLocation&)>& accept) {
    if (!config_) return false;
    const PatternPtr pattern = RequestPattern(config_, request, pixelSize);
    if (!pattern) return false;

    FaceLocation location;
    FcResult result = FcResultNoMatch;
    const PatternPtr best(FcFontMatch(config_, pattern.get(), &result));
    if (best && Locate(best.get(), request, location) && accept(location)) return true;

    // The best match is unreadable (a broken or vanished file): take the next best.
    const FontSetPtr all(FcFontSort(config_, pattern.get(), FcFalse, nullptr, &result));
    if (!all) return false;
    for (int i = 0; i < all->nfont; ++i) {
        if (Locate(all->fonts[i], request, location) && accept(location)) return true;
    }
    return false;
}

}  // namespace huevista
