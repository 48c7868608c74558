/*
 * Runs the life of scene objects: creation, copying, re-parenting, activation and destruction.
 * Ownership sits in one list at a time, either the parent's children or the scene's roots, and
 * moving an object means detaching it from one list and pushing it onto another. Activation
 * changes funnel through setActiveState, which compares the state before and after and runs
 * component hooks only on a real change. Destruction has two stages: liveness flags drop first so
 * handles empty at once, and memory is freed later or by destroyImmediate. Components are also
 * listed in the World, so attaching and destroying must keep that list in step.
 */
#include "engine/core/Object.h"

#include <algorithm>
#include <cxxabi.h>

#include "engine/core/Console.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"

namespace engine {

namespace {
// Template arguments have to go first: in "a::B<c::D>" the last "::" lies inside the brackets, and
// cutting there would leave "D>" instead of "B". A name that cannot be demangled is used as it is.
std::string shortTypeName(const char* mangled) {
    int status = 0;
    char* out = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    std::string full = (status == 0 && out) ? out : mangled;
    // The demangler allocates its result with malloc, so it is released with free; a null result
    // is harmless here.
    std::free(out);
    // Drop template arguments, then namespaces: "KavoUtils::Interface::Navigator" -> "Navigator".
    if (auto lt = full.find('<'); lt != std::string::npos) full.erase(lt);
    if (auto colon = full.rfind("::"); colon != std::string::npos) full.erase(0, colon + 2);
    return full;
}

std::vector<std::unique_ptr<Object>>& ownerList(Object& o);
}  // namespace

// Gives the helpers in this source access to Object's private members through its friend
// declaration. setScene recurses so that a whole subtree always agrees on its scene.
struct ObjectAccess {
    static std::vector<std::unique_ptr<Object>>& children(Object& o) { return o.children_; }
    static void setScene(Object& o, Scene* s) {
        o.scene_ = s;
        for (auto& c : o.children_) setScene(*c, s);
    }
    static void setParentRaw(Object& o, Object* p) { o.parent_ = p; }
    static Object* make(std::string name) { return new Object(std::move(name)); }
};


namespace {
// The list that owns the object now. It is chosen from the current parent and scene, so it must be
// asked before either is changed; a root object needs a non-null scene.
std::vector<std::unique_ptr<Object>>& ownerList(Object& o) {
    if (o.parent()) return ObjectAccess::children(*o.parent());
    return SceneAccess::roots(*o.scene());
}

// Takes ownership out of the current list without destroying the object: the pointer is moved out
// before its empty slot is erased. Null when the list does not hold it. Parent and scene pointers
// are left for the caller to update.
std::unique_ptr<Object> detach(Object& o) {
    auto& list = ownerList(o);
    auto it = std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == &o; });
    if (it == list.end()) return nullptr;
    std::unique_ptr<Object> owned = std::move(*it);
    list.erase(it);
    return owned;
}
}  // namespace

Object::Object(std::string name) : name_(std::move(name)) {}

// Each registered component is taken out of the World's list before its memory goes, so that list
// never keeps a pointer to a component freed here.
Object::~Object() {
    life_->alive = false;
    // Children first, then the components, so no component outlives what it may point into.
    children_.clear();
    auto& world = World::get();
    for (auto& c : components_) {
        ComponentAccess::life(*c).alive = false;
        if (ComponentAccess::registered(*c)) std::erase(world.components, c.get());
    }
    components_.clear();
}

// A destroyed parent counts as none, so the new object lands at the root of the active scene
// instead of in a dying subtree.
Object* Object::create(std::string name, Object* parent) {
    if (parent && parent->isDestroyed()) parent = nullptr;
    if (!parent) return SceneManager::activeScene().createObject(std::move(name));
    auto* o = new Object(std::move(name));
    o->scene_ = parent->scene_;
    o->parent_ = parent;
    parent->children_.emplace_back(o);
    return o;
}

Object* Object::instantiate(const Object& original, Object* parent) {
    return instantiate(original, original.transform().position(), parent);
}

