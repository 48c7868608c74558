#pragma once
// A lesson or game element of the chapter interface: a scene object tied to the chapter's
// actions by its kind and number.

#include <cstdint>

#include "engine/core/Component.h"
#include "kavo/product/IElement.h"

namespace KavoUtils::Interface::CapitolInterface {

class Element : public engine::Component, public IElement {
public:
    CapElementType type = CapElementType::LESSON;
    std::int32_t ElementID = 0;
    /// Derive the kind and number from the object's name on the first frame.
    bool tryToResolve = false;

    CapElementType getElementType() const override { return type; }
    std::int32_t getElementID() const override { return ElementID; }
    bool isSameElementMetadata(const IElement* other) const override {
        return other && other->getElementID() == ElementID && other->getElementType() == type;
    }
    /// The name rule: "lesson"/"part" -> LESSON with a box collider, "game"/"joc" -> GAME with a
    /// circle collider (both kinds of words: GAME, both colliders); the number is the name's last
    /// character when it is a digit.
    void resolveFromName();

protected:
    void update() override;
};

/// Moved onto the active element.
class Indicator : public engine::Component {
public:
    virtual void UpdateIndicator(const Element& element) = 0;
};

/// Shows its first object for lessons and its second for games.
class InterfaceIndicator : public Indicator {
public:
    engine::Handle<engine::Object> indicators[2];
    void UpdateIndicator(const Element& element) override;
};

}  // namespace KavoUtils::Interface::CapitolInterface
