/*
 * Builds the two media scenes, "VideoPlayer" and "AudioPlayer", from code and registers their
 * builders. Small helpers create the world-space sprites, canvas buttons, sliders and icons, and
 * each builder stores their handles in the scene's player component. That component's object stays
 * inactive until all its fields are filled and is switched on as the last step, so it starts with
 * complete wiring. Playback and the reactions to the controls belong to the player components;
 * only layout, captions, voices and connections are decided here.
 */
#include "kavo/scenes/PlayerScenes.h"

#include <string>

#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderComponent.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/resources/Resources.h"
#include "engine/text/TextRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/video/MediaPlayer.h"
#include "engine/video/MovieDisplay.h"
#include "kavo/common/KAVOCam.h"
#include "kavo/common/SceneBasics.h"
#include "kavo/common/SortingLayerNames.h"
#include "kavo/events/MouseEventSystem.h"
#include "kavo/interface/NameSayer.h"
#include "kavo/interface/VoiceClipLoader.h"
#include "kavo/product/InterfaceTexts.h"
#include "kavo/scenes/InterfaceScenes.h"
#include "kavo/shell/SceneInitMonitor.h"
#include "kavo/video/AudioPlayer.h"
#include "kavo/video/FullscreenPlayer.h"
#include "kavo/video/VideoControlElement.h"
#include "kavo/video/VideoControlsManager.h"
#include "kavo/visual/ObjectSequence.h"

