/*
 * Ties a control to its form: it registers itself on construction, deregisters on destruction and
 * so must not outlive the form. The 96 dpi layout is the source, and the pixel bounds are worked
 * out from it through the form's scale. Changes of look only mark an area of the form as invalid;
 * painting comes later. The form in turn drives rescale and setHovered.
 */
#include "toolkit/control.h"

#include <cctype>

#include "toolkit/application.h"
#include "toolkit/form.h"
#include "toolkit/tool_tip.h"

namespace huevista {

Control::Control(Form& form, std::string name, const Rect& bounds)
    : form_(&form), name_(std::move(name)), layout_(bounds), bounds_(form.scale().rect(bounds)) {
    form_->addControl(*this);
}

Control::~Control() {
    form_->removeControl(*this);
}

// Invalidates twice because the old place must be repainted as well as the new one.
void Control::setBounds(const Rect& layoutBounds) {
    invalidate();
    layout_ = layoutBounds;
    bounds_ = scale().rect(layoutBounds);
    invalidate();
}

const Scale& Control::scale() const {
    return form_->scale();
}

// Starts from the 96 dpi layout, not from the present pixels, so repeated dpi changes add up no
// rounding error.
void Control::rescale() {
    bounds_ = scale().rect(layout_);
    // 0 means not resolved: the next fontHandle() asks the form again, at the new dpi.
    fontHandle_ = 0;
    scaleChanged();
}

void Control::setVisible(bool visible) {
    if (visible_ == visible) return;
    visible_ = visible;
    // Calls the form directly, as invalidate() does nothing for a control that has just been
    // hidden.
    form_->invalidate(bounds_);
    if (!visible_) form_->application().toolTip().forget(*this);
    if (!visible_ && focused()) form_->setFocus(nullptr);
}

void Control::setHint(std::string hint) {
    if (hint == hint_) return;
    hint_ = std::move(hint);
    form_->application().toolTip().hintChanged(*this);
}

void Control::setEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    if (!enabled_ && focused()) form_->setFocus(nullptr);
    invalidate();
}

const FontSpec& Control::font() const {
    return font_ ? *font_ : form_->font();
}

void Control::setFont(const FontSpec& font) {
    font_ = font;
    fontHandle_ = 0;
    invalidate();
}

FontHandle Control::fontHandle() const {
    if (fontHandle_ == 0) fontHandle_ = form_->resolveFont(font());
    return fontHandle_;
}

bool Control::focused() const {
    return form_->focusedControl() == this;
}

void Control::click() {
    if (onClick) onClick(*this);
}

void Control::invalidate() {
    if (visible_) form_->invalidate(bounds_);
}

void Control::setHovered(bool hovered) {
    if (hovered_ == hovered) return;
    hovered_ = hovered;
    if (hovered)
        mouseEnter();
    else
        mouseLeave();
}

// A doubled '&' gives one plain '&', the first marked character wins, and a lone '&' at the end
// stays. "Save && &Quit" gives the text "Save & Quit", accessIndex 7 and accessKey 'q'.
Caption ParseCaption(std::string_view caption) {
    Caption result;
    for (std::size_t i = 0; i < caption.size(); ++i) {
        if (caption[i] == '&' && i + 1 < caption.size()) {
            ++i;
            if (caption[i] != '&' && result.accessKey == 0) {
                result.accessIndex = result.text.size();
                result.accessKey =
                    static_cast<char32_t>(std::tolower(static_cast<unsigned char>(caption[i])));
            }
        }
        result.text += caption[i];
    }
    return result;
}

}  // namespace huevista
