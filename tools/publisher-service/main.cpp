// The local publisher service for demo runs:
//   kavo-publisher-service [--product FILE] [--https-port N] [--http-port N] [--cert-dir DIR]
//                          [--content-dir DIR] [--logger-switch TEXT] [--server-version V]
// It makes a test certificate authority and a server certificate in the certificate folder and
// prints the authority's file, which the application must be told to trust.

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>

#include "PublisherService.h"

namespace {
volatile std::sig_atomic_t g_stop = 0;
void onSignal(int) { g_stop = 1; }

int usage() {
    std::cerr << "usage: kavo-publisher-service [--product FILE] [--https-port N] [--http-port N] [--cert-dir DIR]\n"
                 "                              [--content-dir DIR] [--logger-switch TEXT] [--server-version V]\n";
    return 2;
}
}  // namespace

int main(int argc, char** argv) {
    publisher::ServiceConfig config;
    config.httpsPort = 8443;
    config.httpPort = 8080;
    std::string product = std::string(KAVO_ASSETS_DIR_FOR_SERVICE) + "/product/product.json";
    std::string certDir = (std::filesystem::temp_directory_path() / "kavo-publisher-service").string();
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        auto value = [&]() -> std::string { return i + 1 < argc ? argv[++i] : ""; };
        if (a == "--product") product = value();
        else if (a == "--https-port") config.httpsPort = std::atoi(value().c_str());
        else if (a == "--http-port") config.httpPort = std::atoi(value().c_str());
        else if (a == "--cert-dir") certDir = value();
        else if (a == "--content-dir") config.contentDir = value();
        else if (a == "--logger-switch") config.loggerSwitch = value();
        else if (a == "--server-version") config.serverVersion = value();
        else return usage();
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
    std::cout << "kavo-publisher-service: " << service.httpsUrl("/") << " and " << service.httpUrl("/") << "\n"
              << "kavo-publisher-service: trust " << config.certificates.caFile << "\n"
              << std::flush;
    std::signal(SIGINT, onSignal);
    std::signal(SIGTERM, onSignal);
    while (!g_stop) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    service.stop();
    return 0;
}
