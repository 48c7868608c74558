/*
 * Carries an element's type and number as plain values and compares them with any other IElement
 * through its getters.
 */
#pragma once
// Element metadata without a scene object: what an action's element is.

#include "kavo/product/IElement.h"

namespace KavoUtils::Interface::InterfacePlayList {

class VirtualElement : public CapitolInterface::IElement {
public:
    VirtualElement(CapitolInterface::CapElementType type, int id) : type(type), ID(id) {}
    CapitolInterface::CapElementType getElementType() const override { return type; }
    std::int32_t getElementID() const override { return ID; }
    // Null never matches. Type and number must both agree, so lesson 2 and game 2 are different
    // elements.
    bool isSameElementMetadata(const CapitolInterface::IElement* other) const override {
        return other && other->getElementID() == ID && other->getElementType() == type;
    }

    CapitolInterface::CapElementType type;
    int ID;
};

}  // namespace KavoUtils::Interface::InterfacePlayList
