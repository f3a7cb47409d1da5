#pragma once

// The screen: its size, the pointer's position, bitmaps the server shares, and captures of the
// root.

#include <memory>

#include "platform/x11/x11_connection.h"
#include "platform/x11/x11_image.h"

namespace huevista::x11 {

class Screen {
  public:
    explicit Screen(std::shared_ptr<Connection> connection);

    Size desktopSize() const;
    // The size the server gave when the connection was made, without asking it again.
    Size sizeAtConnection() const;
    Rect virtualScreen() const { return Rect::FromSize({0, 0}, desktopSize()); }
    // Where the pointer is on this screen; the origin while it is on another screen.
    Point pointerPosition() const;
    Bitmap createBitmap(Size size);
    bool capture(const Rect& area, Bitmap& target);

  private:
    bool captureShared(const Rect& area, Bitmap& target);
    bool captureCopy(const Rect& area, Bitmap& target);

    std::shared_ptr<Connection> connection_;
    PixelFormat format_;
};

}  // namespace huevista::x11
