#pragma once

#include <string_view>

#include "platform/win32/win32_api.h"

namespace huevista::win32 {

// Hands an http, https or mailto link to the shell; anything else is refused without
// asking it. True when the shell accepted the link.
bool OpenLink(std::string_view url);

// A COM apartment for the program's thread, which the shell may use to open a link. It is
// entered at the first link, with ole32 loaded then, rather than at start: most runs open
// no link, and ole32 with its runtime is a third of the libraries a start would load.
class ComApartment {
  public:
    ComApartment() = default;
    ~ComApartment();
    ComApartment(const ComApartment&) = delete;
    ComApartment& operator=(const ComApartment&) = delete;

    // Enters the apartment on the first call; later calls do nothing.
    void enter();

  private:
    bool tried_ = false;
    void(WINAPI* leave_)() = nullptr;  // CoUninitialize, once entered
};

}  // namespace huevista::win32
