#pragma once

// Bitmaps whose memory is a DIB section: GDI blits the screen straight into them, and
// SetDIBitsToDevice shows them, so neither a capture nor a present copies the pixels.

#include "platform/bitmap.h"
#include "platform/win32/win32_api.h"

namespace huevista::win32 {

class DibStorage final : public PixelStorage {
  public:
    // Null when GDI cannot make a section of that size.
    static std::unique_ptr<DibStorage> Create(Size size);
    ~DibStorage() override;
    DibStorage(const DibStorage&) = delete;
    DibStorage& operator=(const DibStorage&) = delete;

    HBITMAP bitmap() const { return bitmap_; }

  private:
    DibStorage() = default;
    HBITMAP bitmap_ = nullptr;
};

// A bitmap backed by a DIB section, or by heap memory when there is none to be had.
Bitmap CreateDibBitmap(Size size);
DibStorage* DibOf(Bitmap& bitmap);

// The header that describes `width` x `height` top-down 32-bit pixels to GDI.
inline BITMAPINFO TopDownInfo(int width, int height) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;  // negative: the first row is the top one
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    return info;
}

}  // namespace huevista::win32
