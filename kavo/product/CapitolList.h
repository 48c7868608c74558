#pragma once
// A chapter's actions as the product defines them: a fixed-size array in play order.

#include <cstddef>
#include <memory>
#include <stdexcept>
#include <vector>

#include "kavo/product/InterfaceAction.h"

namespace KavoUtils::Interface::InterfacePlayList {

/// A fixed-size array; the indexer raises std::out_of_range outside 0 .. Length() - 1.
template <class T>
class MultiDimensionalArray {
public:
    explicit MultiDimensionalArray(std::size_t size = 0) : elements(size) {}
    std::size_t Length() const { return elements.size(); }
    T& operator[](std::size_t index) { return elements.at(index); }
    const T& operator[](std::size_t index) const { return elements.at(index); }

    std::vector<T> elements;
};

class CapitolList : public MultiDimensionalArray<InterfaceActionPtr> {
public:
    using MultiDimensionalArray::MultiDimensionalArray;
    /// A new list with a new action per slot carrying the same type, target and sub-type.
    CapitolList Clone() const {
        CapitolList copy(Length());
        for (std::size_t i = 0; i < Length(); ++i)
            if (elements[i])
                copy.elements[i] = std::make_shared<InterfaceAction>(elements[i]->type, elements[i]->target,
                                                                     elements[i]->subType);
        return copy;
    }
};

}  // namespace KavoUtils::Interface::InterfacePlayList