// Copies depth first, then positions and activates the root last, so the hooks run once over a
// finished hierarchy.
Object* Object::instantiate(const Object& original, Vec3 position, Object* parent) {
    // Build the copy inactive so every component's awake sees the whole copied hierarchy.
    struct Copier {
        static Object* copy(const Object& from, Object* parent, bool root) {
            Object* o = Object::create(root ? from.name_ + "(Clone)" : from.name_, parent);
            // Must be cleared before any component is attached, because attach wakes components on
            // an active object.
            o->active_ = false;
            o->transform_.localPosition_ = from.transform_.localPosition_;
            o->transform_.localRotation_ = from.transform_.localRotation_;
            o->transform_.localScale_ = from.transform_.localScale_;
            for (const auto& c : from.components_) {
                if (c->isDestroyed()) continue;
                // addComponent leaves the cloner null for types that are not copy constructible.
                if (!c->cloner_) {
                    Console::warning("Object: component " + std::string(c->typeName()) + " of " + from.name_ +
                                     " cannot be copied and was left out of the copy");
                    continue;
                }
                std::unique_ptr<Component> clone = c->cloner_(*c);
                auto cloner = c->cloner_;
                const std::string type(c->typeName());
                // The concrete type is not known here, so no mangled name is passed and the
                // original's type name is set afterwards. The cloner is handed on so that the copy
                // can itself be copied.
                Component& added = o->attach(std::move(clone), nullptr, cloner);
                ComponentAccess::setTypeName(added, type);
            }
            for (const auto& child : from.children_) {
                if (child->isDestroyed()) continue;
                Object* copied = copy(*child, o, false);
                // The root copy is still inactive, so this only records the child's own flag; no
                // hooks run yet.
                copied->setActive(child->active_);
            }
            return o;
        }
    };
    Object* o = Copier::copy(original, parent, true);
    // Set before activation, so awake already sees the final position.
    o->transform_.setPosition(position);
    o->setActive(original.active_);
    return o;
}

// Queues only the top of the subtree, since freeing it frees its descendants. Null or already
// destroyed objects are ignored, which keeps a repeated call from queueing twice.
void Object::destroy(Object* object) {
    if (!object || object->isDestroyed()) return;
    object->markDestroyed();
    World::get().destroyQueue.push_back(object);
}

void Object::destroyImmediate(Object* object) {
    if (!object) return;
    if (!object->isDestroyed()) object->markDestroyed();
    auto& world = World::get();
    // An earlier destroy() may have queued this object, and the entry would dangle once the memory
    // is freed below.
    std::erase(world.destroyQueue, object);
    // Run the hooks of this subtree now, then free it.
    std::vector<Component*> all;
    // Gathers the whole subtree first, parents before children, so all hooks run while every
    // object in it still exists.
    struct Collect {
        static void run(Object& o, std::vector<Component*>& out) {
            for (auto& c : o.components_) out.push_back(c.get());
            for (auto& ch : o.children_) run(*ch, out);
        }
    };
    Collect::run(*object, all);
    for (Component* c : all) ComponentAccess::destroyHooks(*c);
    detach(*object).reset();
}

// Only flips the flags that handles check; no hook runs and nothing is freed.
void Object::markDestroyed() {
    life_->alive = false;
    for (auto& c : components_) ComponentAccess::life(*c).alive = false;
    for (auto& ch : children_) ch->markDestroyed();
}

Object* Object::find(std::string_view name) {
    if (Object* o = SceneManager::activeScene().find(name)) return o;
    return SceneManager::persistentScene().find(name);
}

// Moves the whole tree, since only a root can change scene lists. The object keeps its address, so
// handles stay valid, and no hooks run.
void Object::dontDestroyOnLoad(Object* object) {
    if (!object || object->isDestroyed()) return;
    Object* root = object;
    while (root->parent_) root = root->parent_;
    Scene& persistent = SceneManager::persistentScene();
    if (root->scene_ == &persistent) return;
    // Has to come before setScene, because detach finds a root's list through its current scene.
    std::unique_ptr<Object> owned = detach(*root);
    if (!owned) return;
    ObjectAccess::setScene(*root, &persistent);
    root->survivesLoad_ = true;
    SceneAccess::roots(persistent).push_back(std::move(owned));
}

bool Object::survivesLoad() const {
    const Object* root = this;
    while (root->parent_) root = root->parent_;
    return root->survivesLoad_;
}

// One inactive or destroyed ancestor is enough to make the object inactive, whatever its own flag
// says.
bool Object::activeInHierarchy() const {
    for (const Object* o = this; o; o = o->parent_)
        if (!o->active_ || !o->life_->alive) return false;
    return true;
}

void Object::setActive(bool active) {
    if (active_ == active || isDestroyed()) return;
    // Read before the flag changes. Under an inactive parent both states are false, so only the
    // flag changes and no hooks run.
    const bool wasActive = activeInHierarchy();
    active_ = active;
    setActiveState(wasActive);
}

