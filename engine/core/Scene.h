#pragma once
// Scenes: a named set of root objects built by a registered builder and loaded by name.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Object;

class Scene {
public:
    explicit Scene(std::string name);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& name() const { return name_; }
    /// A new empty active object at the root of this scene.
    Object* createObject(std::string name);
    const std::vector<std::unique_ptr<Object>>& roots() const { return roots_; }
    /// First active object with this name at any depth, or null.
    Object* find(std::string_view name) const;
    /// Every component of type T in this scene (active objects only unless `includeInactive`).
    template <class T>
    std::vector<T*> findComponents(bool includeInactive = false) const;
    template <class T>
    T* findComponent(bool includeInactive = false) const;

private:
    friend class Object;
    friend struct SceneAccess;
    std::string name_;
    std::vector<std::unique_ptr<Object>> roots_;
};

/// Reports when a background scene load has finished; transient, owned by whoever asked.
class SceneLoad {
public:
    explicit SceneLoad(std::string sceneName) : sceneName_(std::move(sceneName)) {}
    const std::string& sceneName() const { return sceneName_; }
    /// True from the frame in which the new scene became the active one.
    bool isDone() const { return done_; }
    float progress() const { return done_ ? 1.f : 0.5f; }

private:
    friend struct SceneAccess;
    std::string sceneName_;
    bool done_ = false;
};

/// Scene registry and loading. Builders run on the main thread when their scene loads.
struct SceneManager {
    using Builder = std::function<void(Scene&)>;
    /// Registers (or replaces) the builder of scene `name`.
    static void registerScene(std::string name, Builder builder);
    static bool hasScene(std::string_view name);
    static std::vector<std::string> sceneNames();
    /// Replaces the active scene with a new copy of `name` at the end of the current frame.
    /// An unknown name is logged as an error and changes nothing.
    static void loadScene(std::string name);
    /// Builds `name` on a later frame and makes it active then; the returned load turns done in
    /// that frame. Null (with an error logged) for an unknown name.
    static std::shared_ptr<SceneLoad> loadSceneAsync(std::string name);
    static Scene& activeScene();
    static const std::string& activeSceneName();
    /// The scene that holds objects marked to survive loads.
    static Scene& persistentScene();
    /// Runtime and tests only: drops every scene and registration.
    static void reset();
};

}  // namespace engine

#include "engine/core/Object.h"

namespace engine {

template <class T>
std::vector<T*> Scene::findComponents(bool includeInactive) const {
    std::vector<T*> out;
    for (const auto& root : roots_)
        for (T* t : root->getComponentsInChildren<T>(includeInactive)) out.push_back(t);
    return out;
}

template <class T>
T* Scene::findComponent(bool includeInactive) const {
    for (const auto& root : roots_)
        if (T* t = root->getComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
}

}  // namespace engine
