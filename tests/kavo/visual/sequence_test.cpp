/*
 * Checks sprite sequences, which show one child at a time, the number displays built from them,
 * and the components that pass on mouse and tween events or remove finished objects. The fixture
 * builds real objects on the headless runtime, and two small functions turn what is visible into
 * strings such as "0001" or "_52" for comparison. Some effects come at once from a setter and
 * others only with the next runtime step, so where a test places its steps matters. Warnings and
 * errors are checked through the captured console.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "kavo/visual/NumberDisplayMouseEvent.h"
#include "kavo/visual/ObjectSequence.h"
#include "kavo/visual/ObjectSequenceNumberDisplay.h"
#include "kavo/visual/ParticleSystemCleaner.h"
#include "kavo/visual/SequenceMouseEvent.h"
#include "kavo/visual/TweenCallbackHelper.h"
#include "kavo/visual/TweenCleaner.h"
#include "support/Headless.h"

using namespace engine;
using KavoUtils::Visual::ObjectSequence;
using KavoUtils::Visual::ObjectSequenceNumberDisplay;

namespace {

class SequenceTest : public kavotest::HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        runtime->step();
    }
    /// A sequence of `n` children named name0, name1, ... with a sprite renderer each.
    ObjectSequence& sequence(int n, const std::string& name = "seq", Object* parent = nullptr) {
        // The object stays inactive until children and SavedComponents are filled, so activation
        // finds both lists complete. The two lists run in parallel: entry i of SavedComponents is
        // the sprite renderer of child i.
        Object* o = Object::create(name, parent);
        o->setActive(false);
        auto& s = o->addComponent<ObjectSequence>();
        for (int i = 0; i < n; ++i) {
            Object* c = Object::create(name + std::to_string(i), o);
            c->addComponent<SpriteRenderer>();
            s.children.push_back(c->handle());
            s.SavedComponents.push_back(c->getComponent<SpriteRenderer>()->handle<Component>());
        }
        o->setActive(true);
        // Subscribed after activation, so changes records only events raised from here on.
        s.CurrentChildChanged.add([this](ObjectSequence&, std::uint32_t i) { changes.push_back(i); });
        return s;
    }
    // Reads each child's own active flag, not its parents', so four children with the first one
    // showing give "1000".
    static std::string shown(const ObjectSequence& s) {
        std::string out;
        for (const auto& c : s.children) out += c->activeSelf() ? "1" : "0";
        return out;
    }
    /// What a display shows: a digit per visible place, "_" for a hidden one.
    static std::string digits(const ObjectSequenceNumberDisplay& d) {
        std::string out;
        for (const auto& p : d.numbers)
            out += p->object().activeSelf() ? static_cast<char>('0' + p->CurrentChildIndex()) : '_';
        return out;
    }
    // Builds one ten-child sequence per place, so the child index in a place is the digit it
    // shows. The first entry of numbers is the leftmost digit.
    ObjectSequenceNumberDisplay& display(int places, bool autoHide = true) {
        Object* o = Object::create("display");
        o->setActive(false);
        auto& d = o->addComponent<ObjectSequenceNumberDisplay>();
        d.AutoHideZero = autoHide;
        for (int i = 0; i < places; ++i)
            d.numbers.push_back(sequence(10, "place" + std::to_string(i), o).handle<ObjectSequence>());
        o->setActive(true);
        return d;
    }
    // Every sequence built by the fixture appends here, the places of a display included, so the
    // tests that read it create a single sequence.
    std::vector<std::uint32_t> changes;
};

TEST_F(SequenceTest, AnIndexPastTheEndShowsTheLastChild) {
    ObjectSequence& s = sequence(4);
    runtime->step();
    EXPECT_EQ(shown(s), "1000");
    // Index 7 with four children is cut to the last one, 3. The event carries the 3 that was used,
    // not the 7 that was asked for.
    s.setCurrentChildIndex(7u);
    EXPECT_EQ(shown(s), "0001");
    EXPECT_EQ(console.count(LogType::Warning, "Cannot set current sprite index to 7, using 3 instead!"), 1);
    EXPECT_EQ(changes, std::vector<std::uint32_t>{3});
    s.setCurrentChildIndex(-1);
    EXPECT_EQ(s.CurrentChildIndex(), 3u) << "a negative index is a very large one";
    EXPECT_EQ(s.CurrentChild()->name(), "seq3");
}

TEST_F(SequenceTest, TheShownIndexStillRaisesTheEvent) {
    ObjectSequence& s = sequence(3);
    runtime->step();
    // Child 0 is already showing after the first frame, which raised no event. Setting 0 again
    // leaves the picture alone but still adds one entry, so a listener must not take the event as
    // proof of a change.
    s.setCurrentChildIndex(0u);
    EXPECT_EQ(shown(s), "100");
    EXPECT_EQ(changes, std::vector<std::uint32_t>{0});
}

TEST_F(SequenceTest, AFieldChangedWithoutThePropertyIsShownNextFrameWithoutEvent) {
    ObjectSequence& s = sequence(3);
    runtime->step();
    // Writes the field behind the property, so nothing is notified; the following step notices the
    // difference and switches the children.
    s.setRequestedIndexField(2);
    runtime->step();
    EXPECT_EQ(shown(s), "001");
    EXPECT_TRUE(changes.empty());
}

TEST_F(SequenceTest, SavedComponentsAreCheckedByType) {
    ObjectSequence& s = sequence(2);
    EXPECT_EQ(s.GetSavedComponentAt<SpriteRenderer>(1), s.children[1]->getComponent<SpriteRenderer>());
    // The index is limited as for children: 5 of two entries becomes 1.
    EXPECT_EQ(s.GetSavedComponentAt<SpriteRenderer>(5), s.children[1]->getComponent<SpriteRenderer>());
    EXPECT_EQ(console.count(LogType::Warning, "Cannot get saved compoment 5, using 1 instead!"), 1);
    // The current entry holds a sprite renderer, so asking for another type gives null and an
    // error in the log.
    EXPECT_EQ(s.GetCurrentSavedComponent<ParticleSystem>(), nullptr);
    EXPECT_EQ(console.count(LogType::Error, "Type missmatch, returning null"), 1);
}

TEST_F(SequenceTest, ACopiedSequenceShowsItsOwnChildren) {
    ObjectSequence& original = sequence(3, "tpl");
    runtime->step();
    Object* copy = Object::instantiate(original.object());
    runtime->step();
    auto* s = copy->getComponent<ObjectSequence>();
    s->setCurrentChildIndex(2u);
    // The copy's handles must point at its own children. If they still pointed at the template's,
    // setting index 2 would switch the template to "001".
    EXPECT_EQ(s->children[2].get(), copy->child(2));
    EXPECT_EQ(shown(original), "100") << "the template's children are untouched";
}

TEST_F(SequenceTest, NumberDisplays) {
    struct Case {
        int number;
        bool autoHide;
        std::string shows;
    };
    // Only leading zeros are hidden: 40 keeps its last zero, 305 its middle one, and 0 still shows
    // a single digit.
    for (const Case& c : {Case{7, true, "__7"}, Case{40, true, "_40"}, Case{0, true, "__0"},
                          Case{7, false, "007"}, Case{305, true, "305"}}) {
        SCOPED_TRACE(c.number);
        ObjectSequenceNumberDisplay& d = display(3, c.autoHide);
        d.currentNumber = c.number;
        d.reDraw = true;
        d.setNumber(c.number == 0 ? 1 : 0);  // so the drawing below is not the same number
        d.setNumber(c.number);
        EXPECT_EQ(digits(d), c.shows);
        Object::destroy(&d.object());
        runtime->step();
    }
    ObjectSequenceNumberDisplay& d = display(3);
    d.setNumber(52);
    // Four digits do not fit three places, so the number is refused with a warning instead of
    // being cut; the negative one below is refused too, and 52 stays.
    d.setNumber(1234);
    EXPECT_EQ(console.count(LogType::Warning, "Cannot display 1234. Maximum amount of digits is: 3"), 1);
    d.setNumber(-3);
    EXPECT_EQ(console.count(LogType::Warning, "Cannot display -3. Value must be positive."), 1);
    EXPECT_EQ(digits(d), "_52") << "the old digits stay";
    d.currentNumber = 81;
    runtime->step();
    EXPECT_EQ(digits(d), "_81") << "a number set directly is drawn in the next frame";
}

TEST_F(SequenceTest, MouseEventsCarryTheSequenceOrTheDisplay) {
    ObjectSequence& s = sequence(2);
    auto& seqEvents = s.object().addComponent<KavoUtils::Events::SequenceMouseEvent>();
    ObjectSequence* got = nullptr;
    seqEvents.MouseEvent.add([&](ObjectSequence* t, KavoUtils::Events::MouseEventType) { got = t; });
    seqEvents.dispatchMouse(KavoUtils::Events::MouseEventType::CLICK);
    EXPECT_EQ(got, &s);
    ObjectSequenceNumberDisplay& d = display(2);
    auto& displayEvents = d.object().addComponent<KavoUtils::Events::NumberDisplayMouseEvent>();
    ObjectSequenceNumberDisplay* gotDisplay = nullptr;
    displayEvents.MouseEvent.add(
        [&](ObjectSequenceNumberDisplay* t, KavoUtils::Events::MouseEventType) { gotDisplay = t; });
    displayEvents.dispatchMouse(KavoUtils::Events::MouseEventType::UP);
    EXPECT_EQ(gotDisplay, &d);
}

TEST_F(SequenceTest, CompletionComponents) {
    Object* o = Object::create("helper");
    auto& helper = o->addComponent<KavoUtils::Visual::TweenCallbackHelper>();
    Object* got = nullptr;
    std::string text;
    helper.TweenEventObject.add([&](Object* t) { got = t; });
    helper.TweenEventString.add([&](const std::string& s) { text = s; });
    helper.dispatchWithObject(nullptr);
    EXPECT_EQ(got, o) << "no target: the component's own object";
    helper.dispatchWithString("landed");
    EXPECT_EQ(text, "landed");

    Object* moving = Object::create("moving");
    auto& cleaner = moving->addComponent<KavoUtils::Visual::TweenCleaner>();
    // The handle outlives the object and can be asked whether it still exists, which the raw
    // pointer could not answer after the destruction.
    auto h = moving->handle();
    cleaner.dispatchEvent();
    EXPECT_TRUE(h.valid()) << "not before the end of the frame";
    runtime->step();
    EXPECT_FALSE(h.valid());

    Object* fx = Object::create("fx");
    auto& ps = fx->addComponent<ParticleSystem>();
    // A looping effect would never end. Emission for 0.3 s plus a lifetime of 0.1 s ends by about
    // 0.4 s, so the check at 0.2 s finds the object alive and the one at 0.7 s finds it gone.
    ps.looping = false;
    ps.duration = 0.3f;
    ps.lifetimeMin = ps.lifetimeMax = 0.1f;
    auto& psc = fx->addComponent<KavoUtils::Visual::ParticleSystemCleaner>();
    psc.ResetEvent();  // keeps the self-destruction
    auto fxh = fx->handle();
    runtime->stepSeconds(0.2f);
    EXPECT_TRUE(fxh.valid());
    runtime->stepSeconds(0.5f);
    EXPECT_FALSE(fxh.valid()) << "gone once the effect ended";
}

}  // namespace
