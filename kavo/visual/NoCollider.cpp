/*
 * Disables the Collider2D components found when the object awakes; ones added afterwards are not
 * touched.
 */
#include "kavo/visual/NoCollider.h"

#include "engine/core/Object.h"
#include "engine/physics/Collider2D.h"

namespace KavoUtils::Interface::Android {

void NoCollider::awake() {
    for (engine::Collider2D* c : object().getComponents<engine::Collider2D>()) c->setEnabled(false);
}

}  // namespace KavoUtils::Interface::Android
