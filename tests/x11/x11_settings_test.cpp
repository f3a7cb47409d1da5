// Reading the desktop's dpi settings without a server: Xft.dpi in a resource database's
// text, and Xft/DPI in XSETTINGS data of either byte order, whole or damaged.

#include <gtest/gtest.h>

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/x11/x11_settings.h"
#include "x11_test_support.h"

namespace huevista::x11 {
namespace {

using x11test::XSettingsData;

std::optional<std::int32_t> Integer(const std::vector<unsigned char>& data, const char* name) {
    return XSettingsInteger(std::span(data), name);
}

int Dpi(const std::vector<unsigned char>& data) {
    return XSettingsDpiOf(std::span(data));
}

// What a desktop's settings daemon publishes: names and strings of every length modulo
// four, so each padding rule is walked, with the dpi among them.
XSettingsData Desktop(bool msbFirst) {
    XSettingsData data(msbFirst);
    data.text("Net/ThemeName", "Adwaita")
        .integer("Net/DoubleClickTime", 400)
        .colour("Gtk/Colour", 0x1234, 0x5678, 0x9ABC, 0xFFFF)
        .text("Gtk/FontName", "Cantarell 11")
        .text("Net/IconThemeName", "")
        .integer("Xft/DPI", 144 * 1024)
        .integer("Xft/Antialias", -1)
        .text("Gtk/IMModule", "ibus");
    return data;
}

TEST(X11SettingsData, SettingsReadInBothByteOrders) {
    for (bool msbFirst : {false, true}) {
        SCOPED_TRACE(msbFirst ? "MSB first" : "LSB first");
        const auto data = Desktop(msbFirst).bytes();
        EXPECT_EQ(Integer(data, "Xft/DPI"), 144 * 1024);
        EXPECT_EQ(Integer(data, "Net/DoubleClickTime"), 400);
        EXPECT_EQ(Integer(data, "Xft/Antialias"), -1) << "integers are signed";
        EXPECT_EQ(Integer(data, "Net/ThemeName"), std::nullopt) << "a string is no integer";
        EXPECT_EQ(Integer(data, "Xft/DPI2"), std::nullopt);
        EXPECT_EQ(Integer(data, "Xft/DP"), std::nullopt);
        EXPECT_EQ(Dpi(data), 144);
    }
}

TEST(X11SettingsData, DamagedDataGivesNothing) {
    for (bool msbFirst : {false, true}) {
        SCOPED_TRACE(msbFirst ? "MSB first" : "LSB first");
        const auto whole = Desktop(msbFirst).bytes();
        // Cut anywhere, even after the dpi: the property was not written as a whole.
        for (std::size_t length = 0; length < whole.size(); ++length) {
            // Exactly as long as the cut, so a read past it is a read past the buffer.
            const std::vector<unsigned char> cut(whole.begin(), whole.begin() + length);
            EXPECT_EQ(Integer(cut, "Xft/DPI"), std::nullopt) << length << " bytes";
        }
        // More settings claimed than there are.
        EXPECT_EQ(Integer(Desktop(msbFirst).bytes(9), "Xft/DPI"), std::nullopt);
        EXPECT_EQ(Integer(Desktop(msbFirst).bytes(0xFFFFFFFF), "Xft/DPI"), std::nullopt);
        // Fewer claimed than there are: the rest is not read.
        EXPECT_EQ(Integer(Desktop(msbFirst).bytes(5), "Xft/DPI"), std::nullopt);
        EXPECT_EQ(Integer(Desktop(msbFirst).bytes(6), "Xft/DPI"), 144 * 1024);
    }
    auto badOrder = Desktop(false).bytes();
    badOrder[0] = 2;
    EXPECT_EQ(Integer(badOrder, "Xft/DPI"), std::nullopt);
    // A type of unknown size before the dpi leaves no way to find it.
    auto unknownType =
        XSettingsData().integer("Net/CursorBlinkTime", 1200).integer("Xft/DPI", 98304).bytes();
    unknownType[12] = 3;
    EXPECT_EQ(Integer(unknownType, "Xft/DPI"), std::nullopt);
    // A name longer than the data that is left.
    auto longName = XSettingsData().integer("Xft/DPI", 98304).bytes();
    longName[14] = 0x7F;
    EXPECT_EQ(Integer(longName, "Xft/DPI"), std::nullopt);
}

struct DpiCase {
    std::vector<unsigned char> data;
    int dpi;
    const char* what;
};

TEST(X11SettingsData, XftDpiInThousandTwentyFourths) {
    const DpiCase cases[] = {
        {XSettingsData().integer("Xft/DPI", 96 * 1024).bytes(), 96, "96"},
        {XSettingsData(true).integer("Xft/DPI", 120 * 1024).bytes(), 120, "120, MSB first"},
        {XSettingsData().integer("Xft/DPI", 98816).bytes(), 97, "96.5 rounds up"},
        {XSettingsData().integer("Xft/DPI", 154010).bytes(), 150, "150.4 rounds down"},
        {XSettingsData().integer("Xft/DPI", -1).bytes(), 0, "-1: unset"},
        {XSettingsData().integer("Xft/DPI", 0).bytes(), 0, "zero"},
        {XSettingsData().integer("Xft/DPI", 400).bytes(), 0, "under half a dpi"},
        {XSettingsData().integer("Xft/DPI", 960 * 1024).bytes(), 960, "the largest"},
        {XSettingsData().integer("Xft/DPI", 961 * 1024).bytes(), 0, "too large"},
        {XSettingsData().integer("Xft/DPI", 0x7FFFFFFF).bytes(), 0, "the largest integer"},
        {XSettingsData().text("Xft/DPI", "144").bytes(), 0, "a string"},
        {XSettingsData().integer("Xft/Hinting", 1).bytes(), 0, "no dpi at all"},
        {XSettingsData().bytes(), 0, "no settings"},
        {{}, 0, "no data"},
    };
    for (const DpiCase& c : cases)
        EXPECT_EQ(Dpi(c.data), c.dpi) << c.what;
}

struct ResourceCase {
    const char* resources;
    int dpi;
};

TEST(X11Resources, XftDpiRoundedAndChecked) {
    const ResourceCase cases[] = {
        {"Xft.dpi: 144\n", 144},
        {"Xft.antialias:\t1\nXft.dpi:\t120\nXft.hinting: 1\n", 120},
        {"Xft.dpi: 96.5", 97},
        {"Xft.dpi: 143.4", 143},
        {"Xft.dpi: 0", 0},
        {"Xft.dpi: -144", 0},
        {"Xft.dpi: 961", 0},
        {"Xft.dpi: 1e9", 0},
        {"Xft.dpi: nan", 0},
        {"Xft.dpi: inf", 0},
        {"Xft.dpi: large", 0},
        {"Xft.dpi:", 0},
        {"XTerm*faceName: Mono\n", 0},
        {"", 0},
        {nullptr, 0},
    };
    for (const ResourceCase& c : cases)
        EXPECT_EQ(XftDpiOf(c.resources), c.dpi) << (c.resources ? c.resources : "(none)");
}

}  // namespace
}  // namespace huevista::x11
