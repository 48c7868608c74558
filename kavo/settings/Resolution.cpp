/*
 * Forwards both resolution conversions to the shared StringUtils helpers, so the text format and
 * its errors are decided there.
 */
#include "kavo/settings/Resolution.h"

#include "kavo/common/StringUtils.h"

namespace KavoUtils::Data {

std::string resolutionToString(Resolution resolution) {
    return KavoUtils::Common::StringUtils::resolutionToString(resolution);
}

Resolution stringToResolution(const std::string& text) {
    return KavoUtils::Common::StringUtils::stringToResolution(text);
}

}  // namespace KavoUtils::Data
