#pragma once
// The one place that decides how every request of the application checks server certificates.

#include <memory>
#include <vector>

#include "engine/net/HttpClient.h"
#include "engine/net/WebRequest.h"

namespace KavoUtils::Data::CertHandler {

/// A certificate handler whose validation accepts every certificate. Used only for the
/// debugging switch "disable_ssl", which a release build refuses.
class AcceptAllCertHandler {
public:
    bool ValidateCertificate(const std::vector<unsigned char>&) const { return true; }
};

class CertHandlerManager {
public:
    /// Created on first use; the decision about "disable_ssl" is taken then, once per run.
    static CertHandlerManager& Instance();

    /// True unless a debug run was started with "disable_ssl".
    bool UseSsl = true;

    /// Sets the request's certificate handling: the standard validation when `UseSsl`, else none.
    static void ApplyCertHandler(engine::WebRequest& request);
    static void ApplyCertHandler(engine::HttpRequest& request);
    /// None when `UseSsl` (the standard validation applies), else a new AcceptAllCertHandler.
    std::unique_ptr<AcceptAllCertHandler> GetCertificateHandler() const;

    /// Tests only: forget the decision so the next `Instance()` takes it again.
    static void Reset();

private:
    CertHandlerManager();
    static std::unique_ptr<CertHandlerManager> _instance;
};

}  // namespace KavoUtils::Data::CertHandler
