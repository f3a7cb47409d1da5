/*
 * Holds the constants from which the main form and the About form style their controls; changing
 * kBackground, kBorderBand or kStripPurple alters both windows.
 */
#pragma once

// The main window's fixed look: its colours and fonts, in the window's own terms.

#include "platform/text.h"
#include "toolkit/color.h"

namespace huevista::main_layout {

inline constexpr Color kBackground = MakeColor(240, 240, 240);
inline constexpr Color kBorderBand = MakeColor(136, 73, 194);
inline constexpr Color kStripPurple = MakeColor(102, 51, 153);
inline constexpr Color kSwatchOutline = MakeColor(28, 81, 128);
inline constexpr Color kFieldFocus = MakeColor(240, 251, 255);
inline constexpr Color kButtonFace = MakeColor(244, 244, 240);
inline constexpr Color kHighlight = MakeColor(106, 141, 244);
inline constexpr Color kHotTrack = MakeColor(255, 199, 60);
inline constexpr Color kCheckHighlight = MakeColor(33, 161, 33);

// The three flags after the height are bold, italic and underline, so kScaleFont is the bold form
// of kDefaultFont.
inline const FontSpec kDefaultFont{"MS Sans Serif", -11, false, false, false};
inline const FontSpec kScaleFont{"MS Sans Serif", -11, true, false, false};
inline const FontSpec kStripFont{"Verdana", -13, true, false, false};

}  // namespace huevista::main_layout
