// DIB sections as Bitmap memory (MSDN: CreateDIBSection, BITMAPINFOHEADER with a
// negative height for top-down rows, BI_RGB 32-bit: 0x00RRGGBB words).
#include "platform/win32/win32_dib.h"

namespace huevista::win32 {

std::unique_ptr<DibStorage> DibStorage::Create(Size size) {
    if (size.width <= 0 || size.height <= 0) return nullptr;
    const BITMAPINFO info = TopDownInfo(size.width, size.height);
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (!bitmap || !bits) return nullptr;
    std::unique_ptr<DibStorage> storage(new DibStorage);
    storage->bitmap_ = bitmap;
    storage->pixels = static_cast<Pixel*>(bits);
    storage->width = size.width;
    storage->height = size.height;
    storage->stride = size.width;  // 32-bit rows are always DWORD-aligned
    return storage;
}

DibStorage::~DibStorage() {
    if (bitmap_) DeleteObject(bitmap_);
}

Bitmap CreateDibBitmap(Size size) {
    if (std::unique_ptr<DibStorage> storage = DibStorage::Create(size))
        return Bitmap(std::move(storage));
    return Bitmap(size.width, size.height);
}

DibStorage* DibOf(Bitmap& bitmap) {
    return dynamic_cast<DibStorage*>(bitmap.storage());
}

}  // namespace huevista::win32
