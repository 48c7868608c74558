/*
 * Decides once, on first use, whether server certificates are verified, and stamps that decision
 * on each request passed to it. The constructor weighs the "disable_ssl" switch against the build
 * kind and the product's debug flag; the result sits in UseSsl, which both ApplyCertHandler
 * overloads consult through GetCertificateHandler. Requests must be passed here before they are
 * sent.
 */
#include "kavo/net/CertHandlerManager.h"

#include "engine/core/Console.h"
#include "engine/core/ProcessState.h"
#include "engine/platform/CommandLine.h"
#include "kavo/product/ProductConfig.h"

namespace KavoUtils::Data::CertHandler {

std::unique_ptr<CertHandlerManager> CertHandlerManager::_instance;

namespace {
#ifndef NDEBUG
// Fixed when this source is compiled, so a release binary can only reach the unverified mode
// through the product's debug flag.
constexpr bool kDebugBuild = true;
#else
constexpr bool kDebugBuild = false;
#endif
}  // namespace

CertHandlerManager::CertHandlerManager() {
    if (!engine::CommandLine::has("disable_ssl")) return;
    // Turning the checks off would let anyone on the network pose as the publisher, so only a
    // developer's run may do it: a debug build, or a product marked as a debug configuration.
    // The messages name which of the two decided.
    const auto* config = KavoUtils::Interface::ProductConfig::getInstance();
    // A product that is not loaded yet counts as not debug. In a release build the first
    // Instance() call must therefore come after loading, or verification stays on for the rest of
    // the run.
    const bool debugProduct = config && config->isDebugConfig();
    if (kDebugBuild || debugProduct) {
        UseSsl = false;
        engine::Console::log("Disable SSL verification (Arg)!");
        engine::Console::warning(
            kDebugBuild ? "CertHandlerManager: server certificates are NOT verified: \"disable_ssl\" "
                          "is honoured in a debug build"
                        : "CertHandlerManager: server certificates are NOT verified: \"disable_ssl\" "
                          "is honoured because the product's isDebugConfig is true");
    } else {
        engine::Console::warning(
            config ? "CertHandlerManager: \"disable_ssl\" is ignored in a release build whose "
                     "product's isDebugConfig is false; server certificates are verified"
                   : "CertHandlerManager: \"disable_ssl\" is ignored in a release build before "
                     "the product is loaded; server certificates are verified");
    }
}

CertHandlerManager& CertHandlerManager::Instance() {
    // Registered once, on the first call, so the reset hook survives the instance being dropped
    // and recreated. Plain `new` is needed below because the constructor is private.
    static const engine::ProcessState::Registrar registrar{"CertHandlerManager", &CertHandlerManager::Reset};
    if (!_instance) _instance.reset(new CertHandlerManager());
    return *_instance;
}

// References obtained earlier from Instance() dangle after this; fetch the instance again.
void CertHandlerManager::Reset() {
    _instance.reset();
}

std::unique_ptr<AcceptAllCertHandler> CertHandlerManager::GetCertificateHandler() const {
    if (UseSsl) return nullptr;
    return std::make_unique<AcceptAllCertHandler>();
}

// The handler serves only as a yes/no answer: it is a temporary destroyed within this statement,
// and the request stores just the enum. UseSsl is read anew per call, so changing it does not
// affect requests already set up.
void CertHandlerManager::ApplyCertHandler(engine::WebRequest& request) {
    request.setCertificateCheck(Instance().GetCertificateHandler() ? engine::CertificateCheck::AcceptAny
                                                                   : engine::CertificateCheck::Verify);
}

void CertHandlerManager::ApplyCertHandler(engine::HttpRequest& request) {
    request.certificateCheck = Instance().GetCertificateHandler() ? engine::CertificateCheck::AcceptAny
                                                                  : engine::CertificateCheck::Verify;
}

}  // namespace KavoUtils::Data::CertHandler
