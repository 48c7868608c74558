/*
 * Builds five small scenes in code, each by a function that creates the objects, adds toolkit
 * components and ties them together with handles. The builders set fields only after addComponent
 * has returned, so the components here read their settings and handles in start() or later. From
 * then on events and per-frame updates drive the scenes: the "=" key submits an answer, a timer
 * repaints the grid, and the shared keyboard event system moves a box and makes the rocket jump.
 * Registration ties each builder to the scene name declared in the header.
 */
#include "kavo/gameutil/samples/ToolkitSamples.h"

#include <optional>
#include <string>

#include "engine/core/Console.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderComponent.h"
#include "engine/text/TextRenderer.h"
#include "kavo/common/KAVOCam.h"
#include "kavo/common/SceneBasics.h"
#include "kavo/events/KeyboardEventSystem.h"
#include "kavo/gameutil/GridConstrucor.h"
#include "kavo/gameutil/GridRep.h"
#include "kavo/gameutil/characters/ArrowKeyMover.h"
#include "kavo/gameutil/characters/FlappyChar.h"
#include "kavo/gameutil/characters/LookAtMouse.h"
#include "kavo/gameutil/characters/RocketChar.h"
#include "kavo/gameutil/math/Blinker.h"
#include "kavo/gameutil/math/MathKeyboard.h"
#include "kavo/gameutil/math/MathNumberTyper.h"
#include "kavo/gameutil/math/SimpleCalcGenerator.h"
#include "kavo/visual/ObjectSequence.h"

