#pragma once
// Scene objects: a name, a transform, components and children, owned by a scene.

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Transform.h"

namespace engine {

class Scene;

/// A scene object. The scene owns its root objects, an object owns its components and children.
/// Create objects with `Object::create` (or `Scene::createObject`) and destroy them with
/// `Object::destroy`; keep them across calls only through `Handle<Object>`.
class Object {
public:
    ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    // Creation and destruction
    /// A new empty, active object at the root of the active scene (or under `parent`).
    static Object* create(std::string name, Object* parent = nullptr);
    /// Copies `original` with its components (those that are copyable) and children at world
    /// position `position`; the copy is named original's name + "(Clone)" and lives in the active
    /// scene (or under `parent`). Handles held by copied components still point at the originals.
    static Object* instantiate(const Object& original, Vec3 position, Object* parent = nullptr);
    static Object* instantiate(const Object& original, Object* parent = nullptr);
    /// Marks `object` and its subtree destroyed now (handles empty at once, onDisable and
    /// onDestroy are called at the end of the frame); the memory goes at the end of the frame.
    static void destroy(Object* object);
    /// Destroys at once, calling the hooks now. Not for use while the object is being updated.
    static void destroyImmediate(Object* object);
    /// First active object with this name in the active scene or among the surviving objects.
    static Object* find(std::string_view name);
    /// Keeps the root of `object` alive across scene loads.
    static void dontDestroyOnLoad(Object* object);

    // Identity and state
    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    Handle<Object> handle() { return Handle<Object>(this, life_); }
    bool isDestroyed() const { return !life_->alive; }
    Scene* scene() const { return scene_; }
    bool activeSelf() const { return active_; }
    bool activeInHierarchy() const;
    void setActive(bool active);
    bool survivesLoad() const;

    // Hierarchy
    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    Object* parent() const { return parent_; }
    /// Re-parents this object (null: to the scene root). With `worldPositionStays` the world
    /// position is kept, otherwise the local position is.
    void setParent(Object* parent, bool worldPositionStays = true);
    std::size_t childCount() const { return children_.size(); }
    Object* child(std::size_t index) const;
    /// A direct child by name, or a path of names separated by "/"; null when missing.
    Object* findChild(std::string_view nameOrPath) const;
    /// The first object of this subtree (this one included) with the name, searched depth first.
    Object* findInChildren(std::string_view name);
    const std::vector<std::unique_ptr<Object>>& children() const { return children_; }

    // Components
    template <class T, class... A>
    T& addComponent(A&&... args);
    /// First component of type T (or derived) that is not destroyed, or null.
    template <class T>
    T* getComponent() const;
    template <class T>
    T& getOrAddComponent();
    template <class T>
    std::vector<T*> getComponents() const;
    /// Components of this object and all its descendants (inactive ones with `includeInactive`).
    template <class T>
    std::vector<T*> getComponentsInChildren(bool includeInactive = false) const;
    template <class T>
    T* getComponentInChildren(bool includeInactive = false) const;
    template <class T>
    T* getComponentInParent() const;
    /// A component by its class name without namespace ("LoadingScreen"), or null.
    Component* getComponent(std::string_view typeName) const;
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

private:
    friend class Scene;
    friend class Component;
    friend struct ObjectAccess;
    explicit Object(std::string name);

    Component& attach(std::unique_ptr<Component> component, const char* mangledType,
                      std::unique_ptr<Component> (*cloner)(const Component&));
    void markDestroyed();
    void setActiveState(bool wasActive);

    std::string name_;
    std::shared_ptr<Liveness> life_ = std::make_shared<Liveness>();
    Transform transform_{*this};
    Scene* scene_ = nullptr;
    Object* parent_ = nullptr;
    bool active_ = true;
    bool survivesLoad_ = false;
    std::vector<std::unique_ptr<Object>> children_;
    std::vector<std::unique_ptr<Component>> components_;
};

// ---- template implementations

template <class T, class... A>
T& Object::addComponent(A&&... args) {
    static_assert(std::is_base_of_v<Component, T>, "addComponent<T>: T must derive from engine::Component");
    auto component = std::make_unique<T>(std::forward<A>(args)...);
    std::unique_ptr<Component> (*cloner)(const Component&) = nullptr;
    if constexpr (std::is_copy_constructible_v<T>) {
        cloner = [](const Component& c) -> std::unique_ptr<Component> {
            return std::make_unique<T>(static_cast<const T&>(c));
        };
    }
    return static_cast<T&>(attach(std::move(component), typeid(T).name(), cloner));
}

template <class T>
T* Object::getComponent() const {
    for (const auto& c : components_)
        if (!c->isDestroyed())
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
}

template <class T>
T& Object::getOrAddComponent() {
    if (T* t = getComponent<T>()) return *t;
    return addComponent<T>();
}

template <class T>
std::vector<T*> Object::getComponents() const {
    std::vector<T*> out;
    for (const auto& c : components_)
        if (!c->isDestroyed())
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    return out;
}

template <class T>
std::vector<T*> Object::getComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    if (isDestroyed() || (!includeInactive && !activeInHierarchy())) return out;
    for (T* t : getComponents<T>()) out.push_back(t);
    for (const auto& child : children_)
        for (T* t : child->getComponentsInChildren<T>(includeInactive)) out.push_back(t);
    return out;
}

template <class T>
T* Object::getComponentInChildren(bool includeInactive) const {
    if (isDestroyed() || (!includeInactive && !activeInHierarchy())) return nullptr;
    if (T* t = getComponent<T>()) return t;
    for (const auto& child : children_)
        if (T* t = child->getComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
}

template <class T>
T* Object::getComponentInParent() const {
    for (const Object* o = this; o; o = o->parent_)
        if (T* t = o->getComponent<T>()) return t;
    return nullptr;
}

}  // namespace engine
