/*
 * Opens the target through the platform on a click and takes the visited colour the first time
 * that succeeds. After that a new unvisited colour is stored but not shown.
 */
#include "toolkit/link_label.h"

#include "toolkit/form.h"

namespace huevista {
namespace {

// Spaces, tabs and line breaks: none of them can stand at either end of an address.
constexpr std::string_view kBlanks = " \t\r\n\f\v";

std::string_view TrimBlanks(std::string_view text) {
    const auto first = text.find_first_not_of(kBlanks);
    if (first == std::string_view::npos) return {};
    // In " ab " first is 1 and the last non-blank is 2, so the length is 2 - 1 + 1 = 2.
    return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

}  // namespace

LinkLabel::LinkLabel(Form& form, std::string name, const Rect& bounds, std::string caption,
                     std::string url)
    : Label(form, std::move(name), bounds, std::move(caption)), url_(std::move(url)) {}

std::string LinkLabel::target() const {
    const std::string_view url = TrimBlanks(url_);
    return std::string(url.empty() ? std::string_view(caption()) : url);
}

void LinkLabel::setUnvisitedColor(Color color) {
    unvisitedColor_ = color;
    if (!visited_) setTextColor(color);
}

void LinkLabel::click() {
    if (form().platform().openLink(target()) && !visited_) {
        visited_ = true;
        setTextColor(kVisitedColor);
    }
    // Runs whether or not the link was opened.
    Label::click();
}

}  // namespace huevista
