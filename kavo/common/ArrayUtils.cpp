#include "kavo/common/ArrayUtils.h"

namespace KavoUtils::Common {

std::optional<std::vector<int>>& ArrayUtils::lastOrder() {
    static std::optional<std::vector<int>> order;
    return order;
}

}  // namespace KavoUtils::Common