// The caller passes the state from before its change; this method works out the new one and walks
// the subtree only when they differ.
void Object::setActiveState(bool wasActive) {
    const bool nowActive = activeInHierarchy();
    if (wasActive == nowActive) return;
    // Walk the subtree; each component's hooks are decided by the subtree's new state.
    struct Walk {
        static void run(Object& o, bool active) {
            if (!o.active_ && active) return;  // an inactive child stays inactive
            // Snapshots: an awake or onEnable may add components or children to this object.
            std::vector<Component*> components;
            for (auto& c : o.components_) components.push_back(c.get());
            for (Component* c : components) {
                // A hook of an earlier component may have destroyed this one since the snapshot
                // was taken.
                if (!c->life_->alive) continue;
                if (active) {
                    ComponentAccess::awake(*c);
                    if (c->enabled_) ComponentAccess::enable(*c);
                } else {
                    ComponentAccess::disable(*c);
                }
            }
            // Handles rather than raw pointers, so a child destroyed by a hook comes back null and
            // is skipped.
            std::vector<Handle<Object>> children;
            for (auto& ch : o.children_) children.push_back(ch->handle());
            for (auto& ch : children)
                if (Object* child = ch.get()) run(*child, active);
        }
    };
    Walk::run(*this, nowActive);
}

void Object::setParent(Object* parent, bool worldPositionStays) {
    if (parent == parent_ || isDestroyed()) return;
    // Starting at the new parent itself also catches an attempt to parent an object to itself. A
    // cycle would make every walk up the parents endless.
    for (Object* p = parent; p; p = p->parent_)
        if (p == this) {
            Console::error("Object: cannot parent " + name_ + " under its own descendant");
            return;
        }
    const bool wasActive = activeInHierarchy();
    // World values are taken while the old parent still applies; afterwards they are converted
    // back into local ones under the new parent.
    const Vec3 world = transform_.position();
    const float worldRotation = transform_.rotation();
    std::unique_ptr<Object> owned = detach(*this);
    if (!owned) return;
    parent_ = parent;
    if (parent) {
        ObjectAccess::setScene(*this, parent->scene_);
        parent->children_.push_back(std::move(owned));
    } else {
        if (!scene_) scene_ = &SceneManager::activeScene();
        SceneAccess::roots(*scene_).push_back(std::move(owned));
    }
    if (worldPositionStays) {
        transform_.setPosition(world);
        transform_.setRotation(worldRotation);
    }
    // Moving from an active parent to an inactive one, or back, changes the effective state
    // without touching the object's own flag.
    setActiveState(wasActive);
}

Object* Object::child(std::size_t index) const {
    return index < children_.size() ? children_[index].get() : nullptr;
}

// Takes one path part per round: "A/B" finds child A, then B below it. Only the first live child
// with a matching name is followed, with no backtracking. An empty path returns this object.
Object* Object::findChild(std::string_view nameOrPath) const {
    const Object* current = this;
    while (!nameOrPath.empty()) {
        const auto slash = nameOrPath.find('/');
        const std::string_view part = nameOrPath.substr(0, slash);
        const Object* next = nullptr;
        for (const auto& c : current->children_)
            if (!c->isDestroyed() && c->name_ == part) {
                next = c.get();
                break;
            }
        if (!next) return nullptr;
        current = next;
        if (slash == std::string_view::npos) break;
        nameOrPath.remove_prefix(slash + 1);
    }
    return const_cast<Object*>(current);
}

Object* Object::findInChildren(std::string_view name) {
    if (isDestroyed()) return nullptr;
    if (name_ == name) return this;
    for (auto& c : children_)
        if (Object* o = c->findInChildren(name)) return o;
    return nullptr;
}

// Compares the stored name exactly, so unlike the template version it does not find a component by
// its base class.
Component* Object::getComponent(std::string_view typeName) const {
    for (const auto& c : components_)
        if (!c->isDestroyed() && c->typeName() == typeName) return c.get();
    return nullptr;
}

// Takes ownership, then sets owner, name and cloner and registers with the World before any hook
// runs, so awake finds the component fully set up. The returned reference survives growth of the
// list, which moves only the owning pointers.
Component& Object::attach(std::unique_ptr<Component> component, const char* mangledType,
                          std::unique_ptr<Component> (*cloner)(const Component&)) {
    Component& c = *component;
    ComponentAccess::setOwner(c, this);
    if (mangledType) ComponentAccess::setTypeName(c, shortTypeName(mangledType));
    c.cloner_ = cloner;
    components_.push_back(std::move(component));
    auto& world = World::get();
    world.components.push_back(&c);
    ComponentAccess::registered(c) = true;
    // A component added to a destroyed object is born dead: it is still owned and registered, but
    // neither awake nor enable is called.
    if (isDestroyed()) {
        ComponentAccess::life(c).alive = false;
        return c;
    }
    if (activeInHierarchy()) {
        ComponentAccess::awake(c);
        // Checked after awake, which may have disabled or destroyed the component.
        if (c.enabled() && !c.isDestroyed()) ComponentAccess::enable(c);
    }
    return c;
}

}  // namespace engine
