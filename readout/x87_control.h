#pragma once

// The x87 unit rounds every result to the precision and in the direction its control
// word names, and each thread has its own: Windows starts threads at a 53-bit
// precision, and other code may change either. The conversion sets a 64-bit significand
// and rounding to nearest for itself, and puts back what it found.

#include <cstdint>

namespace huevista {

#if defined(__GNUC__) && (defined(__i386__) || defined(__x86_64__))
inline constexpr bool kCanSetX87Control = true;

inline std::uint16_t ReadX87Control() {
    std::uint16_t control = 0;
    __asm__ __volatile__("fnstcw %0" : "=m"(control));
    return control;
}

inline void WriteX87Control(std::uint16_t control) {
    __asm__ __volatile__("fldcw %0" : : "m"(control) : "memory");
}
#else
inline constexpr bool kCanSetX87Control = false;
inline std::uint16_t ReadX87Control() {
    return 0;
}
inline void WriteX87Control(std::uint16_t) {}
#endif

inline constexpr std::uint16_t kX87PrecisionAndRounding = 0x0F00;  // bits 8-9 and 10-11
inline constexpr std::uint16_t kX87ExtendedToNearest = 0x0300;     // 64 bits, to nearest

// For the lifetime of the object, the x87 unit computes with a 64-bit significand and
// rounds to nearest.
class X87ExtendedPrecision {
  public:
    X87ExtendedPrecision() : saved_(ReadX87Control()) {
        const auto wanted = static_cast<std::uint16_t>((saved_ & ~kX87PrecisionAndRounding) |
                                                       kX87ExtendedToNearest);
        if (kCanSetX87Control && wanted != saved_) {
            WriteX87Control(wanted);
            restore_ = true;
        }
    }
    ~X87ExtendedPrecision() {
        if (restore_) WriteX87Control(saved_);
    }
    X87ExtendedPrecision(const X87ExtendedPrecision&) = delete;
    X87ExtendedPrecision& operator=(const X87ExtendedPrecision&) = delete;

  private:
    std::uint16_t saved_;
    bool restore_ = false;
};

}  // namespace huevista
