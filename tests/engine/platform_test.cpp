/*
 * Runs a list of addresses through openUrl and checks which are opened: http and https with a host
 * pass, while other schemes, a missing host, blanks and quotes are refused.
 */
#include <gtest/gtest.h>

#include "engine/core/log.hpp"
#include "engine/platform/platform.hpp"

TEST(Platform, OnlyPlainWebAddressesAreOpened) {
    struct Case {
        const char* url;
        bool opens;
    };
    const Case cases[] = {
        {"https://example.com/apps", true},
        {"http://example.com/?a=1&b=2", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"https://example.com/ --foo", false},
        {"https://example.com/\"quoted\"", false},
        {"https:///nohost", false},
        {"", false},
        {"mailto:a@example.com", false},
    };
    engine::ScriptedPlatform p;
    engine::LogCapture log;
    for (const auto& c : cases) EXPECT_EQ(p.openUrl(c.url), c.opens) << c.url;
    EXPECT_EQ(p.opened, (std::vector<std::string>{"https://example.com/apps", "http://example.com/?a=1&b=2"}));
    // Nine cases less the two that open: each refusal logs one line.
    EXPECT_EQ(log.lines().size(), 7U);
    EXPECT_EQ(log.lines()[0].level, engine::LogLevel::Error);
}
