/*
 * Keeps the one swap order that shuffles and replays of all container types share, with its reset
 * registered in ProcessState.
 */
#include "kavo/common/ArrayUtils.h"

#include "engine/core/ProcessState.h"

namespace KavoUtils::Common {

std::optional<std::vector<int>>& ArrayUtils::lastOrder() {
    static std::optional<std::vector<int>> order;
    static const engine::ProcessState::Registrar registrar{"ArrayUtils", [] { order.reset(); }};
    return order;
}

}  // namespace KavoUtils::Common
