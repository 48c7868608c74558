/*
 * Prepares everything a network test needs and takes it down again. SetUp loads the product file
 * first, because the service is built with that product's keys and package name, and only a
 * started service can supply the addresses written back into the product. Derived fixtures change
 * the service through configureService and wait for results with stepUntil, which advances frames
 * on the test's own thread.
 */
#pragma once
// A headless runtime with the local publisher service on 127.0.0.1 and a product configuration
// whose publisher addresses point at it.

#include <chrono>
#include <functional>
#include <thread>

#include "PublisherService.h"
#include "engine/core/Object.h"
#include "engine/net/NetSettings.h"
#include "engine/platform/CommandLine.h"
#include "kavo/net/CertHandlerManager.h"
#include "kavo/product/ProductConfig.h"
#include "support/Headless.h"

namespace kavotest {

class NetTest : public HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        engine::CommandLine::set({});
        // A process-wide setting that lets the service's test certificate be verified; TearDown
        // clears it.
        engine::NetSettings::setCaFile(publisher::testCertificates().caFile);

        config =
            &engine::Object::create("ProductConfig")->addComponent<KavoUtils::Interface::ProductConfig>();
        std::string error;
        ASSERT_TRUE(
            config->loadFromFile(std::string(KAVO_SOURCE_DIR) + "/assets/product/product.json", error))
            << error;

        publisher::ServiceConfig sc;
        sc.certificates = publisher::testCertificates();
        sc.keys = {config->keys["ONLINE_LOG_AES_KEY"], config->keys["ONLINE_LOG_AES_IV"],
                   config->keys["ONLINE_LOG_SIGNATURE_SECRET"]};
        sc.packageName = config->PACKAGE_NAME;
        // Runs after the defaults are filled in, so an override can replace them, and before the
        // service is constructed from them. As SetUp makes the call, members of the derived
        // fixture already exist.
        configureService(sc);
        service = std::make_unique<publisher::PublisherService>(sc);
        ASSERT_TRUE(service->start(error)) << error;
        pointProductAt(*service);
    }
    void TearDown() override {
        // The runtime goes first, so its objects are gone before the service they talk to.
        runtime.reset();
        service.reset();
        engine::NetSettings::setCaFile("");
        engine::CommandLine::set({});
        HeadlessTest::TearDown();
    }
    virtual void configureService(publisher::ServiceConfig&) {}

    void pointProductAt(const publisher::PublisherService& s) {
        auto& p = config->publisher;
        p["WEB_SITE"] = s.httpsUrl("/");
        p["API_BASE"] = s.httpsUrl("/api/");
        p["CHECK_PUBLISHER"] = s.httpsUrl("/VERSIONS/CHECKER");
        p["CHECK_204"] = s.httpsUrl("/probe/204");
        p["CHECK_CAPTIVE_PORTAL"] = s.httpsUrl("/probe/captive-portal");
        p["CHECK_CDN_TRACE"] = s.httpUrl("/probe/cdn-trace");
        p["CHECK_OS_NETWORK_STATUS"] = s.httpUrl("/probe/os-network-status");
        p["CHECK_LINUX_DISTRIBUTION"] = s.httpUrl("/probe/distribution-check");
    }

    /// Steps frames until `done` holds or `limitMs` of wall time passed; returns the wall time used.
    long stepUntil(const std::function<bool()>& done, long limitMs = 5000) {
        const auto start = std::chrono::steady_clock::now();
        auto elapsed = [&] {
            return static_cast<long>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                         std::chrono::steady_clock::now() - start)
                                         .count());
        };
        // The condition is tested before the first step, so one that already holds costs no frame.
        // Running into the limit is not reported as a failure; callers must check their condition
        // afterwards.
        while (!done() && elapsed() < limitMs) {
            runtime->step();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return elapsed();
    }
    /// Steps frames for `ms` of wall time.
    void stepFor(long ms) {
        stepUntil([] { return false; }, ms);
    }

    // Not owned here: the component belongs to its engine object and is gone once that object is
    // destroyed.
    KavoUtils::Interface::ProductConfig* config = nullptr;
    std::unique_ptr<publisher::PublisherService> service;
};

}  // namespace kavotest
