#pragma once

#include <string>

#include "toolkit/label.h"

namespace huevista {

// A label that opens a web or mail link when clicked, with a hand over it. It takes its
// visited colour once the desktop has accepted the link, and keeps it.
class LinkLabel : public Label {
  public:
    static constexpr Color kVisitedColor = MakeColor(128, 0, 128);

    LinkLabel(Form& form, std::string name, const Rect& bounds, std::string caption,
              std::string url = {});

    const std::string& url() const { return url_; }
    // The URL when it is not blank, otherwise the caption.
    std::string target() const;
    bool visited() const { return visited_; }
    Color unvisitedColor() const { return unvisitedColor_; }
    void setUnvisitedColor(Color color);

    PointerShape cursor() const override { return PointerShape::Hand; }
    void click() override;

  private:
    std::string url_;
    Color unvisitedColor_ = colors::kWindowText;
    bool visited_ = false;
};

}  // namespace huevista
