// The video list reader on arbitrary list texts: every input gives a list, and every listed name
// is a plain file name that stays inside the folder it is joined to.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/core/Console.h"
#include "kavo/net/CurlHelper.h"
#include "kavo/net/IDownloadList.h"

using namespace KavoUtils::Interface::Video;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    engine::Console::setOutput(engine::ConsoleOutput::None);
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> names;
    std::vector<std::int64_t> sizes;
    ParseDownloadList(text, names, sizes);
    if (names.size() != sizes.size()) std::abort();
    for (std::size_t i = 0; i < names.size(); ++i) {
        const std::string& n = names[i];
        if (n.empty() || n.find('/') != std::string::npos || n.find('\\') != std::string::npos ||
            n.find("..") != std::string::npos || n.find('\0') != std::string::npos || sizes[i] < 0)
            std::abort();
    }
    // The download tool's progress lines come from outside too.
    (void)KavoUtils::Data::CurlHelper::ParseProgressLine(text);
    return 0;
}
