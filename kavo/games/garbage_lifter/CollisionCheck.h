#pragma once
// The collecting zone: reports every object that enters its trigger to the game script.

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/physics/ContactListener.h"

namespace KavoUtils::Games::GarbageLifter {

class MainGarbagLifter;

class CollisionCheck : public engine::Component, public engine::ContactListener {
public:
    engine::Handle<MainGarbagLifter> mainScript;

    void onTriggerEnter2D(const engine::Collision2D& contact) override;
};

}  // namespace KavoUtils::Games::GarbageLifter
