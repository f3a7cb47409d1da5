/*
 * Lets a link through only when it starts with one of three schemes, in upper or lower case, and
 * goes on after it.
 */
#include "platform/link_policy.h"

#include <cctype>

namespace huevista {
namespace {

bool StartsWithIgnoringCase(std::string_view text, std::string_view lowerPrefix) {
    if (text.size() < lowerPrefix.size()) return false;
    // Without the cast a negative char would be undefined input to tolower.
    for (std::size_t i = 0; i < lowerPrefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(text[i])) != lowerPrefix[i]) return false;
    return true;
}

}  // namespace

bool IsOpenableLink(std::string_view url) {
    if (url.find('\0') != std::string_view::npos) return false;
    for (std::string_view scheme : {"http://", "https://", "mailto:"})
        if (StartsWithIgnoringCase(url, scheme) && url.size() > scheme.size()) return true;
    return false;
}

}  // namespace huevista
