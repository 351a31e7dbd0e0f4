// The one reading of a URL's origin, as the access check and the asset
// handler's "Access-Control-Allow-Origin" value both use it.
#include "frelt/core/url/url_origin.hpp"

#include <gtest/gtest.h>

#include <string_view>

namespace {

TEST(UrlOrigin, SchemeHostAndPortOrNull) {
    struct Case {
        std::string_view url;
        std::string_view origin;  // as page_origin writes it; "null" when unreadable
    };
    const Case cases[] = {
        {"http://main.localhost", "http://main.localhost"},
        {"http://main.localhost/index.html?x#y", "http://main.localhost"},
        {"HTTP://Main.LocalHost/", "http://main.localhost"},
        {"http://user:pw@main.localhost:81/", "http://main.localhost:81"},
        {"http://evil.example\\@main.localhost/", "http://evil.example"},
        {"http://main.localhost\\@evil.example/", "http://main.localhost"},
        {"http://[::1]:9000/", "http://[::1]:9000"},
        {"http://main.localhost:/", "http://main.localhost"},
        {"http://main.localhost:0080/", "http://main.localhost"},
        {"custom-scheme://host:80/path", "custom-scheme://host:80"},
        // A default port goes, for every scheme that has one.
        {"http://h:80/", "http://h"},
        {"https://h:443", "https://h"},
        {"ws://h:80/", "ws://h"},
        {"wss://h:443/", "wss://h"},
        {"ftp://h:21/", "ftp://h"},
        {"http://h:443/", "http://h:443"},
        {"ws://h:443/", "ws://h:443"},
        {"wss://h:80/", "wss://h:80"},
        {"https://main.localhost:8443/a", "https://main.localhost:8443"},
        // No origin to speak of.
        {"data:text/html,<p>hi</p>", "null"},
        {"DATA://host/", "null"},
        {"about:blank", "null"},
        {"file:///C:/page.html", "null"},
        {"http:///path", "null"},
        {"http://user@/", "null"},
        {"http://[::1/", "null"},
        {"http://[::1]x/", "null"},
        {"http://h:65536/", "null"},
        {"http://h:8x/", "null"},
        {"http://h:+80/", "null"},
        {"http://h:-1/", "null"},
        {"1http://h/", "null"},
        {"no scheme here", "null"},
        {"://host", "null"},
        {"", "null"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(frelt::page_origin(c.url), c.origin) << c.url;
        auto parsed = frelt::parse_url_origin(c.url);
        if (c.origin == "null") {
            EXPECT_TRUE(!parsed || parsed->scheme == "data") << c.url;
        } else {
            ASSERT_TRUE(parsed) << c.url;
            EXPECT_EQ(frelt::serialize_origin(*parsed), c.origin) << c.url;
        }
    }
}

}  // namespace