namespace KavoUtils::Interface {

namespace {

using Common::SortingLayerNames;
using engine::Object;
using engine::Vec2;

// Every control is at least 96 reference pixels across, so a small finger finds it.
constexpr float kWorldButton = 1.6f;   // world units: 160 px
constexpr float kControlButton = 128;  // canvas units
constexpr float kOutroButton = 220;

void addCamera(engine::Scene& scene, engine::Color background) {
    Common::addMainCamera(scene, background);
}

/// A sprite the pointer-event processor sends clicks to (back, skip).
KavoUtils::Events::MouseEventSystem& worldButton(engine::Scene& scene, const std::string& name,
                                                 const std::string& sprite, Vec2 at) {
    Object* o = scene.createObject(name);
    o->transform().setPosition({at.x, at.y, 0});
    auto& r = o->addComponent<engine::SpriteRenderer>();
    r.sprite = engine::Resources::loadSprite(sprite);
    r.size = {kWorldButton, kWorldButton};
    r.sortingLayerName = SortingLayerNames::Foreground;
    // The circle's radius is 0.8, half the sprite's width, so taps on the corners of the square
    // picture do not count.
    o->addComponent<engine::CircleCollider2D>().setRadius(kWorldButton / 2);
    // Returns the event component without any handler, so the caller can pass it, or its object,
    // to the player.
    return o->addComponent<KavoUtils::Events::MouseEventSystem>();
}

// Anchors at a single point with the pivot in the middle, so the position locates the centre and
// the size is fixed. For the video bar, anchor {0.5, 0}, position {0, 100} and height 168 give a
// strip from 16 to 184 units above the canvas's bottom edge.
Object* uiObject(const std::string& name, Object* parent, Vec2 anchor, Vec2 position, Vec2 size) {
    Object* o = Object::create(name, parent);
    o->addComponent<engine::RectTransform>().set(anchor, anchor, {0.5f, 0.5f}, position, size);
    return o;
}

// The button is a square of the given size, and the picture keeps its proportions inside it.
engine::Button& uiButton(const std::string& name, Object* parent, const std::string& sprite, Vec2 anchor,
                         Vec2 position, float size) {
    Object* o = uiObject(name, parent, anchor, position, {size, size});
    auto& image = o->addComponent<engine::Image>();
    image.sprite = engine::Resources::loadSprite(sprite);
    image.preserveAspect = true;
    return o->addComponent<engine::Button>();
}

/// A slider whose whole 96-unit-high strip takes the pointer, drawn as a thin track with a knob.
engine::Slider& uiSlider(const std::string& name, Object* parent, Vec2 anchor, Vec2 position, float width) {
    Object* o = uiObject(name, parent, anchor, position, {width, 96});
    // An invisible image over the full strip is what the pointer hits. The visible track is just
    // 20 units high and would be hard to touch; it, the fill and the knob all decline the pointer,
    // so presses reach the slider on the parent object.
    o->addComponent<engine::Image>().color = engine::Color::clear();
    Object* track = uiObject("Track", o, {0.5f, 0.5f}, {0, 0}, {width, 20});
    auto& trackImage = track->addComponent<engine::Image>();
    trackImage.color = {1, 1, 1, 0.35f};
    trackImage.raycastTarget = false;
    Object* fill = Object::create("Fill", track);
    // The anchors span the track's height at its left edge, and the width starts at 0. The bar
    // therefore grows to the right from the track's start as the slider moves the rect assigned to
    // fillRect.
    fill->addComponent<engine::RectTransform>().set({0, 0}, {0, 1}, {0, 0.5f}, {0, 0}, {0, 0});
    auto& fillImage = fill->addComponent<engine::Image>();
    fillImage.color = engine::Color::hex(0xffd23f);
    fillImage.raycastTarget = false;
    Object* knob = Object::create("Handle", o);
    // Anchored to the middle of the left edge and centred on its pivot, so the knob starts at the
    // slider's beginning. At 96 units it is as tall as the touch strip.
    knob->addComponent<engine::RectTransform>().set({0, 0.5f}, {0, 0.5f}, {0.5f, 0.5f}, {0, 0}, {96, 96});
    auto& knobImage = knob->addComponent<engine::Image>();
    knobImage.sprite = engine::Resources::loadSprite("video/knob");
    knobImage.raycastTarget = false;
    auto& slider = o->addComponent<engine::Slider>();
    // The slider moves rects and not images, so it receives the RectTransform handles of the fill
    // and the knob.
    slider.fillRect = fill->getComponent<engine::RectTransform>()->handle<engine::RectTransform>();
    slider.handleRect = knob->getComponent<engine::RectTransform>()->handle<engine::RectTransform>();
    return slider;
}

/// Sorted with the world, so the loading screen of a scene change covers the controls too.
Object* uiCanvas(engine::Scene& scene) {
    Object* o = scene.createObject("Canvas");
    auto& canvas = o->addComponent<engine::Canvas>();
    canvas.renderMode = engine::Canvas::RenderMode::ScreenSpaceCamera;
    canvas.sortingLayerName = SortingLayerNames::Foreground;
    canvas.sortingOrder = 10;
    return o;
}

// A purely decorative picture of 80 x 80 units that lets the pointer through to whatever lies
// under it.
void uiIcon(const std::string& name, Object* parent, const std::string& sprite, Vec2 anchor, Vec2 position) {
    Object* o = uiObject(name, parent, anchor, position, {80, 80});
    auto& image = o->addComponent<engine::Image>();
    image.sprite = engine::Resources::loadSprite(sprite);
    image.raycastTarget = false;
}

}  // namespace

// Wires one FullscreenPlayer to its media source, its display and all its controls. The scene's
// loading monitor is handed to the player too, and this builder does not report to it.
void buildVideoPlayer(engine::Scene& scene) {
    using Video::FullscreenPlayer;
    addCamera(scene, engine::Color::black());
    auto& monitor = scene.createObject("SCENE_INIT_MONITOR")->addComponent<Navigation::SceneInitMonitor>();

    // Made inactive, so the player wakes with its scene values in place.
    Object* playerObject = scene.createObject("FullscreenPlayer");
    // Everything between here and setActive(true) at the end relies on this. The media player, the
    // display, the controls manager and the voice loader share the object, so they are held back
    // together with the player.
    playerObject->setActive(false);
    auto& media = playerObject->addComponent<engine::MediaPlayer>();
    auto& display = playerObject->addComponent<engine::MovieDisplay>();
    display.color = engine::Color::black();
    // The picture lies in the Background layer, while the canvas and the round buttons are in
    // Foreground.
    display.sortingLayerName = SortingLayerNames::Background;
    auto& player = playerObject->addComponent<FullscreenPlayer>();
    player.video = media.handle<engine::MediaPlayer>();
    player.display = display.handle<engine::MovieDisplay>();
    player.SceneInitMonitor = monitor.handle<Navigation::SceneInitMonitor>();

    player.backButton = worldButton(scene, "BackButton", "video/back", {-8.4f, 4.2f})
                            .handle<KavoUtils::Events::MouseEventSystem>();
    player.skipButton = worldButton(scene, "SkipButton", "video/skip", {8.4f, 4.2f})
                            .handle<KavoUtils::Events::MouseEventSystem>();

    Object* canvas = uiCanvas(scene);
    // The control bar along the bottom edge; it slides down out of sight when the pointer rests.
    Object* frame = uiObject("ButtonFrame", canvas, {0.5f, 0}, {0, 100}, {1760, 168});
    frame->addComponent<engine::Image>().color = {0, 0, 0, 0.55f};
    player.buttonFrame = frame->getComponent<engine::Image>()->handle<engine::Image>();
    player.playButton = uiButton("PlayButton", frame, "video/play", {0, 0.5f}, {100, 0}, kControlButton)
                            .handle<engine::Button>();
    player.pauseButton = uiButton("PauseButton", frame, "video/pause", {0, 0.5f}, {100, 0}, kControlButton)
                             .handle<engine::Button>();
    // Play and pause occupy the same spot in the bar, at {100, 0}, so just one of them may show at
    // a time. The scene starts with play visible.
    player.pauseButton->object().setActive(false);
    player.stopButton = uiButton("StopButton", frame, "video/stop", {0, 0.5f}, {250, 0}, kControlButton)
                            .handle<engine::Button>();
    // Positions along the 1760-unit bar: play fills 36 to 164, stop 186 to 314 and the seek strip
    // 340 to 1340. Changing the bar's width moves the centre-anchored seek strip relative to the
    // left-anchored buttons.
    player.seekBar = uiSlider("SeekBar", frame, {0.5f, 0.5f}, {-40, 0}, 1000).handle<engine::Slider>();
    uiIcon("VolumeIcon", frame, "video/volume", {1, 0.5f}, {-400, 0});
    player.volumeSlider = uiSlider("VolumeSlider", frame, {1, 0.5f}, {-200, 0}, 280).handle<engine::Slider>();
    auto& element = frame->addComponent<Video::VideoControlElement>();
    // This has to equal the position given to the frame above, or the bar would jump when it is
    // first moved.
    element.visiblePosition = {0, 100, 0};
    // At y = -120 the bar's top edge is at -120 + 84 = -36, fully below the canvas. A taller bar
    // needs a lower value, or a strip of it would stay in view.
    element.hiddenPosition = {0, -120, 0};

    player.restartButton =
        uiButton("RestartButton", canvas, "video/restart", {0.5f, 0.5f}, {-200, -160}, kOutroButton)
            .handle<engine::Button>();
    player.continueButton =
        uiButton("ContinueButton", canvas, "video/continue", {0.5f, 0.5f}, {200, -160}, kOutroButton)
            .handle<engine::Button>();
    // Each outro button says in words what it does, under its picture,
    // and says it when the pointer comes over it or a finger presses it.
    struct OutroButton {
        engine::Button* button;
        // A key for InterfaceTexts, not the text that is shown.
        const char* label;
        // The name of a voice clip; it must also appear in the loader's names below.
        const char* voice;
    };
    for (auto [button, label, voice] :
         {OutroButton{player.restartButton.get(), "RESTART", "restartButton"},
          OutroButton{player.continueButton.get(), "CONTINUE", "continueButton"}}) {
        // get() gives a plain pointer from the handle, and a button that could not be resolved
        // gets neither voice nor caption.
        if (!button) continue;
        button->object().addComponent<NameSayer>().clipName = voice;
        // The caption is a child of the button, so it shows and hides with it. Anchored at the
        // bottom edge with its centre 45 below and a height of 70, it runs from 10 to 80 units
        // under the picture.
        Object* caption =
            uiObject(button->object().name() + "Label", &button->object(), {0.5f, 0}, {0, -45}, {400, 70});
        auto& text = caption->addComponent<engine::Text>();
        text.text = InterfaceTexts::get(label);
        text.fontSize = 44;
        text.alignment = engine::TextAlignment::Center;
        text.color = engine::Color::white();
        text.raycastTarget = false;
    }

    auto& controls = playerObject->addComponent<Video::VideoControlsManager>();
    // The manager works on the elements in this list, so a further sliding panel would have to be
    // added here as well.
    controls.elements.push_back(element.handle<Video::VideoControlElement>());
    auto& voices = playerObject->addComponent<VoiceClipLoader>();
    voices.names = {"restartButton", "continueButton"};
    voices.folder = voiceFolder();
    // Has to stay the last step: waking the object earlier would start its components with
    // handles, names or folder still unset.
    playerObject->setActive(true);
}

// Follows the same pattern as the video scene, with a row of chapter pictures in place of the
// film. It has no loading monitor, skip button or outro buttons.
void buildAudioPlayer(engine::Scene& scene) {
    addCamera(scene, engine::Color::hex(0x264653));

    // One picture per chapter: a coloured disc with the chapter's number.
    Object* pictures = scene.createObject("ChapterPictures");
    // Kept inactive until the children list is complete, so the sequence wakes with all four
    // pictures in it.
    pictures->setActive(false);
    auto& sequence = pictures->addComponent<Visual::ObjectSequence>();
    const unsigned colours[] = {0xe63946, 0xf4a261, 0x2a9d8f, 0x6a4c93};
    // Children are added in chapter order, so list index 0 is "Capitol1" with the number 1. The
    // pictures all share one position, and each has its own colour; a fifth chapter would need a
    // fifth colour as well as a higher loop limit.
    for (int i = 0; i < 4; ++i) {
        Object* picture = Object::create("Capitol" + std::to_string(i + 1), pictures);
        picture->transform().setPosition({0, 1.0f, 0});
        auto& disc = picture->addComponent<engine::ShapeRenderer>();
        disc.shape = engine::ShapeRenderer::Shape::Ellipse;
        disc.size = {5, 5};
        disc.color = engine::Color::hex(colours[i]);
        disc.sortingLayerName = SortingLayerNames::Background;
        Object* label = Object::create("Label", picture);
        // The same coordinates as the disc, although the label is its child, put the number at the
        // disc's centre.
        label->transform().setPosition({0, 1.0f, 0});
        auto& text = label->addComponent<engine::TextRenderer>();
        text.text = std::to_string(i + 1);
        text.fontSize = 30;
        text.rectSize = {5, 4};
        text.alignment = engine::TextAlignment::Center;
        text.sortingLayerName = SortingLayerNames::Game;
        sequence.children.push_back(picture->handle());
    }
    pictures->setActive(true);

    Object* playerObject = scene.createObject("AudioPlayer");
    playerObject->setActive(false);
    auto& player = playerObject->addComponent<AudioPlayer>();
    player.image = sequence.handle<Visual::ObjectSequence>();
    // AudioPlayer takes the button's object, whereas FullscreenPlayer takes its event component,
    // hence the extra object() call.
    player.backBtn = worldButton(scene, "BackButton", "video/back", {-8.4f, 4.2f}).object().handle();

    Object* canvas = uiCanvas(scene);
    Object* frame = uiObject("ButtonFrame", canvas, {0.5f, 0}, {0, 130}, {1600, 168});
    frame->addComponent<engine::Image>().color = {0, 0, 0, 0.4f};
    player.playButton = uiButton("PlayButton", frame, "video/play", {0, 0.5f}, {100, 0}, kControlButton)
                            .handle<engine::Button>();
    player.pauseButton = uiButton("PauseButton", frame, "video/pause", {0, 0.5f}, {100, 0}, kControlButton)
                             .handle<engine::Button>();
    player.stopButton = uiButton("StopButton", frame, "video/stop", {0, 0.5f}, {250, 0}, kControlButton)
                            .handle<engine::Button>();
    // This bar is 1600 units wide, 160 less than the video one, so the seek strip is shortened to
    // 800. It fills 360 to 1160 and ends where the volume icon, centred at 1200 and 80 wide,
    // begins.
    player.seekBar = uiSlider("SeekBar", frame, {0.5f, 0.5f}, {-40, 0}, 800).handle<engine::Slider>();
    uiIcon("VolumeIcon", frame, "video/volume", {1, 0.5f}, {-400, 0});
    player.volume = uiSlider("VolumeSlider", frame, {1, 0.5f}, {-200, 0}, 280).handle<engine::Slider>();
    playerObject->setActive(true);
}

// The names are the keys by which the scenes are loaded, so code that opens a player depends on
// these exact strings.
void registerPlayerScenes() {
    engine::SceneManager::registerScene("VideoPlayer", buildVideoPlayer);
    engine::SceneManager::registerScene("AudioPlayer", buildAudioPlayer);
}

}  // namespace KavoUtils::Interface
