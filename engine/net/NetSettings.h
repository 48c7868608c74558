#pragma once
// Settings shared by every HTTP request of the process, asynchronous or blocking.

#include <cstddef>
#include <string>

namespace engine {

/// How a request checks the server's certificate. `Verify` is the standard validation against
/// the trusted authorities (the system's, with those of `NetSettings::caFile()` added), host
/// name included.
/// `AcceptAny` is a debugging aid; the application decides when it may be used.
enum class CertificateCheck { Verify, AcceptAny };

struct NetSettings {
    /// A PEM file of certificate authorities trusted in addition to the system's (a local
    /// service); "" trusts the system's alone. Thread-safe; applies to requests started afterwards.
    static void setCaFile(const std::string& path);
    static std::string caFile();
    /// The system's list of authorities: the file SSL_CERT_FILE names, else the TLS library's.
    static std::string systemCaFile();
    /// With a CA file set: the system's authorities and the CA file's, as PEM text ("" without
    /// one; the TLS library then uses the system's own). A file that cannot be read is logged
    /// and adds nothing.
    static std::string trustedCaPem();
    /// `trustedCaPem()` written to a temporary file, for command-line tools; "" without a CA file.
    static std::string trustedCaBundleFile();

    /// Bodies larger than this end a request with an error, so a hostile or broken server cannot
    /// exhaust memory. 256 MiB covers the largest update package.
    static constexpr std::size_t defaultMaxResponseBytes = 256u * 1024u * 1024u;
    /// A transfer that moves no byte for this long is ended, whatever its own timeout.
    static constexpr long stallTimeoutSeconds = 30;
    /// Connecting (name lookup, TCP and TLS handshakes) is given at most this long.
    static constexpr long connectTimeoutMs = 15000;
};

}  // namespace engine
