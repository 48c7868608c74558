/*
 * Lays out two sprite screens over a shared sky background and connects their buttons to
 * controller components. Each builder makes the visible objects first, then a controller object
 * that stays inactive while its handles, texts and voice names are set, and activates it last.
 * Buttons come from pictureButton, and the object names given there are repeated in the names of
 * the VoiceClipLoader, so a renamed button has to be renamed in both places.
 */
#include "kavo/scenes/GameScenes.h"

#include <array>
#include <string>

#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/resources/Resources.h"
#include "engine/text/TextRenderer.h"
#include "kavo/common/KAVOCam.h"
#include "kavo/common/SceneBasics.h"
#include "kavo/common/SortingLayerNames.h"
#include "kavo/interface/DificultySelector.h"
#include "kavo/interface/GameControl.h"
#include "kavo/interface/InterfaceWidgets.h"
#include "kavo/interface/NameSayer.h"
#include "kavo/interface/OutroScreen.h"
#include "kavo/interface/VoiceClipLoader.h"
#include "kavo/product/InterfaceTexts.h"
#include "kavo/scenes/InterfaceScenes.h"

namespace KavoUtils::Interface {

namespace W = Widgets;
using engine::Color;
using engine::Object;
using engine::Vec2;

namespace {

const Color kWhite = Color::white();
const Color kSun = Color::hex(0xffd23f);

void addSkyAndMeadow(engine::Scene& scene) {
    Common::addMainCamera(scene, Color::hex(0x87ceeb));
    auto& background = W::sprite(nullptr, "Background", "menu_background", {0, 0}, {19.2f, 10.8f}, 0);
    // The picture gets its own sorting layer, while pictureButton puts its sprites on the Game
    // layer.
    background.sortingLayerName = Common::SortingLayerNames::Background;
}

/// A big picture button (`art` is a sprite path such as "video/restart") with its caption under
/// it, spoken while the pointer is over it (for children who do not read yet); the pointer-event
/// processor sends it clicks.
Object* pictureButton(const std::string& name, const std::string& art, const std::string& caption, Vec2 at,
                      float size, bool round) {
    Object* o = Object::create(name);
    o->transform().setLocalPosition({at.x, at.y, 0});
    auto& r = o->addComponent<engine::SpriteRenderer>();
    r.setSprite(engine::Resources::loadSprite(art));
    r.size = {size, size};
    r.sortingLayerName = Common::SortingLayerNames::Game;
    r.sortingOrder = 10;
    // The collider follows the shape of the art: a round button of size 2.2 gets radius 1.1, so a
    // press in the empty corners of its square does not count.
    if (round)
        o->addComponent<engine::CircleCollider2D>().setRadius(size / 2);
    else
        o->addComponent<engine::BoxCollider2D>().setSize({size, size});
    o->addComponent<NameSayer>();
    W::pulseOnHover(o);
    // The caption is a child of the button and its centre lies 0.65 below the lower edge: for size
    // 4.6 that is y = -2.95. The box is 2 units wider than the picture to leave room for longer
    // words.
    W::label(o, name + "Caption", caption, {0, -size / 2 - 0.65f}, 7, kWhite, {size + 2, 1});
    return o;
}

}  // namespace

void buildDifficultySelectorScene(engine::Scene& scene) {
    addSkyAndMeadow(scene);
    W::label(nullptr, "Title", InterfaceTexts::get("DIFFICULTY_TITLE"), {0, 3.9f}, 8, kWhite, {16, 1.4f});
    Object* medie = pictureButton("medieButton", "interface/difficulty_medium", InterfaceTexts::get("MEDIUM"),
                                  {-3.6f, 0.4f}, 4.6f, false);
    Object* mare = pictureButton("mareButton", "interface/difficulty_hard", InterfaceTexts::get("HARD"),
                                 {3.6f, 0.4f}, 4.6f, false);

    Object* o = scene.createObject("DificultySelector");
    // Inactive until both button handles and the voice list are in place; the setActive(true) at
    // the end lets the components start with complete data.
    o->setActive(false);
    auto& selector = o->addComponent<DificultySelector>();
    selector.medieButton = medie->handle();
    selector.mareButton = mare->handle();
    auto& voices = o->addComponent<VoiceClipLoader>();
    voices.names = {"medieButton", "mareButton"};
    voices.folder = voiceFolder();
    o->setActive(true);
}

void buildOutroScene(engine::Scene& scene) {
    addSkyAndMeadow(scene);
    auto& title = W::label(nullptr, "Title", "", {0, 3.9f}, 12, kSun, {14, 1.8f});

    // Three slots: an empty star each, with the filled star drawn over it for every star earned.
    std::array<engine::Handle<Object>, 3> filled;
    // The slots stand at x = -3.4, 0 and 3.4.
    for (int i = 0; i < 3; ++i) {
        const std::string n = std::to_string(i + 1);
        const float x = -3.4f + 3.4f * static_cast<float>(i);
        const float y = i == 1 ? 1.3f : 0.8f;  // the middle star stands a little higher
        auto& slot = W::sprite(nullptr, "star" + n, "star_empty", {x, y}, {3.f, 3.f}, 10);
        // The filled star is a child of its slot at the same place, with order 11 over 10, so it
        // covers the empty one exactly. The handles are stored from left to right, and OutroScreen
        // receives them in that order.
        filled[static_cast<std::size_t>(i)] =
            W::sprite(&slot.object(), "star" + n + "Filled", "star_full", {0, 0}, {3.f, 3.f}, 11)
                .object()
                .handle();
    }

    Object* restart = pictureButton("restartButton", "video/restart", InterfaceTexts::get("RESTART"),
                                    {-2.8f, -2.6f}, 2.2f, true);
    Object* next = pictureButton("continueButton", "video/continue", InterfaceTexts::get("CONTINUE"),
                                 {2.8f, -2.6f}, 2.2f, true);

    // Set up and activated before OutroScreen, which is given a handle to this component further
    // down.
    Object* controlObject = scene.createObject("GameControl");
    controlObject->setActive(false);
    auto& control = controlObject->addComponent<GameControl>();
    control.continueButton = next->handle();
    control.restartButton = restart->handle();
    controlObject->setActive(true);

    Object* screenObject = scene.createObject("OutroScreen");
    screenObject->setActive(false);
    auto& screen = screenObject->addComponent<OutroScreen>();
    screen.filledStars = filled;
    screen.title = title.handle<engine::TextRenderer>();
    // The title label was made empty; both possible texts are handed over here, so the result can
    // be put into it without another text lookup.
    screen.wonTitle = InterfaceTexts::get("OUTRO_WON");
    screen.lostTitle = InterfaceTexts::get("OUTRO_LOST");
    screen.gameControl = control.handle<GameControl>();
    auto& voices = screenObject->addComponent<VoiceClipLoader>();
    voices.names = {"restartButton", "continueButton"};
    voices.folder = voiceFolder();
    screenObject->setActive(true);
}

void registerGameScenes() {
    engine::SceneManager::registerScene("DifficultySelector", buildDifficultySelectorScene);
    engine::SceneManager::registerScene("Outro", buildOutroScene);
}

}  // namespace KavoUtils::Interface
