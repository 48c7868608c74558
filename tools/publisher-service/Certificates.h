#pragma once
// Certificates for the local service, made at run time with the openssl command-line tool.

#include <string>
#include <vector>

namespace publisher {

struct Certificates {
    std::string caFile;    // PEM of the authority that signed `certFile` ("" when self-signed)
    std::string certFile;  // server certificate, valid for 127.0.0.1 and localhost
    std::string keyFile;   // its private key
};

/// Makes in `dir` a test certificate authority and a server certificate for 127.0.0.1 and
/// localhost signed by it. False with `error` set when the tool fails.
bool makeCertificates(const std::string& dir, Certificates& out, std::string& error);

/// Makes in `dir` a self-signed server certificate for 127.0.0.1 and localhost that no
/// authority vouches for: a client that verifies certificates must refuse it.
bool makeUntrustedCertificate(const std::string& dir, Certificates& out, std::string& error);

/// Certificates for tests, made once per process in a temporary folder that is removed at exit:
/// a trusted set (use its `caFile` with the client's CA setting) and an untrusted one.
const Certificates& testCertificates();
const Certificates& untrustedTestCertificates();

/// Runs a program found on PATH with an argument vector (no shell); returns its exit code
/// (-1 when it cannot start) and what it printed on both streams in `output`.
int runProgram(const std::vector<std::string>& args, std::string& output, const std::string& input = "");

}  // namespace publisher
