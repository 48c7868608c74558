#pragma once
// Makes numbered elements of an object's children: the children whose names are numbers become,
// in number order, lesson 1, game 1, lesson 2, game 2, ...

#include "engine/core/Component.h"

namespace KavoUtils::Interface::InterfacePlayList {

class CapButtonResolver : public engine::Component {
protected:
    void awake() override;
};

}  // namespace KavoUtils::Interface::InterfacePlayList
