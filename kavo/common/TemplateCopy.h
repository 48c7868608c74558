#pragma once
// Handles in a component copied from a template still point into the template; this finds the
// matching object in the copy, so a copied screen or sequence works on its own parts.

#include <string>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Object.h"

namespace KavoUtils::Common {

/// The object in `self`'s tree that stands where `target` stands in its own tree, when `self`'s
/// root is a copy of `target`'s root (named root + "(Clone)"); otherwise `target` itself.
engine::Object* objectInCopy(engine::Object* target, engine::Object& self);

/// A component handle moved from a template's object to the same component type in the copy.
template <class T>
engine::Handle<T> componentInCopy(const engine::Handle<T>& h, engine::Object& self) {
    T* target = h.get();
    if (!target) return h;
    engine::Object* from = &target->object();
    engine::Object* to = objectInCopy(from, self);
    if (to == from) return h;
    if (!to) return {};
    T* found = to->template getComponent<T>();
    return found ? found->template handle<T>() : engine::Handle<T>();
}

inline engine::Handle<engine::Object> handleInCopy(const engine::Handle<engine::Object>& h,
                                                   engine::Object& self) {
    engine::Object* target = h.get();
    if (!target) return h;
    engine::Object* to = objectInCopy(target, self);
    if (to == target) return h;
    return to ? to->handle() : engine::Handle<engine::Object>();
}

}  // namespace KavoUtils::Common
