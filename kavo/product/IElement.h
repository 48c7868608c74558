#pragma once
// What the chapter interface knows of an element: its kind and its number within that kind.

#include <cstdint>

namespace KavoUtils::Interface::CapitolInterface {

enum class CapElementType { LESSON = 0, GAME = 1 };

const char* toString(CapElementType type);

class IElement {
public:
    virtual ~IElement() = default;
    virtual CapElementType getElementType() const = 0;
    virtual std::int32_t getElementID() const = 0;
    /// True exactly when `other` is given and has the same number and kind.
    virtual bool isSameElementMetadata(const IElement* other) const = 0;
};

}  // namespace KavoUtils::Interface::CapitolInterface
