// Pointing the product's publisher addresses at a local server.

#include "kavo/net/PublisherAddresses.h"
#include "kavo/product/ProductConfig.h"
#include "support/Headless.h"

namespace {

using KavoUtils::Data::PublisherAddresses;
using KavoUtils::Interface::ProductConfig;

// Checks how Override redirects a product to another server: scheme, host and port are replaced,
// while path and query stay. A plain local configuration is enough, so no runtime or service is
// started.
TEST(PublisherAddressesTest, KeepsPathsAndRefusesNonAddresses) {
    engine::Console::setOutput(engine::ConsoleOutput::None);
    ProductConfig config;
    config.publisher = {{"WEB_SITE", "https://publisher.example/"},
                        {"API_BASE", "https://api.publisher.example:8443/api/"},
                        {"CHECK_CDN_TRACE", "http://cdn.example/probe/cdn-trace?x=1"}};
    config.DOWNLOAD_URL_BASE = "https://dl.example/videos/";
    config.STREAMING_URL_BASE = "UNDEFINED";

    ASSERT_TRUE(PublisherAddresses::Override(config, "https://127.0.0.1:9443/"));
    EXPECT_EQ(config.publisher["WEB_SITE"], "https://127.0.0.1:9443/");
    // The base ends in a slash and the path begins with one, yet only one remains. The old port
    // 8443 goes too.
    EXPECT_EQ(config.publisher["API_BASE"], "https://127.0.0.1:9443/api/");
    EXPECT_EQ(config.publisher["CHECK_CDN_TRACE"], "https://127.0.0.1:9443/probe/cdn-trace?x=1");
    EXPECT_EQ(config.DOWNLOAD_URL_BASE, "https://127.0.0.1:9443/videos/");
    // A value that is not an address is left alone.
    EXPECT_EQ(config.STREAMING_URL_BASE, "UNDEFINED");

    // Compared after the refused bases, to show that a refusal leaves no address half changed.
    const auto before = config.publisher;
    for (const char* bad : {"", "127.0.0.1:9443", "ftp://127.0.0.1", "https://", "https://a b",
                            "https://h/path", "https://user@h", "-https://h"})
        EXPECT_FALSE(PublisherAddresses::Override(config, bad)) << bad;
    EXPECT_EQ(config.publisher, before);
}

}  // namespace
