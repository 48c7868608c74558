#pragma once
// Component shortcuts on a scene object.

#include "engine/core/Object.h"

struct SceneObjectExtension {
    /// The object's component of type T, or a newly added one when it has none.
    template <class T>
    static T& GetOrAddComponent(engine::Object& object) {
        return object.getOrAddComponent<T>();
    }
};
