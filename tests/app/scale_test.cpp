// The program at every display scale: the layouts grow with the dpi, edge by edge, every
// text fits its control, a pick still reads the pixel under the pointer, and a window
// carried onto a monitor of another dpi takes that monitor's scale.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <stb/stb_image.h>

#include "program_fixture.h"
#include "toolkit/png_writer.h"

namespace huevista::testing {
namespace {

std::filesystem::path PicturePath(const std::string& name) {
    return std::filesystem::path(HUEVISTA_PICTURES_DIR) / name;
}

class ScaledProgram : public ProgramTest, public ::testing::WithParamInterface<int> {
  protected:
    void SetUp() override {
        desktop.setDpi(GetParam());
        desktop.setScreen(GradientScreen({1920, 1200}));
        start();
    }
    Scale scale() const { return Scale(GetParam()); }
    std::vector<Form*> forms() { return {&main(), &help()}; }
};

TEST_P(ScaledProgram, WindowsTakeTheScaledSizeOfTheirLayout) {
    EXPECT_EQ(main().clientSize(), scale().size({172, 434}));
    EXPECT_EQ(help().clientSize(), scale().size({347, 201}));
    const NullPlatform::WindowState* window = desktop.window(main().handle());
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->bounds.size(), main().clientSize()) << "the window itself has the size";
    EXPECT_EQ(main().imgZoom.picture().size(), main().imgZoom.bounds().size())
        << "the lens draws on a surface of its scaled size";
}

TEST_P(ScaledProgram, EveryControlScalesItsEdges) {
    for (Form* form : forms()) {
        for (const Control* control : form->controls()) {
            SCOPED_TRACE(form->name() + "." + control->name());
            EXPECT_EQ(control->bounds(), scale().rect(control->layoutBounds()));
            EXPECT_TRUE(control->bounds().intersected(form->clientRect()) == control->bounds())
                << "inside the window";
        }
    }
}

// Neighbours that touch at 96 dpi touch at every scale; controls apart stay apart.
TEST_P(ScaledProgram, ControlsApartAt96StayApart) {
    for (Form* form : forms()) {
        const auto& controls = form->controls();
        for (std::size_t i = 0; i < controls.size(); ++i) {
            for (std::size_t j = i + 1; j < controls.size(); ++j) {
                if (!controls[i]->layoutBounds().intersected(controls[j]->layoutBounds()).empty())
                    continue;
                EXPECT_TRUE(controls[i]->bounds().intersected(controls[j]->bounds()).empty())
                    << form->name() << ": " << controls[i]->name() << " and "
                    << controls[j]->name();
            }
        }
    }
}

// The room a control leaves its text, in its own pixels, and the longest text it shows.
struct TextRoom {
    const char* form;
    const char* control;
    const char* text;
    int insetLeft;   // at 96 dpi: before the text
    int insetRight;  // at 96 dpi: after it
};

// Fields show their longest texts; buttons keep their frames clear; the check box's text
// stands right of its box.
const TextRoom kTexts[] = {
    {"frmMainForm", "Label1", "R:", 0, 0},
    {"frmMainForm", "Label2", "G:", 0, 0},
    {"frmMainForm", "Label3", "B:", 0, 0},
    {"frmMainForm", "Label4", "Delphi:", 0, 0},
    {"frmMainForm", "Label5", "C++:", 0, 0},
    {"frmMainForm", "Label6", "HTML:", 0, 0},
    {"frmMainForm", "Label7", "H:", 0, 0},
    {"frmMainForm", "Label8", "S:", 0, 0},
    {"frmMainForm", "Label9", "L:", 0, 0},
    {"frmMainForm", "Label10", "%", 0, 0},
    {"frmMainForm", "Label11", "%", 0, 0},
    {"frmMainForm", "Label12", "%", 0, 0},
    {"frmMainForm", "RzLabel3", "2", 0, 0},
    {"frmMainForm", "RzLabel4", "4", 0, 0},
    {"frmMainForm", "RzLabel5", "8", 0, 0},
    {"frmMainForm", "RzLabel6", "16", 0, 0},
    {"frmMainForm", "RzLabel7", "32", 0, 0},
    {"frmMainForm", "btnPickColor", "Pick color", 2, 2},
    {"frmMainForm", "cbHotKey", "HotKey (Ctrl+Shift+P)", 13 + 4, 0},
    {"frmMainForm", "edRed", "255", 3, 1},
    {"frmMainForm", "edH", "100", 3, 1},
    {"frmMainForm", "edDelphi", "$00FFFFFF", 3, 1},
    {"frmMainForm", "edC", "0xFFFFFF", 3, 1},
    {"frmMainForm", "edHTML", "#FFFFFF", 3, 1},
    {"frmHelp", "RzLabel2", "Huevista", 0, 0},
    {"frmHelp", "RzLabel4", "Version 1.2", 0, 0},
    {"frmHelp", "RzLabel5", "Product and company information", 0, 0},
    {"frmHelp", "RzURLLabel1", "www.norvale.example", 0, 0},
    {"frmHelp", "RzLabel6", "Technical Support", 0, 0},
    {"frmHelp", "RzURLLabel2", "support@norvale.example", 0, 0},
    {"frmHelp", "btnClose2", "Close", 2, 2},
};

TEST_P(ScaledProgram, EveryTextFitsItsControl) {
    for (const TextRoom& row : kTexts) {
        Form& form = std::string(row.form) == "frmHelp" ? static_cast<Form&>(help()) : main();
        const Control* control = form.findControl(row.control);
        ASSERT_NE(control, nullptr) << row.control;
        const Size text = desktop.text().measure(control->fontHandle(), row.text);
        const int room = control->width() - scale().px(row.insetLeft) - scale().px(row.insetRight);
        EXPECT_LE(text.width, room) << row.form << "." << row.control << " \"" << row.text << "\"";
    }
}

// The strips' titles read upwards: each fits the strip's width and stands clear of the
// strip's top, where the glyph buttons are.
TEST_P(ScaledProgram, StripTitlesFitTheirStrips) {
    for (const RotatedLabel* strip : {&main().RzLabel1, &help().RzLabel1}) {
        const Size text = desktop.text().measure(strip->fontHandle(), strip->caption());
        EXPECT_LE(text.height, strip->width()) << strip->form().name();
        EXPECT_LE(text.width + scale().px(4), strip->height() - scale().px(30))
            << strip->form().name();
    }
}

TEST_P(ScaledProgram, PictureOfEachWindow) {
    main().setFocus(nullptr);
    main().edHTML.setText("#123456");
    main().invalidateAll();
    main().update();
    help().show();
    help().update();
    const std::string dpi = std::to_string(GetParam());
    for (Form* form : forms()) {
        const auto path = PicturePath(form->name() + "_" + dpi + "dpi.png");
        EXPECT_TRUE(WritePng(form->surface(), path.string())) << path;
        EXPECT_EQ(form->surface().size(), form->clientSize());
    }
}

// The overlay stays one to one with the screen, so the fields read the pixel under the
// pointer, and the lens magnifies by its nominal factor at every scale.
TEST_P(ScaledProgram, APickReadsThePixelUnderThePointer) {
    desktop.click(centreOf(main().btnPickColor));
    run();
    ASSERT_TRUE(main().picker.FPicking);
    EXPECT_EQ(overlay().clientSize(), (Size{1920, 1200}));
    const Point sample{901, 433};
    desktop.moveMouse(sample);
    run();
    const Color expected = GradientColorAt(sample);
    char html[8];
    std::snprintf(html, sizeof html, "#%02X%02X%02X", RedOf(expected), GreenOf(expected),
                  BlueOf(expected));
    EXPECT_EQ(main().edHTML.text(), html);
    EXPECT_EQ(main().shColor.brushColor(), expected);

    // At 2x the lens of W x H pixels shows the (W >> 1) x (H >> 1) screen pixels around
    // the sample, whatever the lens's size on the screen.
    const Bitmap& lens = main().imgZoom.picture();
    const int W = lens.width(), H = lens.height();
    for (const Point at : {Point{W / 2 + 10, H / 2 - 12}, Point{W / 2 - 21, H / 2 + 30}}) {
        const Point source{sample.x - (W >> 2) + at.x * (W >> 1) / W,
                           sample.y - (H >> 2) + at.y * (H >> 1) / H};
        EXPECT_EQ(ToColor(lens.pixel(at.x, at.y)), GradientColorAt(source))
            << "lens " << at.x << "," << at.y;
    }

    // The panel lands in from the lower right by its scaled size.
    EXPECT_EQ(main().position(), (Point{1920 - main().width() - Picker::kScreenMargin,
                                        1200 - main().height() - Picker::kScreenMargin}));
}

TEST_P(ScaledProgram, AboutWindowCentresItsScaledSize) {
    main().btnHelp.click();
    EXPECT_EQ(help().position(),
              (Point{(1920 - help().width()) / 2, (1200 - help().height()) / 2}));
}

INSTANTIATE_TEST_SUITE_P(Dpi, ScaledProgram, ::testing::Values(96, 120, 144, 168, 192),
                         [](const auto& test) { return std::to_string(test.param) + "dpi"; });

TEST(ScaledProgramPanel, Is258By651At144Dpi) {
    NullPlatform desktop;
    desktop.setDpi(144);
    HuevistaApp program(desktop);
    EXPECT_EQ(program.frmMainForm.clientSize(), (Size{258, 651}));
}

// The pictures at 96 dpi are the ones the program has always drawn. Our own text engine
// draws them; the system's (GDI) has glyphs of its own.
#if !defined(_WIN32)
struct Decoded {
    int width = 0, height = 0;
    std::vector<Pixel> pixels;
};

Decoded ReadPng(const std::filesystem::path& path) {
    Decoded decoded;
    int channels = 0;
    unsigned char* data =
        stbi_load(path.string().c_str(), &decoded.width, &decoded.height, &channels, 3);
    if (data == nullptr) return {};
    for (int i = 0; i < decoded.width * decoded.height; ++i) {
        const unsigned char* p = data + 3 * i;
        decoded.pixels.push_back((Pixel{p[0]} << 16) | (Pixel{p[1]} << 8) | p[2]);
    }
    stbi_image_free(data);
    return decoded;
}

int PixelsDiffering(const Bitmap& drawn, const Decoded& reference) {
    if (drawn.width() != reference.width || drawn.height() != reference.height) return -1;
    int differing = 0;
    for (int y = 0; y < drawn.height(); ++y)
        for (int x = 0; x < drawn.width(); ++x)
            differing += (drawn.pixel(x, y) & 0xFFFFFF) !=
                         reference.pixels[static_cast<std::size_t>(y * drawn.width() + x)];
    return differing;
}

using At96Dpi = ProgramTest;

TEST_F(At96Dpi, WindowsAreDrawnPixelForPixelAsBefore) {
    help().show();
    help().update();
    const std::filesystem::path references = HUEVISTA_REFERENCE_PICTURES_DIR;
    const struct {
        const Form* form;
        const char* file;
    } cases[] = {{&main(), "main_window_96dpi.png"}, {&help(), "about_window_96dpi.png"}};
    for (const auto& c : cases) {
        const Decoded reference = ReadPng(references / c.file);
        ASSERT_GT(reference.width, 0) << c.file;
        EXPECT_EQ(PixelsDiffering(c.form->surface(), reference), 0) << c.file;
    }
}
#endif

// A window dragged onto a monitor of another dpi is laid out anew there, once.
TEST(ScaledProgramMonitors, DraggingOntoAnotherMonitorRescalesThePanel) {
    NullPlatform desktop({2560, 800});
    desktop.setMonitors({{.area = {0, 0, 1280, 800}, .primary = true, .dpi = 96},
                         {.area = {1280, 0, 2560, 800}, .dpi = 144}});
    HuevistaApp program(desktop);
    TfrmMainForm& main = program.frmMainForm;
    main.show();
    program.application.updateForms();
    ASSERT_EQ(main.clientSize(), (Size{172, 434}));

    const Point grip{380 + 13, 173 + 300};  // on the title strip
    desktop.pressMouse(grip);
    desktop.moveMouse({grip.x + 1100, grip.y});
    desktop.releaseMouse({grip.x + 1100, grip.y});
    program.application.run();

    EXPECT_EQ(main.clientSize(), (Size{258, 651}));
    EXPECT_EQ(desktop.window(main.handle())->bounds.size(), (Size{258, 651}));
    EXPECT_EQ(main.imgZoom.bounds(), Scale(144).rect(main.imgZoom.layoutBounds()));
    EXPECT_EQ(main.imgZoom.picture().size(), (Size{210, 210}));
    EXPECT_EQ(desktop.window(main.handle())->content.size(), (Size{258, 651}))
        << "presented at the new size";
}

}  // namespace
}  // namespace huevista::testing
