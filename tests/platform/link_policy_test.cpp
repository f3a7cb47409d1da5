#include "platform/link_policy.h"

#include <gtest/gtest.h>

#include <string>

namespace huevista {
namespace {

struct LinkCase {
    std::string url;
    bool openable;
};

TEST(LinkPolicy, OnlyWebAndMailLinksWithSomethingAfterTheScheme) {
    using namespace std::string_literals;
    const LinkCase cases[] = {
        {"https://example.com/huevista?a=1&b=2", true},
        {"http://example.com", true},
        {"HTTPS://EXAMPLE.COM", true},
        {"MailTo:someone@example.com", true},
        {"https://", false},
        {"mailto:", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {" https://example.com", false},
        {"-https://example.com", false},
        {"", false},
        // What a C string would see stops at the NUL: never the link that was checked.
        {"https://example.com\0 --flag"s, false},
        {"https\0://example.com"s, false},
    };
    for (const LinkCase& c : cases)
        EXPECT_EQ(IsOpenableLink(c.url), c.openable) << c.url;
}

}  // namespace
}  // namespace huevista
