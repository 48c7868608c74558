/*
 * Takes a loading screen from its template to its own destruction and reads the settings of its
 * text. A copy first redirects its handles to its own parts and turns them transparent in awake().
 * Both fades then run through fadeTo() and end in fadeFinished(), which reports to the
 * subscribers. Between them a routine waits for the scene load and the new scene's set-up. A fade
 * includes just the parts that exist when it starts, so the text has to be added before the
 * fade-in.
 */
#include "kavo/shell/LoadingScreen.h"

#include <functional>
#include <nlohmann/json.hpp>

#include "engine/core/Console.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/resources/Resources.h"
#include "engine/text/TextRenderer.h"
#include "engine/tween/Tween.h"
#include "kavo/common/SortingLayerNames.h"
#include "kavo/common/TemplateCopy.h"
#include "kavo/events/MouseEventProccessor.h"
#include "kavo/settings/SettingsFactory.h"
#include "kavo/shell/SceneInitMonitor.h"

namespace KavoUtils::Interface {

using engine::Color;
using nlohmann::json;

namespace {
constexpr Color kOpaque{1, 1, 1, 1};
constexpr Color kTransparent{1, 1, 1, 0};

/// The engine's colour equality: squared distance below 1e-10.
bool sameColor(Color a, Color b) {
    // Alpha 1 against 0 gives 1 and differs; a gap of 0.000001 in one channel gives 1e-12 and
    // counts as equal.
    const float dr = a.r - b.r, dg = a.g - b.g, db = a.b - b.b, da = a.a - b.a;
    return dr * dr + dg * dg + db * db + da * da < 1e-10f;
}

// Missing settings and a failed read both answer false, so an error here lets the fade-out switch
// pointer capture back on instead of leaving it off.
bool offlineVideoStorage() {
    KavoUtils::Data::ISettings* settings = KavoUtils::Data::SettingsFactory::Settings();
    if (!settings) return false;
    try {
        return settings->OfflineVideoStorage();
    } catch (const std::exception& e) {
        engine::Console::error(std::string("LoadingScreen: cannot read OfflineVideoStorage: ") + e.what());
        return false;
    }
}
}  // namespace

// ---- the text configuration

struct LoadingScreenTextConfigReader {
    static void read(const json& doc, LoadingScreenTextConfig& c) {
        const LoadingScreenTextConfig d = LoadingScreenTextConfig::Defaults();
        // Handles one key on its own: an absent key leaves the field as it was, and a JSON
        // exception from assign is caught here and answered with the fallback. One bad value
        // therefore does not stop the keys after it from being read.
        auto field = [&](const char* key, auto&& assign, auto&& fallback) {
            auto it = doc.find(key);
            if (it == doc.end()) return;
            try {
                assign(*it);
            } catch (const json::exception&) {
                engine::Console::error(std::string("loadingScreenTextConfig: \"") + key +
                                       "\" has the wrong type, using " + "its default");
                fallback();
            }
        };
        // The type is checked by hand because get<float>() would also take a boolean, turning true
        // into 1.
        auto number = [](const json& v) {
            if (!v.is_number()) throw json::type_error::create(302, "not a number", &v);
            return v.get<float>();
        };
        // get<int>() alone would cut 2.5 down to 2. The check refuses it, and 11.0 too, since the
        // parser stores that as a floating-point value.
        auto integer = [](const json& v) {
            if (!v.is_number_integer()) throw json::type_error::create(302, "not an integer", &v);
            return v.get<int>();
        };
        field(
            "Text", [&](const json& v) { c.Text = v.get<std::string>(); }, [&] { c.Text = d.Text; });
        field(
            "Position",
            [&](const json& v) {
                // A bad part rejects the whole position: {"x": 2, "y": "a"} throws at y, and the
                // fallback sets {0, -3.5, 0} without keeping the 2.
                if (!v.is_object()) throw json::type_error::create(302, "not an object", &v);
                engine::Vec3 p;
                if (v.contains("x")) p.x = number(v["x"]);
                if (v.contains("y")) p.y = number(v["y"]);
                if (v.contains("z")) p.z = number(v["z"]);
                c.Position = p;
            },
            [&] { c.Position = d.Position; });
        field(
            "FontSize", [&](const json& v) { c.FontSize = integer(v); }, [&] { c.FontSize = d.FontSize; });
        field(
            "Width", [&](const json& v) { c.Width = number(v); }, [&] { c.Width = d.Width; });
        field(
            "Height", [&](const json& v) { c.Height = number(v); }, [&] { c.Height = d.Height; });
        field(
            "TextColor",
            [&](const json& v) {
                if (!v.is_object()) throw json::type_error::create(302, "not an object", &v);
                // Channels that are not named stay 0, so {"r": 1} gives {1, 0, 0, 0}.
                Color col{0, 0, 0, 0};
                if (v.contains("r")) col.r = number(v["r"]);
                if (v.contains("g")) col.g = number(v["g"]);
                if (v.contains("b")) col.b = number(v["b"]);
                if (v.contains("a")) col.a = number(v["a"]);
                c.TextColor = col;
            },
            [&] { c.TextColor = d.TextColor; });
        field(
            "SortingOrder", [&](const json& v) { c.SortingOrder = integer(v); },
            [&] { c.SortingOrder = d.SortingOrder; });
        // Only the name is stored here; GetConfig() turns it into the enum value once all keys are
        // read.
        field(
            "TextAlignment", [&](const json& v) { c.TextAlignment = v.get<std::string>(); },
            [&] { c.TextAlignment = d.TextAlignment; });
    }
    // The alignment is private to the config, and this struct is its friend, so GetConfig() passes
    // the parsed value through here.
    static void setAlignment(LoadingScreenTextConfig& c, engine::TextAlignment a) { c.alignment_ = a; }
};

// The alignment is set both as a name and as an enum value. The two must agree here, since
// GetConfig() returns this record without parsing the name.
LoadingScreenTextConfig LoadingScreenTextConfig::Defaults() {
    LoadingScreenTextConfig c;
    c.Text = "Vă rugăm să așteptați!\nSe verifică fișierele...";
    c.Position = {0, -3.5f, 0};
    c.FontSize = 11;
    c.Width = 16;
    c.Height = 2.5f;
    c.TextColor = {1, 1, 1, 1};
    c.SortingOrder = 5;
    c.TextAlignment = "Center";
    c.alignment_ = engine::TextAlignment::Center;
    return c;
}

// Uses the same keys and nesting that the reader looks for, so the logged defaults can serve as
// the content of a new resource. The enum value is left out because the name determines it.
std::string LoadingScreenTextConfig::toJson() const {
    json j = {{"Text", Text},
              {"Position", {{"x", Position.x}, {"y", Position.y}, {"z", Position.z}}},
              {"FontSize", FontSize},
              {"Width", Width},
              {"Height", Height},
              {"TextColor", {{"r", TextColor.r}, {"g", TextColor.g}, {"b", TextColor.b}, {"a", TextColor.a}}},
              {"SortingOrder", SortingOrder},
              {"TextAlignment", TextAlignment}};
    return j.dump();
}

LoadingScreenTextConfig LoadingScreenTextConfig::GetConfig() {
    const std::optional<std::string> text = engine::Resources::loadText("loadingScreenTextConfig");
    if (!text) {
        LoadingScreenTextConfig c = Defaults();
        engine::Console::log(c.toJson());
        return c;
    }
    // With exceptions turned off, malformed text comes back as a discarded value. Valid JSON such
    // as [1, 2] has to be refused as well, because the reader looks keys up by name.
    const json doc = json::parse(*text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        engine::Console::error("loadingScreenTextConfig: not a JSON object, using the defaults");
        return Defaults();
    }
    LoadingScreenTextConfig c;
    LoadingScreenTextConfigReader::read(doc, c);
    engine::TextAlignment a = engine::TextAlignment::Center;
    if (!engine::parseTextAlignment(c.TextAlignment, a)) {
        // Name and enum value are reset together, so the returned record does not carry a name
        // that contradicts its alignment.
        a = engine::TextAlignment::Center;
        c.TextAlignment = "Center";
        engine::Console::warning("Invalid TextAlignment value, defaulting to Center");
    }
    LoadingScreenTextConfigReader::setAlignment(c, a);
    return c;
}

// ---- the template

engine::Object* LoadingScreen::createTemplate() {
    using Common::SortingLayerNames;
    engine::Object* root = engine::Object::create("LoadingScreen");
    // The template stays inactive as a pattern; Navigator::copyTemplate() switches on the copies
    // it makes.
    root->setActive(false);
    engine::Object::dontDestroyOnLoad(root);
    // Adds one child with a sprite, placed relative to the root, and returns its renderer so that
    // the caller can keep a handle to it or to its object. Within the shared layer the orders
    // stack the background at 0, the figures at 1 and the star at 2; the default text order of 5
    // lies above them.
    auto addSprite = [&](const std::string& name, const std::string& sprite, engine::Vec2 at, int order) {
        engine::Object* o = engine::Object::create(name, root);
        o->transform().setLocalPosition({at.x, at.y, 0});
        auto& r = o->addComponent<engine::SpriteRenderer>();
        r.setSprite(engine::Resources::loadSprite(sprite));
        r.sortingLayerName = SortingLayerNames::Loading;
        r.sortingOrder = order;
        return &r;
    };
    auto& screen = root->addComponent<LoadingScreen>();
    screen.bg =
        addSprite("Background", "shell/loading/background", {0, 0}, 0)->handle<engine::SpriteRenderer>();
    screen.characters = {
        addSprite("Owl", "shell/loading/owl", {-5.6f, 0.6f}, 1)->handle<engine::SpriteRenderer>(),
        addSprite("Book", "shell/loading/book", {0, 0.9f}, 1)->handle<engine::SpriteRenderer>(),
        addSprite("Pencil", "shell/loading/pencil", {5.6f, 0.6f}, 1)->handle<engine::SpriteRenderer>(),
    };
    // Keeps the object and not its renderer, because the pulse works on the object; animRenderer()
    // finds the renderer when a colour is to change.
    screen.animObject = addSprite("Star", "shell/loading/star", {0, 3.0f}, 2)->object().handle();
    return root;
}

// ---- the screen

LoadingScreen::LoadingScreen(const LoadingScreen& other)
    : engine::Component(other),
      duration(other.duration),
      bg(other.bg),
      characters(other.characters),
      animObject(other.animObject),
      _textMesh(other._textMesh) {}

// Gives null when the object is gone or has no sprite renderer, so callers test the result.
engine::SpriteRenderer* LoadingScreen::animRenderer() const {
    engine::Object* o = animObject.get();
    return o ? o->getComponent<engine::SpriteRenderer>() : nullptr;
}

engine::TextRenderer* LoadingScreen::textMesh() const {
    return _textMesh.get();
}

void LoadingScreen::awake() {
    // A copy of the template still names the template's parts; use its own.
    bg = Common::componentInCopy(bg, object());
    for (auto& c : characters) c = Common::componentInCopy(c, object());
    animObject = Common::handleInCopy(animObject, object());
    _textMesh = Common::componentInCopy(_textMesh, object());

    // This must follow the redirection above, or the colours would be written to the template's
    // parts. Starting from transparent gives the first fade its full range.
    for (const auto& c : characters)
        if (auto* r = c.get()) r->color = kTransparent;
    if (auto* r = bg.get()) r->color = kTransparent;
    if (auto* r = animRenderer()) r->color = kTransparent;
    // The screen has to outlive the scene it covers, since its fade-out runs after the new scene
    // has loaded.
    engine::Object::dontDestroyOnLoad(&object());
}

void LoadingScreen::start() {
    // Needs the handle that awake() redirected; with the old one the template's star would be
    // animated.
    if (engine::Object* star = animObject.get()) engine::Tweens::pulse(*star, 1.15f, 0.45f).unscaled();
}

void LoadingScreen::update() {
    // Stays in front of the view however the camera moves.
    if (const engine::Camera* cam = engine::Camera::main()) {
        // Only x and y follow the camera, and z is held at 0. Without a main camera the screen
        // keeps its last position.
        const engine::Vec3 p = cam->transform().position();
        transform().setPosition({p.x, p.y, 0});
    }
}

// Also covers a screen removed halfway through a fade, as when Navigator::LoadLevel() destroys a
// forced one.
void LoadingScreen::onDestroy() {
    CleanupTweens();
}

engine::EventId LoadingScreen::subscribeFadeDone(FadeDoneEvent::Handler handler) {
    return FadeDone.add(std::move(handler));
}

void LoadingScreen::unsubscribeFadeDone(engine::EventId id) {
    FadeDone.remove(id);
}

void LoadingScreen::startFadeIn() {
    // Capture stays off across the scene change; fadeFinished() decides after the fade-out whether
    // to switch it on again.
    Events::MouseEventProccessor::Instance().setCaptureEvents(false);
    fadeTo(kOpaque);
}

// Starts one tween for each part that exists. All have the same length, so the end of the
// background's tween stands for the whole fade and subscribers hear of it once. Without a
// background, a delayed call of that length takes its place.
void LoadingScreen::fadeTo(Color color) {
    // Real time, so a scene that paused its game time still changes.
    auto tween = [this](engine::RenderComponent& r, Color to) {
        return engine::Tweens::color(r, to, duration).ease(engine::Ease::Linear).unscaled();
    };
    for (const auto& c : characters)
        if (auto* r = c.get()) tween(*r, color);
    // The text keeps its own red, green and blue and takes only the alpha of the target: a text of
    // {1, 0.5, 0} fades in to {1, 0.5, 0, 1}, not to white.
    if (auto* t = _textMesh.get()) tween(*t, {t->color.r, t->color.g, t->color.b, color.a});
    if (auto* r = animRenderer()) tween(*r, color);
    // The callback holds a handle instead of the bare pointer, because the screen may be destroyed
    // before the fade ends; the handle then yields null and nothing is called.
    auto self = handle<LoadingScreen>();
    auto finished = [self, color] {
        if (LoadingScreen* s = self.get()) s->fadeFinished(color);
    };
    if (auto* r = bg.get())
        tween(*r, color).onComplete(finished);
    else
        invoke("FadeFinished", duration, finished);
}

void LoadingScreen::fadeFinished(Color color) {
    // The target colour tells which fade has ended: opaque means the view is covered and the
    // screen stays, anything else means it has faded out.
    if (sameColor(color, kOpaque)) {
        FadeDone.invoke(this, 1);
        return;
    }
    // Capture was switched off in the scene that was left; the new scene's processor starts
    // with it on. The main interface and offline video storage manage it themselves.
    if (engine::SceneManager::activeSceneName() != "Interface" && !offlineVideoStorage())
        Events::MouseEventProccessor::Instance().setCaptureEvents(true);
    // Raised before the destruction so that subscribers still receive a live screen. Navigator
    // uses it to unsubscribe from within this call.
    FadeDone.invoke(this, 0);
    engine::Object::destroy(&object());
}

void LoadingScreen::startFadeOut(std::shared_ptr<engine::SceneLoad> operation) {
    // A repeated call replaces the waiting routine, so two of them cannot both start a fade-out.
    stopRoutine(fadeOutRoutine_);
    fadeOutRoutine_ = startRoutine(fadeOutAfterLoad(std::move(operation)));
}

// The operation is taken by value: the routine keeps its own share of it while suspended, when a
// reference to the caller's pointer could already dangle.
engine::Routine LoadingScreen::fadeOutAfterLoad(std::shared_ptr<engine::SceneLoad> operation) {
    for (;;) {
        co_await engine::endOfFrame();
        // A null operation counts as finished, so the wait then ends after a single frame.
        if (!operation || operation->isDone()) break;
    }
    // Gives the new scene one more frame before its monitor is looked up. A scene in which none is
    // found fades in view at once, without waiting.
    co_await engine::endOfFrame();
    using Navigation::SceneInitMonitor;
    if (SceneInitMonitor* monitor = SceneInitMonitor::Instance(); monitor && !monitor->IsInitDone())
        co_await monitor->WaitForInitDone(0);
    fadeTo(kTransparent);
}

void LoadingScreen::ShowLoadingText() {
    const LoadingScreenTextConfig config = LoadingScreenTextConfig::GetConfig();
    // The text must share the sorting layer of the sprites, or its order could not be compared
    // with theirs. The background is asked first, then the star, then the first figure; if none
    // has a renderer, no text is made.
    const engine::RenderComponent* layerFrom = bg.get();
    if (!layerFrom) layerFrom = animRenderer();
    if (!layerFrom && !characters.empty()) layerFrom = characters.front().get();
    if (!layerFrom) {
        engine::Console::error("No sprite renderer to copy sorting layer from", &object());
        return;
    }
    engine::Object* o = engine::Object::create("LoadingText", &object());
    auto& text = o->addComponent<engine::TextRenderer>();
    // From here on fades and CleanupTweens() include the text; a fade that is already running does
    // not pick it up.
    _textMesh = text.handle<engine::TextRenderer>();
    text.sortingLayerName = layerFrom->sortingLayerName;
    text.sortingOrder = config.SortingOrder;
    text.alignment = config.GetAlignment();
    // Alpha starts at 0 whatever the configuration says, so the text appears together with the
    // sprites in the next fade.
    text.color = {config.TextColor.r, config.TextColor.g, config.TextColor.b, 0};
    text.text = config.Text;
    text.fontSize = static_cast<float>(config.FontSize);
    // This is a world position, set after the text became a child; when update() moves the screen
    // to the camera, the text moves along.
    o->transform().setPosition(config.Position);
    text.rectSize = {config.Width, config.Height};
}

// Writes the colours directly and raises no FadeDone, so a caller must not wait for state 1 after
// it. It goes through the child objects and not the stored handles, which also reaches sprites
// that no handle names.
void LoadingScreen::forceVisible(bool visible) {
    for (engine::SpriteRenderer* r : object().getComponentsInChildren<engine::SpriteRenderer>(true))
        r->color = visible ? kOpaque : kTransparent;
    if (auto* t = _textMesh.get()) t->color = kOpaque;
}

// Works on whole objects, so for the star both the pulse and the colour change end. Parts that are
// missing or already destroyed are skipped, which lets onDestroy() call it at any stage.
void LoadingScreen::CleanupTweens() {
    engine::Console::log("Cleaning up tweens");
    if (auto* r = bg.get()) engine::Tweens::kill(r->object());
    for (const auto& c : characters)
        if (auto* r = c.get()) engine::Tweens::kill(r->object());
    if (auto* t = _textMesh.get()) engine::Tweens::kill(t->object());
    if (engine::Object* o = animObject.get()) engine::Tweens::kill(*o);
}

}  // namespace KavoUtils::Interface
