// The local publisher service for demo runs:
//   kavo-publisher-service [--product FILE] [--https-port N] [--http-port N] [--cert-dir DIR]
//                          [--content-dir DIR] [--logger-switch TEXT] [--server-version V]
//                          [--package FILE [--package-rate BYTES_PER_SECOND]]
// With --package the version reply offers FILE as the update package (its address and size),
// served under "/downloads/", optionally slowly so a demo shows the download's progress.
// It makes a test certificate authority and a server certificate in the certificate folder and
// prints the authority's file, which the application must be told to trust.

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <thread>

#include "PublisherService.h"

namespace {
volatile std::sig_atomic_t g_stop = 0;
void onSignal(int) {
    g_stop = 1;
}

/// The demo product beside an installed service (../share/kavo), else the source tree's.
std::string defaultProduct() {
    std::error_code ec;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        const auto installed =
            (self.parent_path() / ".." / "share/kavo/product/product.json").lexically_normal();
        if (std::filesystem::is_regular_file(installed, ec)) return installed.string();
    }
    return std::string(KAVO_ASSETS_DIR_FOR_SERVICE) + "/product/product.json";
}

int usage() {
    std::cerr
        << "usage: kavo-publisher-service [--product FILE] [--https-port N] [--http-port N] [--cert-dir "
           "DIR]\n"
           "                              [--content-dir DIR] [--logger-switch TEXT] [--server-version V]\n"
           "                              [--package FILE [--package-rate BYTES_PER_SECOND]]\n";
    return 2;
}
}  // namespace

int main(int argc, char** argv) {
    publisher::ServiceConfig config;
    config.httpsPort = 8443;
    config.httpPort = 8080;
    std::string product = defaultProduct();
    std::string certDir = (std::filesystem::temp_directory_path() / "kavo-publisher-service").string();
    std::string package;
    long packageRate = 0;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        auto value = [&]() -> std::string { return i + 1 < argc ? argv[++i] : ""; };
        if (a == "--product")
            product = value();
        else if (a == "--https-port")
            config.httpsPort = std::atoi(value().c_str());
        else if (a == "--http-port")
            config.httpPort = std::atoi(value().c_str());
        else if (a == "--cert-dir")
            certDir = value();
        else if (a == "--content-dir")
            config.contentDir = value();
        else if (a == "--logger-switch")
            config.loggerSwitch = value();
        else if (a == "--server-version")
            config.serverVersion = value();
        else if (a == "--package")
            package = value();
        else if (a == "--package-rate")
            packageRate = std::atol(value().c_str());
        else
            return usage();
    }

    std::ifstream in(product);
    nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
    if (!doc.is_object()) {
        std::cerr << "kavo-publisher-service: cannot read the product file " << product << "\n";
        return 1;
    }
    const auto keys = doc.value("keys", nlohmann::json::object());
    config.keys = {keys.value("ONLINE_LOG_AES_KEY", ""), keys.value("ONLINE_LOG_AES_IV", ""),
                   keys.value("ONLINE_LOG_SIGNATURE_SECRET", "")};
    config.packageName = doc.value("PACKAGE_NAME", "");

    std::string error;
    if (!publisher::makeCertificates(certDir, config.certificates, error)) {
        std::cerr << "kavo-publisher-service: " << error << "\n";
        return 1;
    }
    publisher::PublisherService service(config);
    if (!service.start(error)) {
        std::cerr << "kavo-publisher-service: " << error << "\n";
        return 1;
    }
    if (!package.empty()) {
        std::ifstream file(package, std::ios::binary);
        std::stringstream bytes;
        bytes << file.rdbuf();
        if (!file || bytes.str().empty()) {
            std::cerr << "kavo-publisher-service: cannot read the package " << package << "\n";
            return 1;
        }
        const std::string path = "/downloads/" + std::filesystem::path(package).filename().string();
        publisher::Reply reply(publisher::Behaviour::Slow);
        reply.body = bytes.str();
        // A tenth of the rate ten times a second; without a rate, as fast as it goes.
        reply.chunkBytes = packageRate > 0
                               ? std::max<std::size_t>(1, static_cast<std::size_t>(packageRate) / 10)
                               : 64 * 1024;
        reply.chunkDelayMs = packageRate > 0 ? 100 : 0;
        service.setReply(path, reply);
        service.setServerVersion(config.serverVersion, service.httpsUrl(path),
                                 static_cast<std::int64_t>(reply.body.size()));
        std::cout << "kavo-publisher-service: offering " << service.httpsUrl(path) << " ("
                  << reply.body.size() << " bytes) as version " << config.serverVersion << "\n";
    }
    std::cout << "kavo-publisher-service: " << service.httpsUrl("/") << " and " << service.httpUrl("/")
              << "\n"
              << "kavo-publisher-service: trust " << config.certificates.caFile << "\n"
              << std::flush;
    std::signal(SIGINT, onSignal);
    std::signal(SIGTERM, onSignal);
    while (!g_stop) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    service.stop();
    return 0;
}
