/*
 * Builds the scene of the picture game and hands its objects and sounds to one findThePicture
 * component, which runs the play. Objects go over as handles and sounds as clips, and in the
 * arrays the index carries meaning: place, word number, syllable number or guide look. Builder and
 * component therefore have to agree on the order in which things are added. The card, highlight
 * and picture of a place share one index, which the component later shuffles in step.
 */
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/resources/Resources.h"
#include "kavo/events/MouseEventSystem.h"
#include "kavo/games/find_the_picture/findThePicture.h"
#include "kavo/gameutil/GameCatalogue.h"
#include "kavo/gameutil/GameProgress.h"
#include "kavo/gameutil/GameSceneKit.h"
#include "kavo/gameutil/GameSounds.h"
#include "kavo/gameutil/LifeHUD.h"
#include "kavo/gameutil/PictureLibrary.h"
#include "kavo/gameutil/SpokenInstruction.h"
#include "kavo/visual/ObjectSequence.h"
#include "kavo/visual/ParticleSystemCleaner.h"

namespace KavoUtils::Games::FindThePicture {

namespace {

using engine::Object;
using engine::Vec2;

constexpr const char* kKind = "find_the_picture";
// Centres lie 4.5 apart, so cards 3.6 wide leave a gap of 0.9, and their 4.2 wide highlights still
// leave 0.3 between neighbours.
constexpr float kPlaceX[kPlaces]{-3.1f, 1.4f, 5.9f};
constexpr float kPlaceY = 0.6f;
constexpr float kCardSize = 3.6f;
constexpr float kPictureSize = 2.7f;
constexpr int kLives = 3;
constexpr int kBackOrder = -10;
// Drawing order from back to front: room -10, highlight 9, card 10, picture 11, stars 38, buttons
// and hearts 40. The highlight shows as a rim of 0.3 around its card.
constexpr int kCardOrder = 10;
constexpr int kHudOrder = 40;

Object* sprite(Object* parent, const std::string& name, const std::string& art, Vec2 at, int order,
               Vec2 size = {0, 0}) {
    return KavoUtils::GameUtil::addGameSprite(parent, kKind, name, art, at, order, size);
}

/// The spoken syllables and words are Romanian in every language: the words begin with the
/// syllables only there.
std::shared_ptr<engine::AudioClip> romanianVoice(const std::string& name) {
    return engine::AudioClip::load(std::string("games/") + kKind + "/voices/ro/" + name);
}

// One burst of 12 stars and no steady rate, so a copy emits once and is done. The burst comes at
// time 0 and a star lives at most 0.9 seconds, so the cleaner's limit of 1.5 seconds does not cut
// it short.
Object* buildStars() {
    Object* burst = Object::create("stars", nullptr);
    auto& ps = burst->addComponent<engine::ParticleSystem>();
    ps.looping = false;
    ps.duration = 0.1f;
    ps.rateOverTime = 0;
    ps.bursts = {{0, 12}};
    ps.lifetimeMin = 0.5f;
    ps.lifetimeMax = 0.9f;
    ps.speedMin = 2.f;
    ps.speedMax = 4.5f;
    ps.sizeMin = 0.35f;
    ps.sizeMax = 0.6f;
    ps.spreadAngle = 360;
    ps.gravityModifier = 0.2f;
    ps.startColor = engine::Color::white();
    ps.colorOverLifetime = true;
    ps.endColor = engine::Color{1, 1, 1, 0};
    ps.sortingOrder = kHudOrder - 2;
    ps.sprite = engine::Resources::loadSprite(std::string("games/") + kKind + "/star");
    burst->addComponent<KavoUtils::Visual::ParticleSystemCleaner>().maxLifeTime = 1.5f;
    // The template itself stays inactive; check activates each copy it makes.
    burst->setActive(false);
    return burst;
}

void buildFindThePicture(engine::Scene& scene) {
    KavoUtils::GameUtil::addGameCamera(scene, engine::Color::hex(0xfff1d6));
    sprite(nullptr, "room", "background", {0, 0}, kBackOrder, {19.2f, 10.8f});

    Object* gameObject = scene.createObject("findThePicture");
    auto& game = gameObject->addComponent<findThePicture>();

    for (int p = 0; p < kPlaces; ++p) {
        const auto i = static_cast<std::size_t>(p);
        const Vec2 at{kPlaceX[p], kPlaceY};
        Object* light = sprite(nullptr, "hightlight" + std::to_string(p), "highlight", at, kCardOrder - 1,
                               {kCardSize + 0.6f, kCardSize + 0.6f});
        light->setActive(false);
        game.hightlight[i] = light->handle();

        Object* card =
            sprite(nullptr, "button" + std::to_string(p), "card", at, kCardOrder, {kCardSize, kCardSize});
        card->addComponent<engine::BoxCollider2D>().setSize({kCardSize, kCardSize});
        card->addComponent<KavoUtils::Events::MouseEventSystem>();
        game.buttons[i] = card->handle();

        // The picture is an object of its own at the card's position, not a child of the card: a
        // punch on the card leaves the picture still, and doGame has to shrink and grow both rows.
        Object* picture = scene.createObject("picture" + std::to_string(p));
        picture->transform().setPosition({at.x, at.y, 0});
        auto& frames = picture->addComponent<KavoUtils::Visual::ObjectSequence>();
        // Frames go in by word number, so the current child index is the word shown: frame 10 is
        // "banana". wordAt and check rely on this.
        for (int w = 0; w < kWords; ++w)
            frames.children.push_back(KavoUtils::GameUtil::PictureLibrary::addPicture(
                                          picture, "word" + std::to_string(w),
                                          kWordPictures[static_cast<std::size_t>(w)], {0, 0}, kCardOrder + 1,
                                          {kPictureSize, kPictureSize})
                                          ->handle());
        game.pictures[i] = picture->handle();
    }

    // The guide at the left; the replay button over its head says the syllable again.
    Object* guide = scene.createObject("nano");
    guide->transform().setPosition({-7.4f, -1.2f, 0});
    auto& looks = guide->addComponent<KavoUtils::Visual::ObjectSequence>();
    // The order matches the Look values, which showNano uses as child indexes.
    for (const char* look : {"nano_neutral", "nano_happy", "nano_sad"})
        looks.children.push_back(sprite(guide, look, look, {0, 0}, kCardOrder, {3.6f, 4.5f})->handle());
    game.nano = guide->handle();

    auto& words =
        KavoUtils::GameUtil::addSpokenInstruction(scene, {-7.4f, 2.6f}, kHudOrder, 1.5f, "reloadSound");
    // The same object is the replay button and, through its SpokenInstruction, the voice for
    // syllables and words; without it a turn opens at once with nothing said.
    game.reloadSound = words.object().handle();

    Object* checkButton = sprite(nullptr, "checkBtn", "check", {kPlaceX[1], -3.5f}, kHudOrder, {1.7f, 1.7f});
    checkButton->addComponent<engine::BoxCollider2D>().setSize({1.8f, 1.8f});
    checkButton->addComponent<KavoUtils::Events::MouseEventSystem>();
    game.checkBtn = checkButton->handle();

    game.effect = buildStars()->handle();
    auto& lives = KavoUtils::GameUtil::addLifeHUD(scene, {1.4f, 4.4f}, kLives, kHudOrder, kKind);
    game.lifeHUD = lives.handle<KavoUtils::GameUtil::LifeHUD>();
    // The right answers, left of the hearts.
    game.progress = KavoUtils::GameUtil::addGameProgress(scene, {-2.2f, 4.4f}, kRoundsToWin, kHudOrder,
                                                         "games/find_the_picture/star")
                        .handle<KavoUtils::GameUtil::GameProgress>();

    game.bg = KavoUtils::GameUtil::loadGameSound(kKind, "bg");
    game.goodFX = KavoUtils::GameUtil::loadGameSound(kKind, "good");
    game.badFX = KavoUtils::GameUtil::loadGameSound(kKind, "bad");
    for (int s = 0; s < kSyllables; ++s)
        game.silabaSound[static_cast<std::size_t>(s)] = romanianVoice("silaba" + std::to_string(s));
    // kWordPictures names both the picture and the voice, so a changed entry needs a recording of
    // the same name.
    for (int w = 0; w < kWords; ++w)
        game.cuvantSound[static_cast<std::size_t>(w)] =
            romanianVoice(kWordPictures[static_cast<std::size_t>(w)]);

    KavoUtils::GameUtil::addCloseButton(scene, {8.6f, 4.4f}, kHudOrder);
}

}  // namespace

}  // namespace KavoUtils::Games::FindThePicture

KAVO_GAME(find_the_picture, KavoUtils::Games::FindThePicture::buildFindThePicture)
