#pragma once
// Small plain containers: a pair, an array wrapper, and a fixed-size array with a checked index.

#include <cstddef>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Handle.h"

namespace KavoUtils::Visual {
class ObjectSequence;
}

namespace KavoUtils::Common {

template <class A, class B>
struct Tuple {
    Tuple(A first, B second) : First(std::move(first)), Second(std::move(second)) {}
    A First;
    B Second;
};

/// Lets an array be stored as one serialisable object.
template <class T>
struct ArrayWrapper {
    std::vector<T> Items;
};

/// An array of a given size; an index outside it raises std::out_of_range ending in "(index)".
template <class T>
class MultiDimensionalArray {
public:
    explicit MultiDimensionalArray(std::size_t size) : elements(size) {}
    std::vector<T> elements;

    int Length() const { return static_cast<int>(elements.size()); }
    T& operator[](int index) { return elements[check(index)]; }
    const T& operator[](int index) const { return elements[check(index)]; }
    auto begin() { return elements.begin(); }
    auto end() { return elements.end(); }
    auto begin() const { return elements.begin(); }
    auto end() const { return elements.end(); }

private:
    std::size_t check(int index) const {
        if (index < 0 || static_cast<std::size_t>(index) >= elements.size())
            throw std::out_of_range("Index was outside the bounds of the array. (" + std::to_string(index) +
                                    ")");
        return static_cast<std::size_t>(index);
    }
};

/// The array over object sequences, held by checked handles.
class MultiDimensionalSpriteArray
    : public MultiDimensionalArray<engine::Handle<KavoUtils::Visual::ObjectSequence>> {
public:
    explicit MultiDimensionalSpriteArray(std::size_t size) : MultiDimensionalArray(size) {}
};

}  // namespace KavoUtils::Common
