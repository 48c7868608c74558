/*
 * Finds an object's counterpart in a cloned tree by recording child indexes up to the template's
 * root and replaying them downwards from the clone's root.
 */
#include "kavo/common/TemplateCopy.h"

namespace KavoUtils::Common {

namespace {
engine::Object* rootOf(engine::Object* o) {
    while (o->parent()) o = o->parent();
    return o;
}
}  // namespace

engine::Object* objectInCopy(engine::Object* target, engine::Object& self) {
    engine::Object* targetRoot = rootOf(target);
    engine::Object* selfRoot = rootOf(&self);
    // Unrelated trees, and a target already in self's tree, leave the target as it is.
    if (targetRoot == selfRoot || selfRoot->name() != targetRoot->name() + "(Clone)") return target;
    std::vector<std::size_t> path;  // child indexes from the root down to the target
    for (engine::Object* o = target; o != targetRoot; o = o->parent()) {
        engine::Object* parent = o->parent();
        for (std::size_t i = 0; i < parent->childCount(); ++i)
            if (parent->child(i) == o) path.push_back(i);
    }
    engine::Object* at = selfRoot;
    // The path was collected from the target upwards, so it is read backwards.
    for (auto it = path.rbegin(); it != path.rend(); ++it) {
        // The copy may have fewer children than the template; null then reports that no
        // counterpart exists.
        if (*it >= at->childCount()) return nullptr;
        at = at->child(*it);
    }
    return at;
}

}  // namespace KavoUtils::Common
