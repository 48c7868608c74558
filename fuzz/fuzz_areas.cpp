// Fuzzes the page-area file reader: any text is answered with areas, nothing or an error,
// never a crash, a hang or an area outside the limits.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "kavo/magazine/VirtualRevistAreas.h"

namespace Internal = KavoUtils::Interface::VirtualRevista::Areas::Internal;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const Internal::AreaFileLimits limits;
    const Internal::AreaFileRead read =
        Internal::readAreaFile(std::string_view(reinterpret_cast<const char*>(data), size), limits);
    if (!read.areas) return 0;
    if (!read.error.empty()) std::abort();
    if (read.areas->Areas().size() > limits.maxAreas) std::abort();
    for (const auto& area : read.areas->Areas()) {
        const auto& r = area.Rect();
        if (!(r.width > 0 && r.height > 0)) std::abort();
        for (float v : {r.x, r.y, r.width, r.height})
            if (!std::isfinite(v) || std::fabs(v) > 2 * limits.maxExtent) std::abort();
        if (area.Metadata().empty() || area.Metadata().size() > limits.maxMetadataLength) std::abort();
        for (char c : area.Metadata())
            if (c == '/' || c == '\\' || c == '.') std::abort();
    }
    return 0;
}
