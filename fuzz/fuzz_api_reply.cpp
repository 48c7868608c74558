// The API reply reader on arbitrary bodies: every input gives a response or an error, never a
// crash, and a reply that reads is consistent (a valid version has an address and a size).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/core/Console.h"
#include "kavo/net/APIClient.h"
#include "kavo/net/ServerVersionConverter.h"
#include "kavo/net/VersionNumber.h"

using namespace KavoUtils::Data;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    engine::Console::setOutput(engine::ConsoleOutput::None);
    const std::string text(reinterpret_cast<const char*>(data), size);

    API::APIResponse<API::Responses::ServerVersion> response;
    std::string error;
    if (API::APIClient::ParseResponse(text, response, error)) {
        if (response.Data && response.Data->IsValid() && (!response.Data->URL || response.Data->Size <= 0)) std::abort();
    } else if (error.empty()) {
        std::abort();
    }

    API::Responses::ServerVersion version;
    if (API::Converter::ServerVersionConverter::ReadJson(text, version, error)) {
        // What is written reads back the same.
        API::Responses::ServerVersion back;
        if (!API::Converter::ServerVersionConverter::ReadJson(API::Converter::ServerVersionConverter::WriteJson(version),
                                                              back, error))
            std::abort();
        if (back.Version != version.Version || back.URL != version.URL || back.Size != version.Size) std::abort();
    }

    if (const auto v = VersionNumber::Parse(text)) {
        if (VersionNumber::Parse(v->ToString()) != v) std::abort();
    }
    return 0;
}
