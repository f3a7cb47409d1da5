/*
 * Sets the properties of a window its caller has created, then empties its input region if the
 * SHAPE library loads and the server's version allows it; otherwise the properties alone are set.
 */
#include "platform/x11/x11_tool_tip.h"

#include "platform/x11/x11_head_libraries.h"

namespace huevista::x11 {
namespace {

bool HasInputShapes(Display* display, const ShapeLibrary& shape) {
    int eventBase = 0;
    int errorBase = 0;
    int major = 0;
    int minor = 0;
    // Input shapes came with SHAPE 1.1: 1.0 fails here, 1.1 and 2.0 pass.
    return shape.XShapeQueryExtension(display, &eventBase, &errorBase) &&
           shape.XShapeQueryVersion(display, &major, &minor) &&
           (major > 1 || (major == 1 && minor >= 1));
}

}  // namespace

void MakeToolTipWindow(const Connection& connection, Window window) {
    Display* display = connection.display();
    SetProgramClass(display, window);
    SetAtomList(display, window, connection.intern("_NET_WM_WINDOW_TYPE"),
                {connection.intern("_NET_WM_WINDOW_TYPE_TOOLTIP")});
    const ShapeLibrary* shape = LoadShape();
    // Zero rectangles with ShapeSet leave an empty region; ShapeInput keeps the drawn shape as it
    // is.
    if (shape && HasInputShapes(display, *shape))
        shape->XShapeCombineRectangles(display, window, ShapeInput, 0, 0, nullptr, 0, ShapeSet,
                                       Unsorted);
}

}  // namespace huevista::x11
