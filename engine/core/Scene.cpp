/*
 * Builds scenes by name and swaps the active one at a point the main loop chooses. loadScene() and
 * loadSceneAsync() only record a request in the shared Scenes record; SceneLoading::applyPending()
 * later hands the name to build(), which destroys the old scene's objects, installs an empty scene
 * and runs the registered builder on it. The persistent scene is kept apart from this path, so its
 * objects outlive a load.
 */
#include "engine/core/Scene.h"

#include <map>

#include "engine/core/Console.h"
#include "engine/core/SceneLoading.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

namespace engine {

Scene::Scene(std::string name) : name_(std::move(name)) {}
Scene::~Scene() { roots_.clear(); }

Object* Scene::createObject(std::string name) {
    auto* o = new Object(std::move(name));
    o->scene_ = this;
    roots_.emplace_back(o);
    return o;
}

// Searches root by root and depth first, so a match deep under the first root wins over the second
// root itself. An inactive object hides its whole subtree.
Object* Scene::find(std::string_view name) const {
    for (const auto& root : roots_) {
        if (!root->activeInHierarchy()) continue;
        struct Search {
            static Object* run(Object& o, std::string_view n) {
                if (!o.activeInHierarchy()) return nullptr;
                if (o.name() == n) return &o;
                for (const auto& c : o.children())
                    if (Object* f = run(*c, n)) return f;
                return nullptr;
            }
        };
        if (Object* f = Search::run(*root, name)) return f;
    }
    return nullptr;
}


std::vector<std::unique_ptr<Object>>& SceneAccess::roots(Scene& s) { return s.roots_; }
void SceneAccess::markDone(SceneLoad& l) { l.done_ = true; }

namespace {
struct Scenes {
    // The transparent comparator lets hasScene() look up a string_view without building a string.
    std::map<std::string, SceneManager::Builder, std::less<>> builders;
    std::unique_ptr<Scene> active;
    std::unique_ptr<Scene> persistent;
    // Empty means no request. A second loadScene() before the load is applied replaces the first,
    // whereas asyncLoads keeps each request.
    std::string pendingLoad;
    struct AsyncLoad {
        std::shared_ptr<SceneLoad> load;
        std::uint64_t requestedFrame;
    };
    std::vector<AsyncLoad> asyncLoads;
};
Scenes& scenes() {
    // Never destroyed at exit: a scene's components may reach other services whose statics are
    // already gone by then. The runtime tears the scenes down itself when it ends.
    static Scenes* s = new Scenes;
    return *s;
}

void build(const std::string& name) {
    Scenes& s = scenes();
    // Tear down the old scene first: its objects run onDisable/onDestroy before the new ones awake.
    if (s.active) {
        for (const auto& root : s.active->roots()) Object::destroy(root.get());
        // destroy() leaves the objects queued; sweeping here runs their hooks while the old scene
        // still owns them.
        World::get().sweepDestroyed();
    }
    // Active before its builder runs, so a builder that asks for activeScene() gets the scene it
    // is filling.
    s.active = std::make_unique<Scene>(name);
    auto it = s.builders.find(name);
    if (it == s.builders.end()) return;
    // A copy, so the running builder stays alive even if it registers a new builder under its own
    // name.
    SceneManager::Builder builder = it->second;
    try {
        builder(*s.active);
    } catch (...) {
        // The partly built scene stays active; the old one is already gone.
        Console::error("SceneManager: building scene " + name + " failed");
        Console::exception(std::current_exception());
    }
}
}  // namespace

void SceneManager::registerScene(std::string name, Builder builder) {
    scenes().builders[std::move(name)] = std::move(builder);
}

bool SceneManager::hasScene(std::string_view name) { return scenes().builders.count(name) > 0; }

std::vector<std::string> SceneManager::sceneNames() {
    std::vector<std::string> names;
    for (const auto& [name, b] : scenes().builders) names.push_back(name);
    return names;
}

void SceneManager::loadScene(std::string name) {
    if (!hasScene(name)) {
        Console::error("SceneManager: scene '" + name + "' is not registered");
        return;
    }
    scenes().pendingLoad = std::move(name);
}

std::shared_ptr<SceneLoad> SceneManager::loadSceneAsync(std::string name) {
    if (!hasScene(name)) {
        Console::error("SceneManager: scene '" + name + "' is not registered");
        return nullptr;
    }
    auto load = std::make_shared<SceneLoad>(name);
    scenes().asyncLoads.push_back({load, Time::frameCount()});
    return load;
}

Scene& SceneManager::activeScene() {
    Scenes& s = scenes();
    // Gives callers an unnamed empty scene before the first load; the next build() replaces it.
    if (!s.active) s.active = std::make_unique<Scene>("");
    return *s.active;
}

const std::string& SceneManager::activeSceneName() { return activeScene().name(); }

Scene& SceneManager::persistentScene() {
    Scenes& s = scenes();
    if (!s.persistent) s.persistent = std::make_unique<Scene>("DontDestroyOnLoad");
    return *s.persistent;
}

void SceneManager::reset() {
    Scenes& s = scenes();
    // Must come first: it writes to the registered components, which the scenes below free.
    World::reset();
    s.active.reset();
    s.persistent.reset();
    s.builders.clear();
    s.pendingLoad.clear();
    s.asyncLoads.clear();
}

bool SceneLoading::pending() { return !scenes().pendingLoad.empty() || !scenes().asyncLoads.empty(); }

void SceneLoading::applyPending() {
    Scenes& s = scenes();
    if (!s.pendingLoad.empty()) {
        // Taken out and cleared before building, so a loadScene() made by the builder stays
        // pending for the next call instead of being wiped.
        const std::string name = std::move(s.pendingLoad);
        s.pendingLoad.clear();
        build(name);
    }
    // A background load finishes on a later frame than the one that asked for it.
    const std::uint64_t frame = Time::frameCount();
    std::vector<Scenes::AsyncLoad> due;
    std::erase_if(s.asyncLoads, [&](const Scenes::AsyncLoad& l) {
        // A load requested in frame 7 is kept at the end of frame 7 and built at the end of frame
        // 8.
        if (l.requestedFrame >= frame) return false;
        due.push_back(l);
        return true;
    });
    // Works on the separate list because a builder may append to asyncLoads. With several due,
    // each is built in turn and the last stays active.
    for (auto& l : due) {
        build(l.load->sceneName());
        SceneAccess::markDone(*l.load);
    }
}

}  // namespace engine
