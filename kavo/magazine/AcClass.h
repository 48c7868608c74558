#pragma once
// A marker component some magazine scenes carry; it has no members or behaviour.

#include "engine/core/Component.h"

namespace KavoUtils::Interface::VirtualRevista {

class AcClass : public engine::Component {};

}  // namespace KavoUtils::Interface::VirtualRevista