namespace KavoUtils::GameUtil::Samples {

using engine::Color;
using engine::Object;
using engine::Scene;
using engine::Vec2;
using KavoUtils::Events::KeyboardEventSystem;
using KavoUtils::Events::KeyboardEventType;
using namespace KavoUtils::MathUtil;

namespace {

void addCamera(Scene& scene) {
    Common::addMainCamera(scene, Color::hex(0x20304a));
}

// The position goes to the transform as given, with no offset for a parent: the carets of the
// arithmetic scene pass the same x as the digit place that holds them. The collider takes its size
// once, so a later change to the shape's size leaves it alone.
Object* box(Scene& scene, const std::string& name, Vec2 at, Vec2 size, Color color, bool collider = true,
            Object* parent = nullptr) {
    Object* o = parent ? Object::create(name, parent) : scene.createObject(name);
    o->transform().setPosition({at.x, at.y, 0});
    auto& shape = o->addComponent<engine::ShapeRenderer>();
    shape.size = size;
    shape.color = color;
    if (collider) o->addComponent<engine::BoxCollider2D>().setSize(size);
    return o;
}

// A label often shares its object with a box shape, so sorting order 5 is meant to keep the text
// in front. The returned reference lets a builder take a handle for later text changes.
engine::TextRenderer& label(Object* o, const std::string& text, float size, Vec2 box) {
    auto& t = o->addComponent<engine::TextRenderer>();
    t.text = text;
    t.fontSize = size;
    t.rectSize = box;
    t.alignment = engine::TextAlignment::Center;
    t.sortingOrder = 5;
    return t;
}

// ---- arithmetic exercise

/// Asks generated sums; the child types the answer on the number keyboard and submits it with
/// "=". A right answer brings the next sum, a wrong one clears the answer for another try.
class MathExerciseSample : public engine::Component {
public:
    engine::Handle<SimpleCalcGenerator> generator;
    engine::Handle<MathKeyboard> keyboard;
    engine::Handle<MathNumberTyper> typer;
    engine::Handle<engine::TextRenderer> question;
    engine::Handle<engine::TextRenderer> feedback;

protected:
    // Configure must come before the first GenerateCalc, which gives nothing while the generator
    // is unconfigured. It waits until start() because buildMath sets the ranges after adding the
    // generator.
    void start() override {
        generator->Configure();
        subscribe(keyboard->MathKeyPressed, [this](MathKeyType type, int, Object*) {
            if (type == MathKeyType::EQUAL) submit();
        });
        nextQuestion();
    }
    // The subscribed lambda holds `this`, so the keyboard has to drop it before the component
    // goes. The handle is tested because the keyboard may be destroyed first when the scene
    // closes.
    void onDestroy() override {
        if (keyboard) keyboard->MathKeyPressed.removeKey(this);
    }

private:
    // With `remember` set, a sum and its swapped form count as one, so terms 1 to 9 give at most
    // 45 questions: 9 with equal terms and 36 with different ones. When no new sum is found,
    // `current` stays empty and the typed answer is left standing.
    void nextQuestion() {
        current = generator->GenerateCalc(true);
        if (!current) {
            question->text = "Bravo!";
            return;
        }
        const std::string text = current->ToString();
        // Cuts just after the equals sign so the result is not given away: 3+4=7 would show as
        // 3+4= and a question mark.
        question->text = text.substr(0, text.find('=') + 1) + " ?";
        typer->Clear();
    }
    void submit() {
        if (!current) return;
        const int answer = typer->Value();
        // Checked as typed text, the way an exercise that shows the whole line would read it.
        const std::string text = current->ToString();
        std::optional<SimpleCalc> typed;
        // Puts the typed number where the result stood and parses the line again; any outcome but
        // SUCCES counts as wrong. For 3+4=7, typing 7 rebuilds the same line, while 8 gives 3+4=8,
        // which does not hold.
        const bool right = SimpleCalc::FromString(text.substr(0, text.find('=') + 1) + std::to_string(answer),
                                                  typed) == SimpleCalc::ParseResult::SUCCES;
        // Logged before moving on, because nextQuestion() replaces `current`.
        engine::Console::log("ToolkitSample: " + current->ToString() + " answered " + std::to_string(answer) +
                             (right ? ", right" : ", wrong"));
        feedback->text = right ? "Corect!" : "Mai încearcă!";
        if (right)
            nextQuestion();
        else
            typer->Clear();
    }
    // The sum being asked. Empty before the first question and after the sums run out; submit()
    // ignores "=" in both cases.
    std::optional<SimpleCalc> current;
};

void buildMath(Scene& scene) {
    addCamera(scene);
    Object* q = scene.createObject("Question");
    q->transform().setPosition({-2, 3, 0});
    auto& question = label(q, "", 14, {8, 2});
    Object* f = scene.createObject("Feedback");
    f->transform().setPosition({-2, 1, 0});
    auto& feedback = label(f, "", 8, {8, 1.5f});

    Object* k = scene.createObject("Keyboard");
    auto& keyboard = k->addComponent<MathKeyboard>();
    // Two rows of five keys, 1.3 apart. Key 7 has column 2 and row 1, so it lands at x = -6 + 2.6
    // = -3.4 and y = -2 - 1.3 = -3.3. Keys are pushed in counting order, so the index in
    // numberKeys equals the digit on the label.
    for (int i = 0; i < 10; ++i) {
        const Vec2 at{-6.f + 1.3f * static_cast<float>(i % 5), -2.f - 1.3f * static_cast<float>(i / 5)};
        Object* key = box(scene, "Key" + std::to_string(i), at, {1.1f, 1.1f}, Color::hex(0x3d7dd8));
        label(key, std::to_string(i), 9, {1.1f, 1.1f});
        keyboard.numberKeys.push_back(key->handle());
    }
    Object* del = box(scene, "KeyDelete", {1, -2}, {1.6f, 1.1f}, Color::hex(0xd8583d));
    label(del, "<", 9, {1.6f, 1.1f});
    keyboard.DeleteKey = del->handle();
    Object* eq = box(scene, "KeyEqual", {1, -3.3f}, {1.6f, 1.1f}, Color::hex(0x3dd87a));
    label(eq, "=", 9, {1.6f, 1.1f});
    keyboard.EqualKey = eq->handle();

    Object* t = scene.createObject("Answer");
    auto& typer = t->addComponent<MathNumberTyper>();
    typer.keyboard = keyboard.handle<MathKeyboard>();
    typer.useBlinkers = true;
    // Two places are enough because the largest result is 18. Place 0 is the left one, at x = 3,
    // and place 1 follows at 4.2.
    for (int p = 0; p < 2; ++p) {
        Object* place = Object::create("Place" + std::to_string(p), t);
        place->transform().setPosition({3.f + 1.2f * static_cast<float>(p), 3, 0});
        auto& sequence = place->addComponent<Visual::ObjectSequence>();
        // Eleven children per place: child d shows digit d, and child 10 has an empty text. This
        // order must hold, since the sequence picks its child by index.
        for (int d = 0; d <= 10; ++d) {
            Object* digit = Object::create("Digit" + std::to_string(d), place);
            label(digit, d < 10 ? std::to_string(d) : "", 14, {1.2f, 2});
            sequence.children.push_back(digit->handle());
        }
        sequence.setCurrentChildIndex(typer.NoValueIndex);
        Object* caret = box(scene, "Caret" + std::to_string(p), {3.f + 1.2f * static_cast<float>(p), 2},
                            {1, 0.12f}, Color::white(), false, place);
        // The digit sequence and its caret are pushed in the same pass, so one index names the
        // same place in both lists.
        typer.digits.push_back(sequence.handle<Visual::ObjectSequence>());
        typer.carretBlinkers.push_back(caret->addComponent<Blinker>().handle<Blinker>());
    }

    Object* g = scene.createObject("Exercise");
    auto& generator = g->addComponent<SimpleCalcGenerator>();
    // Addition is the one operation on by default, so the ranges describe sums. The smallest is 1
    // + 1 = 2 and the largest 9 + 9 = 18, so the result range turns no pair of terms away. Wider
    // terms would also need a wider result range and perhaps a third digit place.
    generator.firstTermRange = NumberRange(1, 9);
    generator.secondTermRange = NumberRange(1, 9);
    generator.resultRange = NumberRange(2, 18);
    auto& exercise = g->addComponent<MathExerciseSample>();
    exercise.generator = generator.handle<SimpleCalcGenerator>();
    exercise.keyboard = keyboard.handle<MathKeyboard>();
    exercise.typer = typer.handle<MathNumberTyper>();
    exercise.question = question.handle<engine::TextRenderer>();
    exercise.feedback = feedback.handle<engine::TextRenderer>();
}

// ---- grid

/// Every half second lights a random cell and its neighbours.
class GridSampleHighlighter : public engine::Component {
protected:
    void start() override {
        invokeRepeating("highlight", 0.1f, 0.5f, [this] { highlight(); });
    }

private:
    void highlight() {
        // buildGrid does not add a GridRep itself, so it is looked up on each run, and a run
        // without one does nothing.
        GridRep* grid = object().getComponent<GridRep>();
        if (!grid) return;
        // Wipes the previous highlight first. The colour has to match the template's in buildGrid,
        // or the cells would change shade on the first run.
        for (const auto& cell : grid->cells()) paint(cell.get(), Color::hex(0x6a7b8c));
        const GridPoint p = grid->getRandomPoint();
        for (const GridPoint& n : grid->getNeighbors(p, true))
            paint(grid->getChild(n).get(), Color::hex(0xe0c040));
        // Painted last, so the chosen cell keeps its own colour even if the neighbour list should
        // contain it.
        paint(grid->getChild(p).get(), Color::hex(0xe05030));
        engine::Console::log("ToolkitSample: grid cell " + p.ToString());
    }
    // A missing cell or one without a shape is passed over, so callers need not check what the
    // grid returns.
    static void paint(Object* cell, Color c) {
        if (!cell) return;
        if (auto* r = cell->getComponent<engine::ShapeRenderer>()) r->color = c;
    }
};

void buildGrid(Scene& scene) {
    addCamera(scene);
    Object* cellTemplate = box(scene, "Cell", {0, 0}, {1.4f, 1.4f}, Color::hex(0x6a7b8c));
    // Only the drawn square shrinks to 1.3; the collider keeps 1.4, which leaves a margin of 0.05
    // on each side.
    cellTemplate->getComponent<engine::ShapeRenderer>()->size = {1.3f, 1.3f};
    // Inactive, so the template does not show up as a stray cell at the origin.
    cellTemplate->setActive(false);
    Object* board = scene.createObject("Board");
    // Half of three 1.4 steps is 2.1 and half of two is 1.4, so four columns and three rows
    // running right and down from here at that spacing are centred on the origin.
    board->transform().setPosition({-2.1f, 1.4f, 0});
    auto& constructor = board->addComponent<GridConstrucor>();
    constructor.rows = 3;
    constructor.cols = 4;
    constructor.CellTemplate = cellTemplate->handle();
    board->addComponent<GridSampleHighlighter>();
}

// ---- characters

/// Space makes the rocket jump; it is read through the keyboard events.
class RocketJumpOnSpace : public engine::Component {
public:
    engine::Handle<Characters::RocketChar> rocket;

protected:
    void start() override {
        KeyboardEventSystem& keys = KeyboardEventSystem::getInstance();
        // The key has to be added for its events to be followed here. The event system is shared,
        // so the handler still filters by key, and it reacts to DOWN alone so that holding Space
        // does not ask for more jumps.
        keys.addKey(engine::Key::Space);
        subscribe(keys.KeyBoardEvent, [this](KeyboardEventType type, engine::Key key) {
            if (type == KeyboardEventType::DOWN && key == engine::Key::Space && rocket) rocket->addJump();
        });
    }
};

void buildCharacters(Scene& scene) {
    addCamera(scene);
    Object* walker = box(scene, "Walker", {-4, 0}, {0.8f, 0.8f}, Color::hex(0xf0a030), false);
    auto& mover = walker->addComponent<Characters::ArrowKeyMover>();
    mover.canMoveUp = mover.canMoveDown = mover.canMoveLeft = mover.canMoveRight = true;
    mover.horizontalSpeed = 3;
    mover.verticalSpeed = 3;
    // Keeps the walker in the left half, clear of the rocket, whose range starts at 1.5.
    mover.minX = -9;
    mover.maxX = 0;
    mover.minY = -3;
    mover.maxY = 4.5f;
    // Each row pairs a button with the mover's member that receives its collider, so one loop can
    // wire all four. The row for ArrowLeft, for example, fills mover.leftArrow. The collider is
    // dereferenced untested, which relies on box() adding one by default.
    const struct {
        const char* name;
        Vec2 at;
        engine::Handle<engine::Collider2D> Characters::ArrowKeyMover::*slot;
    } arrows[] = {{"ArrowUp", {-7, -3.2f}, &Characters::ArrowKeyMover::upArrow},
                  {"ArrowDown", {-7, -4.6f}, &Characters::ArrowKeyMover::downArrow},
                  {"ArrowLeft", {-8.3f, -3.9f}, &Characters::ArrowKeyMover::leftArrow},
                  {"ArrowRight", {-5.7f, -3.9f}, &Characters::ArrowKeyMover::rightArrow}};
    for (const auto& a : arrows) {
        Object* o = box(scene, a.name, a.at, {1.1f, 1.1f}, Color::hex(0x3d7dd8));
        mover.*(a.slot) = o->getComponent<engine::Collider2D>()->handle<engine::Collider2D>();
    }

    Object* needle = box(scene, "Needle", {3, 2}, {0.25f, 1.6f}, Color::hex(0xe05030), false);
    needle->addComponent<LookAtMouse>();

    // The ground spans x from 1 to 9 and its top is at -3.75. The rocket's lower edge starts at
    // -2.5, so it drops 1.25 before landing, and its range of 1.5 to 8.5 keeps its 0.3 half-width
    // above the ground.
    box(scene, "Ground", {5, -4}, {8, 0.5f}, Color::hex(0x4a6a3a));
    Object* rocketObject = box(scene, "Rocket", {5, -2}, {0.6f, 1}, Color::hex(0xdddddd));
    auto& body = rocketObject->addComponent<engine::Rigidbody2D>();
    // Without this, a knock against the ground could tip the rocket over.
    body.setFreezeRotation(true);
    auto& rocket = rocketObject->addComponent<Characters::RocketChar>();
    rocket.minX = 1.5f;
    rocket.maxX = 8.5f;
    rocket.horizontalSpeed = 3;
    rocket.leftArrow =
        box(scene, "RocketArrowLeft", {2.5f, -4.8f}, {1, 0.5f}, Color::hex(0x3d7dd8))->handle();
    rocket.rightArrow =
        box(scene, "RocketArrowRight", {7.5f, -4.8f}, {1, 0.5f}, Color::hex(0x3d7dd8))->handle();
    scene.createObject("RocketJump")->addComponent<RocketJumpOnSpace>().rocket =
        rocket.handle<Characters::RocketChar>();
}

/// Brings the bird to life at once and sends it back to the left once it leaves the screen.
class FlappyLoop : public engine::Component {
public:
    engine::Handle<Characters::FlappyChar> bird;

protected:
    void start() override { bird->Init(); }
    void update() override {
        if (!bird) return;
        const engine::Vec3 p = bird->transform().position();
        // Only the right, lower and upper edges are tested, since the bird travels rightwards from
        // -9. The move goes through the physics body, and its target matches the start position in
        // buildFlappy.
        if (p.x > 10 || p.y < -6 || p.y > 6) bird->body->movePosition({-9, 0});
    }
};

void buildFlappy(Scene& scene) {
    addCamera(scene);
    Object* bird = box(scene, "Bird", {-9, 0}, {0.6f, 0.6f}, Color::hex(0xf0d030));
    // The body is added before FlappyChar, so it is already on the object when that component
    // arrives; FlappyLoop later moves the bird through it.
    bird->addComponent<engine::Rigidbody2D>().setGravityScale(0.5f);
    auto& flappy = bird->addComponent<Characters::FlappyChar>();
    flappy.forceToAdd = 150;
    flappy.speed = 3;
    scene.createObject("Loop")->addComponent<FlappyLoop>().bird = flappy.handle<Characters::FlappyChar>();
}

// ---- keyboard events

/// Moves a box while the arrows (or W A S D, mapped onto them) are held and names the last event.
class KeyboardSample : public engine::Component {
public:
    engine::Handle<engine::TextRenderer> lastEvent;

protected:
    void start() override {
        KeyboardEventSystem& keys = KeyboardEventSystem::getInstance();
        keys.addKey(
            {engine::Key::UpArrow, engine::Key::DownArrow, engine::Key::LeftArrow, engine::Key::RightArrow});
        // With the letters mapped onto the arrows, update() has to ask about the four arrow keys
        // only.
        keys.addMap(engine::Key::W, engine::Key::UpArrow);
        keys.addMap(engine::Key::S, engine::Key::DownArrow);
        keys.addMap(engine::Key::A, engine::Key::LeftArrow);
        keys.addMap(engine::Key::D, engine::Key::RightArrow);
        subscribe(keys.KeyBoardEvent, [this](KeyboardEventType type, engine::Key key) {
            // PRESSED is skipped so the label keeps the last DOWN or UP instead of being rewritten
            // while a key is held.
            if (type == KeyboardEventType::PRESSED || !lastEvent) return;
            lastEvent->text =
                std::string(type == KeyboardEventType::DOWN ? "DOWN " : "UP ") + engine::Input::keyName(key);
        });
    }
    void update() override {
        KeyboardEventSystem& keys = KeyboardEventSystem::getInstance();
        // Three units per second whatever the frame rate: a frame of 0.02 s moves 0.06. Each
        // direction is tested on its own, so opposite keys cancel out, and two keys at right
        // angles move the full step on both axes, about 4.24 units per second.
        const float step = 3 * engine::Time::deltaTime();
        engine::Vec3 p = transform().position();
        if (keys.isPressed(engine::Key::LeftArrow)) p.x -= step;
        if (keys.isPressed(engine::Key::RightArrow)) p.x += step;
        if (keys.isPressed(engine::Key::UpArrow)) p.y += step;
        if (keys.isPressed(engine::Key::DownArrow)) p.y -= step;
        transform().setPosition(p);
    }
};

void buildKeyboard(Scene& scene) {
    addCamera(scene);
    Object* t = scene.createObject("LastKey");
    t->transform().setPosition({0, 4, 0});
    auto& text = label(t, "", 8, {10, 1.5f});
    Object* mover = box(scene, "KeyMover", {0, 0}, {1, 1}, Color::hex(0x3dd87a), false);
    mover->addComponent<KeyboardSample>().lastEvent = text.handle<engine::TextRenderer>();
}

}  // namespace

// Has to run before one of these scenes is opened by name. It hands over the builder functions and
// calls none of them itself.
void registerToolkitSamples() {
    engine::SceneManager::registerScene(kMathSample, buildMath);
    engine::SceneManager::registerScene(kGridSample, buildGrid);
    engine::SceneManager::registerScene(kCharactersSample, buildCharacters);
    engine::SceneManager::registerScene(kFlappySample, buildFlappy);
    engine::SceneManager::registerScene(kKeyboardSample, buildKeyboard);
}

}  // namespace KavoUtils::GameUtil::Samples
