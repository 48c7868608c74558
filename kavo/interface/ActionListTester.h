#pragma once
// A marker component of the debug scene list; it has no behaviour of its own.

#include "engine/core/Component.h"

namespace KavoUtils::Interface::DebugUtils {

class ActionListTester : public engine::Component {};

}  // namespace KavoUtils::Interface::DebugUtils
