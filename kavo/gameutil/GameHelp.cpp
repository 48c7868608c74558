#include "kavo/gameutil/GameHelp.h"

#include <cmath>
#include <filesystem>

#include "engine/audio/AudioClip.h"
#include "engine/core/Console.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Collider2D.h"
#include "engine/platform/Paths.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Tween.h"
#include "kavo/common/SceneBasics.h"
#include "kavo/events/MouseEventProccessor.h"
#include "kavo/events/MouseEventSystem.h"
#include "kavo/product/LanguageProvider.h"
#include "kavo/sound/AudibleSound.h"
#include "kavo/sound/SoundLayer.h"
#include "kavo/sound/SoundManager.h"

namespace KavoUtils::GameUtil {

using KavoUtils::Events::MouseEventType;
using KavoUtils::Sound::SoundManager;

namespace {
constexpr int kButtonOrder = 60;

std::string helpName(const std::string& kind) {
    return "games/" + kind + "/voices/" + Interface::LanguageProvider::currentLanguageCode() + "/" +
           GameHelp::VOICE_NAME;
}
}  // namespace

std::shared_ptr<engine::AudioClip> loadGameHelp(const std::string& kind) {
    // The build speaks every row of the game's voices.tsv; no file means no help row.
    const std::string name = helpName(kind);
    std::error_code ec;
    for (const std::string& root : {engine::Paths::contentsPath(), engine::Paths::assetsPath()})
        if (std::filesystem::exists(root + "/" + name + ".wav", ec)) return engine::AudioClip::load(name);
    return nullptr;
}

void placeGameHelp(engine::Scene& scene, engine::Vec2 at) {
    scene.createObject(GameHelp::SPOT_NAME)->transform().setPosition({at.x, at.y, 0});
}

GameHelp* addGameHelp(engine::Scene& scene, const std::string& kind) {
    auto clip = loadGameHelp(kind);
    if (!clip || !clip->isValid()) {
        engine::Console::warning("GameHelp: the game \"" + kind + "\" has no help sentence (a \"" +
                                 GameHelp::VOICE_NAME + "\" row in assets/games/" + kind +
                                 "/voices.tsv); it shows no help button");
        return nullptr;
    }
    (void)scene;
    engine::Object* button = &Common::addSprite(nullptr, "helpButton", "interface/help", GameHelp::BUTTON_AT,
                                                {GameHelp::BUTTON_SIZE, GameHelp::BUTTON_SIZE}, kButtonOrder)
                                  .object();
    auto& area = button->addComponent<engine::CircleCollider2D>();
    area.setRadius(GameHelp::BUTTON_SIZE * 0.6f);
    area.setTrigger(true);  // it takes presses; nothing in a game's physics bumps into it
    auto& help = button->addComponent<GameHelp>();
    help.kind = kind;
    help.clip = std::move(clip);
    return &help;
}

void GameHelp::start() {
    place();
    untilFirst_ = startDelay;
    auto& events = object().getOrAddComponent<KavoUtils::Events::MouseEventSystem>();
    subscribe(events.MouseEvent, [this](engine::Object*, MouseEventType type) {
        if (type == MouseEventType::CLICK) say();
    });
}

void GameHelp::place() {
    // On the camera, so it stays on screen in the games whose camera climbs or follows.
    engine::Vec2 centre{0, 0};
    if (engine::Camera* camera = engine::Camera::main()) {
        const engine::Vec3 c = camera->object().transform().position();
        centre = {c.x, c.y};
    }
    engine::Vec2 offset = BUTTON_AT;
    if (engine::Object* spot = engine::Object::find(SPOT_NAME)) {
        const engine::Vec3 p = spot->transform().position();
        offset = {p.x, p.y};
    }
    engine::Vec2 at{centre.x + offset.x, centre.y + offset.y};
    // A game with a button of its own on that spot (a replay button, say): the "?" steps left
    // until it stands free, so neither covers the other.
    auto taken = [&](engine::Vec2 p) {
        for (auto* collider : engine::SceneManager::activeScene().findComponents<engine::Collider2D>()) {
            const engine::Object& o = collider->object();
            if (&o == &object()) continue;
            const engine::Vec3 q = o.transform().position();
            if (std::abs(q.x - p.x) < BUTTON_SIZE && std::abs(q.y - p.y) < BUTTON_SIZE) return true;
        }
        return false;
    };
    for (int step = 0; step < 4 && taken(at); ++step) at.x -= 1.5f;
    object().transform().setPosition({at.x, at.y, 0});
    if (engine::Camera* camera = engine::Camera::main()) object().setParent(&camera->object(), true);
}

void GameHelp::update() {
    if (firstSaid_) return;
    untilFirst_ -= engine::Time::unscaledDeltaTime();
    if (untilFirst_ > 0) return;
    firstSaid_ = true;
    say();
}

bool GameHelp::saying() const {
    return playing_ && playing_->isPlaying();
}

void GameHelp::say() {
    firstSaid_ = true;
    if (!clip) return;
    // A press while it is being said starts it again: every press is answered.
    if (playing_) playing_->Stop();
    playing_.reset();
    // The game's GameSounds makes a new sound manager when it starts: the clip is registered on
    // whichever manager is current when it is said.
    auto manager = SoundManager::getInstance();
    auto layer = manager->getLayerByName(SoundManager::VOICE);
    if (!layer) return;
    auto sound =
        layer->hasSound(clip->name()) ? layer->getSoundByName(clip->name()) : manager->addSound(clip, layer);
    engine::Console::log("GameHelp: says " + helpName(kind));
    playing_ = manager->Play(sound);
    engine::Tweens::kill(object(), true);
    engine::Tweens::punchRotation(object(), 12, 0.5f, 6);
}

void GameHelp::onDestroy() {
    if (playing_) playing_->Stop();
    playing_.reset();
}

}  // namespace KavoUtils::GameUtil
