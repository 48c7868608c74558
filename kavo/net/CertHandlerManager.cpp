#include "kavo/net/CertHandlerManager.h"

#include "engine/core/Console.h"
#include "engine/platform/CommandLine.h"
#include "kavo/shell/ProductConfig.h"

namespace KavoUtils::Data::CertHandler {

std::unique_ptr<CertHandlerManager> CertHandlerManager::_instance;

namespace {
bool isDebugRun() {
#ifndef NDEBUG
    return true;
#else
    const auto* config = KavoUtils::Interface::ProductConfig::getInstance();
    return config && config->isDebugConfig();
#endif
}
}  // namespace

CertHandlerManager::CertHandlerManager() {
    if (!engine::CommandLine::has("disable_ssl")) return;
    // Turning the checks off would let anyone on the network pose as the publisher, so only a
    // developer's run may do it.
    if (isDebugRun()) {
        UseSsl = false;
        engine::Console::log("Disable SSL verification (Arg)!");
        engine::Console::warning("CertHandlerManager: server certificates are NOT verified in this debug run");
    } else {
        engine::Console::warning(
            "CertHandlerManager: \"disable_ssl\" is ignored in a release build; server certificates are verified");
    }
}

CertHandlerManager& CertHandlerManager::Instance() {
    if (!_instance) _instance.reset(new CertHandlerManager());
    return *_instance;
}

void CertHandlerManager::Reset() { _instance.reset(); }

std::unique_ptr<AcceptAllCertHandler> CertHandlerManager::GetCertificateHandler() const {
    if (UseSsl) return nullptr;
    return std::make_unique<AcceptAllCertHandler>();
}

void CertHandlerManager::ApplyCertHandler(engine::WebRequest& request) {
    request.setCertificateCheck(Instance().GetCertificateHandler() ? engine::CertificateCheck::AcceptAny
                                                                   : engine::CertificateCheck::Verify);
}

void CertHandlerManager::ApplyCertHandler(engine::HttpRequest& request) {
    request.certificateCheck = Instance().GetCertificateHandler() ? engine::CertificateCheck::AcceptAny
                                                                  : engine::CertificateCheck::Verify;
}

}  // namespace KavoUtils::Data::CertHandler
