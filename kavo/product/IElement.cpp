/*
 * Names an element's kind for display or logs; anything but LESSON reads "GAME".
 */
#include "kavo/product/IElement.h"

namespace KavoUtils::Interface::CapitolInterface {

const char* toString(CapElementType type) {
    return type == CapElementType::LESSON ? "LESSON" : "GAME";
}

}  // namespace KavoUtils::Interface::CapitolInterface
