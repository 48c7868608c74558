#pragma once
// What the Navigator needs of a loading screen.

#include <memory>

#include "engine/core/Event.h"

namespace engine {
class SceneLoad;
class Object;
}

namespace KavoUtils::Interface {

class ILoadingScreen {
public:
    virtual ~ILoadingScreen() = default;
    /// FadeDone states: 1 = fully covered after the fade-in; 0 = faded out, about to go away.
    using FadeDoneEvent = engine::Event<ILoadingScreen*, int>;
    virtual engine::EventId subscribeFadeDone(FadeDoneEvent::Handler handler) = 0;
    virtual void unsubscribeFadeDone(engine::EventId id) = 0;
    virtual void startFadeIn() = 0;
    /// Waits for `operation` (and the new scene to be ready), then fades out.
    virtual void startFadeOut(std::shared_ptr<engine::SceneLoad> operation) = 0;
    virtual void ShowLoadingText() = 0;
    virtual float getDuration() = 0;
    virtual void forceVisible(bool visible) = 0;
    virtual void CleanupTweens() = 0;
    /// The scene object that carries the screen.
    virtual engine::Object& screenObject() = 0;
};

}  // namespace KavoUtils::Interface
