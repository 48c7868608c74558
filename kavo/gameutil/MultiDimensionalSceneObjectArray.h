#pragma once
// A fixed-size row of cells kept through checked handles.

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Handle.h"

namespace engine {
class Object;
}

namespace KavoUtils::GameUtil {

/// A fixed-size array of handles, created with its length; an index outside it throws
/// std::out_of_range with the index in parentheses.
template <class T>
class MultiDimensionalHandleArray {
public:
    std::vector<engine::Handle<T>> elements;

    MultiDimensionalHandleArray() = default;
    explicit MultiDimensionalHandleArray(int size)
        : elements(static_cast<std::size_t>(size < 0 ? 0 : size)) {}

    int Length() const { return static_cast<int>(elements.size()); }
    engine::Handle<T>& operator[](int index) { return elements.at(check(index)); }
    const engine::Handle<T>& operator[](int index) const { return elements.at(check(index)); }
    auto begin() const { return elements.begin(); }
    auto end() const { return elements.end(); }

private:
    std::size_t check(int index) const {
        if (index < 0 || index >= Length())
            throw std::out_of_range("Index was outside the bounds of the array. (" + std::to_string(index) +
                                    ")");
        return static_cast<std::size_t>(index);
    }
};

/// A row of scene objects.
using MultiDimensionalSceneObjectArray = MultiDimensionalHandleArray<engine::Object>;

}  // namespace KavoUtils::GameUtil
