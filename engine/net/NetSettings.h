#pragma once
// Settings shared by every HTTP request of the process, asynchronous or blocking.

#include <cstddef>
#include <string>

namespace engine {

/// How a request checks the server's certificate. `Verify` is the standard validation against
/// the trusted authorities (the system's, or `NetSettings::caFile()`), host name included.
/// `AcceptAny` is a debugging aid; the application decides when it may be used.
enum class CertificateCheck { Verify, AcceptAny };

struct NetSettings {
    /// A PEM file of trusted certificate authorities used instead of the system's; "" restores
    /// the system's. Thread-safe; applies to requests started afterwards.
    static void setCaFile(const std::string& path);
    static std::string caFile();

    /// Bodies larger than this end a request with an error, so a hostile or broken server cannot
    /// exhaust memory. 256 MiB covers the largest update package.
    static constexpr std::size_t defaultMaxResponseBytes = 256u * 1024u * 1024u;
    /// A transfer that moves no byte for this long is ended, whatever its own timeout.
    static constexpr long stallTimeoutSeconds = 30;
    /// Connecting (name lookup, TCP and TLS handshakes) is given at most this long.
    static constexpr long connectTimeoutMs = 15000;
};

}  // namespace engine
