#pragma once
// A fixed-size row of scene objects, held by checked handles.

#include <cstddef>

#include "engine/core/Handle.h"
#include "kavo/common/Containers.h"

namespace engine {
class Object;
}

namespace KavoUtils::GameUtil {

/// An index outside the row throws std::out_of_range with the index in parentheses.
class MultiDimensionalSceneObjectArray
    : public Common::MultiDimensionalArray<engine::Handle<engine::Object>> {
public:
    explicit MultiDimensionalSceneObjectArray(std::size_t size) : MultiDimensionalArray(size) {}
};

}  // namespace KavoUtils::GameUtil
