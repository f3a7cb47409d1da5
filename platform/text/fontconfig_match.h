#pragma once

#include <functional>
#include <future>
#include <string>
#include <string_view>

#include "platform/text.h"

// fontconfig's types, kept out of the engine's other files.
struct _FcConfig;

namespace huevista {

struct FontconfigLibrary;

// One installed face that stands in for a requested font, and the styles FreeType has to
// fake because the face lacks them.
struct FaceLocation {
    std::string file;
    int index = 0;  // face (and named instance) within the file, as FT_New_Face takes it
    bool synthesiseBold = false;
    bool synthesiseOblique = false;
    friend bool operator==(const FaceLocation&, const FaceLocation&) = default;
};

// Whether two family names are the same to fontconfig: case aside.
bool SameFamily(std::string_view a, std::string_view b);

// Picks installed faces for a FontSpec the way other Linux programs do: the config's
// substitutions and defaults, then fontconfig's best match.
class FontconfigMatcher {
  public:
    // When the configuration is read: from the start, on a thread of its own, so that the
    // first findFace finds it mostly read; or by the first findFace.
    enum class Loading { AtOnce, WhenFirstAsked };

    // The configuration FONTCONFIG_FILE names as the matcher is made, or the system's.
    explicit FontconfigMatcher(Loading loading = Loading::AtOnce);
    ~FontconfigMatcher();
    FontconfigMatcher(const FontconfigMatcher&) = delete;
    FontconfigMatcher& operator=(const FontconfigMatcher&) = delete;

    // Offers `accept` the best match for `request` at `pixelSize` (the em in pixels), then,
    // should it refuse, every other installed face, sans faces first. Returns whether a
    // face was accepted; false when `accept` took none of them.
    bool findFace(const FontSpec& request, double pixelSize,
                  const std::function<bool(const FaceLocation&)>& accept);

    // Frees the configuration (waiting for it if it is still loading); the next findFace
    // loads it again, on the calling thread.
    void release();

  private:
    _FcConfig* config();

    std::string file_;  // the configuration file, as named when the matcher was made
    // The library while a configuration is held or loading; without it, findFace loads one.
    const FontconfigLibrary* fc_ = nullptr;
    std::future<_FcConfig*> loading_;
    _FcConfig* config_ = nullptr;
};

}  // namespace huevista
