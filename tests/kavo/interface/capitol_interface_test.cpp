// The chapter buttons, the chapter interface and its elements, and the small interface buttons.

#include "InterfaceFixture.h"
#include "engine/audio/AudioClip.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/platform/Paths.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "kavo/events/MouseEventSystem.h"
#include "kavo/interface/CapButton.h"
#include "kavo/interface/CapButtonResolver.h"
#include "kavo/interface/CapitolInterface.h"
#include "kavo/interface/Element.h"
#include "kavo/interface/InterfaceButton.h"
#include "kavo/interface/MainInterface.h"
#include "kavo/interface/NameSayer.h"
#include "kavo/scenes/PlayerScenes.h"
#include "kavo/sound/AudibleSound.h"
#include "kavo/sound/SoundLayer.h"
#include "kavo/video/AudioPlayer.h"

using namespace KavoUtils::Interface;
using CapitolInterface::CapElementType;
using CapitolInterface::Element;
using InterfacePlayList::ActionList;
using InterfacePlayList::ActionSubType;
using InterfacePlayList::ActionType;
using InterfacePlayList::InterfaceAction;
using KavoUtils::Events::MouseEventType;
using Video::MovieConfig;

namespace {

// Drives the menu and the chapter screen as a user would: a test sets the chapter state, opens a
// scene, injects clicks or pointer positions, then compares the scene name from settle() and the
// request taken from MovieConfig. ActionList::currentChapterIndex and a chapter's currentIndex are
// shared state from which the chapter screen picks its selected element as it starts, so they are
// set before open(). Tests of the parts beneath it, such as Element and CapButtonResolver, build
// loose objects by hand and step the runtime so that the components can run.
class CapitolInterfaceTest : public kavotest::InterfaceTest {
protected:
    CapitolInterface::CapitolInterface* ci() { return component<CapitolInterface::CapitolInterface>(); }
    std::string active() {
        // With nothing selected the pointer is null; an empty name then makes the comparison fail
        // instead of crashing the run.
        Element* e = ci()->ActiveELement();
        return e ? e->object().name() : "";
    }
    // Returns a reference into the shared chapter list, so an index or action changed through it
    // is what the next opened scene sees.
    ActionList& chapter1() { return *ActionList::chapters()[0]; }
    // Finds the first action with this target, or gives -1 when there is none. Callers use the
    // result directly as an index or as an offset from begin(), so the target has to be in the
    // chapter.
    int indexOf(const std::string& target) {
        for (std::size_t i = 0; i < chapter1().actions.size(); ++i)
            if (chapter1().actions[i]->target == target) return static_cast<int>(i);
        return -1;
    }
};

TEST_F(CapitolInterfaceTest, ChapterButtonOpensItsChapterAtTheFirstElement) {
    open("Interface");
    EXPECT_EQ(ActionList::currentChapterIndex, -1) << "no chapter while the menu shows";
    // Leaves an old position behind. If the index were already 0, the check after the click would
    // pass even if the button never reset it.
    chapter1().currentIndex = 4;
    click("cap1");
    EXPECT_EQ(settle(), "Interface_Capitol");
    EXPECT_EQ(ActionList::currentChapterIndex, 0);
    EXPECT_EQ(chapter1().currentIndex, 0) << "opening a chapter starts it over";
    EXPECT_EQ(active(), "lesson1");
    engine::Object* indicator = find("Indicator");
    ASSERT_NE(indicator, nullptr);
    // The marker sits exactly on the selected element, so the two positions are compared without a
    // tolerance.
    EXPECT_EQ(indicator->transform().position(), find("lesson1")->transform().position());
    EXPECT_NE(find("lessonIndicator"), nullptr);
    EXPECT_EQ(find("gameIndicator"), nullptr) << "the lesson marker shows";
    // The game that this build has keeps its element; the others are left out.
    EXPECT_NE(find("game1"), nullptr);
    EXPECT_EQ(find("game2"), nullptr);
}

TEST_F(CapitolInterfaceTest, ComingBackFromAGameSelectsThatGame) {
    ActionList::currentChapterIndex = 0;
    // The chapter keeps the position of the game that was played. Opening the scene directly, not
    // through the chapter button, leaves that position alone, and it leads to game1 rather than
    // lesson1.
    chapter1().currentIndex = indexOf("cap1game1");
    open("Interface_Capitol");
    EXPECT_EQ(active(), "game1");
    EXPECT_NE(find("gameIndicator"), nullptr);
    EXPECT_EQ(find("lessonIndicator"), nullptr);
}

TEST_F(CapitolInterfaceTest, NonVisualActionSelectsTheNextVisualElement) {
    ActionList::currentChapterIndex = 0;
    auto& actions = chapter1().actions;
    // Both songs go in directly before cap1part2, so cap1song takes its old index and cap1part2
    // moves two places on. Two in a row make the screen skip more than one non-visual action
    // before it reaches lesson2.
    actions.insert(
        actions.begin() + indexOf("cap1part2"),
        {std::make_shared<InterfaceAction>(ActionType::MOVIE, "cap1song", ActionSubType::NON_VISUAL),
         std::make_shared<InterfaceAction>(ActionType::MOVIE, "cap1song2", ActionSubType::NON_VISUAL)});
    // Looked up after the insertion, because the action does not exist before it and the indices
    // behind it have shifted.
    chapter1().currentIndex = indexOf("cap1song");
    open("Interface_Capitol");
    EXPECT_EQ(active(), "lesson2");
}

TEST_F(CapitolInterfaceTest, PlayAndDoubleClickStartFromTheElement) {
    ActionList::currentChapterIndex = 0;
    open("Interface_Capitol");
    click("lesson3");
    EXPECT_EQ(active(), "lesson3") << "a click selects";
    EXPECT_EQ(settle(), "Interface_Capitol");
    // The chapter was opened at index 0, so a request for cap1part3 proves that Play starts from
    // the selected element and not from the stored index. The stored index then moves to that
    // action.
    click("playButton");
    EXPECT_EQ(settle(), "VideoPlayer");
    auto request = MovieConfig::Consume();
    ASSERT_TRUE(request);
    EXPECT_EQ(request->targetMovie, "cap1part3.mp4");
    EXPECT_TRUE(request->showControlUI);
    EXPECT_EQ(chapter1().currentIndex, indexOf("cap1part3"));

    open("Interface_Capitol");
    click("game1");
    // The two clicks come 0.2 s apart and count as one double click, so the game starts without
    // playButton.
    runtime->stepSeconds(0.2f);
    click("game1");
    EXPECT_EQ(settle(), "VideoPlayer") << "a double click plays at once";
    request = MovieConfig::Consume();
    ASSERT_TRUE(request);
    // A game element starts at the movie that introduces the game, not at the game scene itself.
    // This movie runs without the controls that the lesson movie had.
    EXPECT_EQ(request->targetMovie, "cap1gameintro1.mp4");
    EXPECT_FALSE(request->showControlUI);
}

TEST_F(CapitolInterfaceTest, EscapeAndBackReturnToTheMenu) {
    ActionList::currentChapterIndex = 0;
    open("Interface_Capitol");
    engine::Input::injectKey(engine::Key::Escape, true);
    // One frame has to run while the key is down for the press to be noticed. The key is released
    // afterwards so that it is not still held when the chapter screen is opened again.
    runtime->step();
    engine::Input::injectKey(engine::Key::Escape, false);
    EXPECT_EQ(settle(), "Interface");
    // No chapter is open while the menu shows, so the chapter is chosen again before the second
    // visit.
    ActionList::currentChapterIndex = 0;
    open("Interface_Capitol");
    click("backButton");
    EXPECT_EQ(settle(), "Interface");
}

TEST_F(CapitolInterfaceTest, BadInputIsReportedAndNothingStarts) {
    ActionList::currentChapterIndex = 0;
    open("Interface_Capitol");
    // An element no action matches.
    engine::Object* stray = engine::Object::create("lesson9", find("capitol1"));
    auto& element = stray->addComponent<Element>();
    element.ElementID = 9;
    // Selecting the element directly gets past the normal click path, so that handlePlay has to
    // deal with an id that no action carries.
    ci()->setActiveELement(&element);
    ci()->handlePlay(nullptr, MouseEventType::CLICK);
    EXPECT_EQ(console.count(engine::LogType::Error, "Could not find action with same definition as element!"),
              1);
    EXPECT_EQ(settle(), "Interface_Capitol");
    // The failed start must not leave a request behind, since a player opened later would find it.
    EXPECT_FALSE(MovieConfig::Exists());

    // Chapter buttons whose names are not "intro" or "cap" and a chapter of the product.
    for (const char* name : {"capX", "cap", "cap9", "cap1b", "chapter1"}) {
        SCOPED_TRACE(name);
        auto& button = engine::Object::create(name)->addComponent<CapitolInterface::CapButton>();
        button.openCap();
        EXPECT_EQ(settle(), "Interface_Capitol");
    }
    EXPECT_EQ(console.count(engine::LogType::Error, "CapButton:"), 5);

    // Started with no chapter open: the first chapter; with one the product lacks: the menu.
    ActionList::currentChapterIndex = -1;
    open("Interface_Capitol");
    EXPECT_EQ(ActionList::currentChapterIndex, 0);
    EXPECT_EQ(active(), "lesson1");
    ActionList::currentChapterIndex = 7;
    // Loaded with loadScene instead of open(), as in the first-run test, because the app is
    // expected to end up in a different scene from the one requested.
    engine::SceneManager::loadScene("Interface_Capitol");
    EXPECT_EQ(settle(), "Interface");
}

TEST_F(CapitolInterfaceTest, IntroButtonRequestsTheIntro) {
    open("Interface");
    click("intro");
    EXPECT_EQ(settle(), "VideoPlayer");
    auto request = MovieConfig::Consume();
    ASSERT_TRUE(request);
    EXPECT_EQ(request->targetMovie, "intro.mp4");
    // Both scene names are the menu and the action list takes no part in navigation, so the intro
    // stands outside the sequence of any chapter.
    EXPECT_EQ(request->targetScene, "Interface");
    EXPECT_EQ(request->prevScene, "Interface");
    EXPECT_FALSE(request->useActionListForNavigation);
}

TEST_F(CapitolInterfaceTest, FirstRunPlaysTheIntroOnce) {
    // The menu hands over to the player while this flag is false, so clearing it reproduces a
    // first run.
    settings->setPlayedIntro(false);
    engine::SceneManager::loadScene("Interface");
    EXPECT_EQ(settle(), "VideoPlayer");
    // The flag is already set when the player opens. It does not wait for the film to end, so
    // leaving the film early does not bring it back.
    EXPECT_TRUE(settings->playedIntro());
    ASSERT_TRUE(MovieConfig::Consume());
    open("Interface");
    EXPECT_EQ(settle(), "Interface") << "the second time the menu stays";
}

TEST_F(CapitolInterfaceTest, AutoPlayStartsTheFirstChapter) {
    open("Interface");
    component<MainInterface>()->doAutoPlay(nullptr, MouseEventType::CLICK);
    // Checked before settle(), so the chapter has to be set inside the call itself and not on
    // arrival in the next scene.
    EXPECT_EQ(ActionList::currentChapterIndex, 0);
    EXPECT_EQ(settle(), "VideoPlayer");
    EXPECT_EQ(MovieConfig::Consume()->targetMovie, "cap1intro1.mp4");
}

TEST_F(CapitolInterfaceTest, MagazineButtonWithoutTheMagazineDoesNothing) {
    open("Interface");
    click("Revista");
    EXPECT_EQ(settle(), "Interface");
    EXPECT_TRUE(console.contains("there is no scene \"Revista\""));
    // The same button works as soon as a scene of that name is registered; a single object is
    // enough to stand for its contents.
    engine::SceneManager::registerScene("Revista", [](engine::Scene& s) { s.createObject("pages"); });
    open("Interface");
    click("Revista");
    EXPECT_EQ(settle(), "Revista");
}

TEST_F(CapitolInterfaceTest, HoverSpeaksTheNameAndLeavingStopsIt) {
    open("Interface");
    auto voice = KavoUtils::Sound::SoundManager::getInstance()->getLayerByName("VOICE");
    ASSERT_TRUE(voice);
    ASSERT_TRUE(voice->hasSound("cap1")) << "the clips made at build time are registered";
    pointAt(find("cap2"));
    runtime->stepFrames(3);
    auto playing = KavoUtils::Sound::SoundManager::getInstance()->getAudibleSoundByName("cap2");
    // Three frames of hovering must start the name once, not once per frame. The returned sound is
    // kept, so the later check looks at the very one that was started.
    ASSERT_EQ(playing.size(), 1u);
    EXPECT_TRUE(playing[0]->isPlaying());
    engine::Input::injectMousePosition({5, 5});
    runtime->stepFrames(3);
    EXPECT_FALSE(playing[0]->isPlaying());
    // An object without a clip says nothing and reports nothing.
    engine::Object* nobody = engine::Object::create("Nobody");
    nobody->addComponent<engine::BoxCollider2D>();
    auto& sayer = nobody->addComponent<NameSayer>();
    // Gives the new component a frame to start before sayName() is called directly.
    runtime->step();
    sayer.sayName();
    EXPECT_FALSE(sayer.playingSound);
    EXPECT_EQ(console.count(engine::LogType::Warning, "Nobody"), 0);
}

TEST_F(CapitolInterfaceTest, ElementResolvesItsNameOnItsFirstFrame) {
    struct Case {
        std::string name;
        CapElementType type;
        int id;
        bool box, circle;
    };
    // The name decides type, id and collider. Joc2 is a game with a circle, lesson10 a lesson with
    // a box whose id is 0, the last digit and not 10, and PartGame3 gets both colliders but ends
    // as a game. The name button matches nothing and keeps the values it had.
    for (const Case& c : {Case{"Joc2", CapElementType::GAME, 2, false, true},
                          Case{"lesson10", CapElementType::LESSON, 0, true, false},
                          Case{"PartGame3", CapElementType::GAME, 3, true, true},
                          Case{"button", CapElementType::LESSON, 7, false, false}}) {
        SCOPED_TRACE(c.name);
        engine::Object* o = engine::Object::create(c.name);
        auto& e = o->addComponent<Element>();
        // A value set beforehand shows whether an id was written: it is replaced for the first
        // three names and stays 7 for button.
        e.ElementID = 7;
        e.tryToResolve = true;
        runtime->stepFrames(2);
        EXPECT_EQ(e.type, c.type);
        EXPECT_EQ(e.ElementID, c.id);
        EXPECT_EQ(o->getComponent<engine::BoxCollider2D>() != nullptr, c.box);
        EXPECT_EQ(o->getComponent<engine::CircleCollider2D>() != nullptr, c.circle);
        // The flag is cleared for a name that matched nothing too, so resolving is not tried again
        // on every frame.
        EXPECT_FALSE(e.tryToResolve);
    }
}

TEST_F(CapitolInterfaceTest, ResolverNumbersChildrenAsLessonsAndGames) {
    engine::Object* parent = engine::Object::create("chapter");
    // The parent stays inactive until its children and the resolver are in place, so the resolver
    // starts with the complete set.
    parent->setActive(false);
    for (const char* name : {"3", "1", "x", "10", "2"}) engine::Object::create(name, parent);
    parent->addComponent<InterfacePlayList::CapButtonResolver>();
    parent->setActive(true);
    runtime->step();
    EXPECT_EQ(parent->getComponent<InterfacePlayList::CapButtonResolver>(), nullptr) << "it removes itself";
    struct Case {
        const char* name;
        CapElementType type;
        int id;
    };
    // The id counts within each kind in numeric order: 1 and 3 become lessons 1 and 2, while 2 and
    // 10 become games 1 and 2. It is not half of the name, which would give 5 for 10. Sorted as
    // text, 10 would come before 2 and wrongly become game 1.
    for (const Case& c : {Case{"1", CapElementType::LESSON, 1}, Case{"2", CapElementType::GAME, 1},
                          Case{"3", CapElementType::LESSON, 2}, Case{"10", CapElementType::GAME, 2}}) {
        SCOPED_TRACE(c.name);
        auto* e = parent->findChild(c.name)->getComponent<Element>();
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->type, c.type);
        EXPECT_EQ(e->ElementID, c.id);
        EXPECT_NE(parent->findChild(c.name)->getComponent<engine::Collider2D>(), nullptr);
    }
    // A child whose name is not a number gets no element and uses up no id.
    EXPECT_EQ(parent->findChild("x")->getComponent<Element>(), nullptr);
}

TEST_F(CapitolInterfaceTest, InterfaceButtonRejectsUnknownEvents) {
    auto& button = engine::Object::create("b")->addComponent<InterfaceButton>();
    EXPECT_NO_THROW(button.handleMouse(nullptr, MouseEventType::EXIT));
    // The cast forces a value past the enum's type check. It must raise an exception, whereas EXIT
    // is accepted.
    EXPECT_THROW(button.handleMouse(nullptr, static_cast<MouseEventType>(42)), std::out_of_range);
}

}  // namespace

namespace {

TEST_F(CapitolInterfaceTest, EveryPointerTargetIsAtLeastAFingerWide) {
    for (const char* scene : {"Interface", "Interface_Capitol"}) {
        SCOPED_TRACE(scene);
        // Set on every pass, because the menu comes first and runs with no chapter open, while the
        // chapter screen needs one.
        ActionList::currentChapterIndex = 0;
        open(scene);
        int targets = 0;
        for (auto* events :
             engine::SceneManager::activeScene().findComponents<KavoUtils::Events::MouseEventSystem>()) {
            auto* collider = events->object().getComponent<engine::Collider2D>();
            ASSERT_NE(collider, nullptr) << events->object().name();
            const engine::Rect r = collider->bounds();
            // 96 px of the 1920 x 1080 reference view are 0.96 world units.
            EXPECT_GE(std::min(r.w, r.h), 0.96f) << events->object().name();
            ++targets;
        }
        // Passing true takes in controls on hidden panels too. These sizes are in pixels of the
        // reference view, so the limit is 96 here and not 0.96.
        for (auto* control : engine::SceneManager::activeScene().findComponents<engine::Selectable>(true)) {
            auto* rect = control->object().getComponent<engine::RectTransform>();
            ASSERT_NE(rect, nullptr);
            EXPECT_GE(std::min(rect->sizeDelta.x, rect->sizeDelta.y), 96.f) << control->object().name();
            ++targets;
        }
        // Without a minimum count, a scene in which the searches found nothing would pass.
        EXPECT_GT(targets, 8);
    }
}

}  // namespace

namespace {

TEST_F(CapitolInterfaceTest, SongButtonPlaysTheChaptersSongAndComesBack) {
    registerPlayerScenes();  // the real audio player
    // Chapter indices start at 0 and songs at 1, so these two passes expect cap1 and cap3. Two
    // different chapters show that the song follows the open chapter.
    for (const int chapter : {0, 2}) {
        SCOPED_TRACE(chapter + 1);
        ActionList::currentChapterIndex = chapter;
        open("Interface_Capitol");
        engine::Object* song = find("songButton");
        ASSERT_TRUE(song && song->activeInHierarchy());
        // A finger's press says the button's name, and the name goes on into the player.
        pointAt(song);
        engine::Input::injectMouseButton(0, true);
        runtime->step();
        // Read between press and release, since the name is spoken on the press and the scene
        // changes on the release. The local keeps hold of the sound for the check after the
        // button's scene has gone.
        auto name = song->getComponent<NameSayer>()->playingSound;
        ASSERT_NE(name, nullptr) << "the song button's name is said";
        EXPECT_FALSE(KavoUtils::Sound::SoundManager::getInstance()->getAudibleSoundByName("click").empty())
            << "the press clicks";
        engine::Input::injectMouseButton(0, false);
        ASSERT_EQ(settle(), "AudioPlayer");
        EXPECT_TRUE(name->isPlaying());
        auto* player = component<AudioPlayer>();
        ASSERT_NE(player, nullptr);
        EXPECT_EQ(AudioPlayer::globalIndex, chapter + 1);
        ASSERT_NE(player->rAudio, nullptr);
        EXPECT_EQ(player->rAudio->name(), "cap" + std::to_string(chapter + 1));
        EXPECT_GT(player->rAudio->length(), 1.f) << "the chapter's own song, not a silent stand-in";
        ASSERT_TRUE(player->sound && player->sound->isPlaying());
        click(player->backBtn->name());
        ASSERT_EQ(settle(), "Interface_Capitol");
        EXPECT_EQ(ActionList::currentChapterIndex, chapter) << "back on the same chapter";
    }
}

TEST_F(CapitolInterfaceTest, AChapterWithoutASongShowsNoSongButton) {
    // The contents path is global, so the old value is kept and put back at the end. The checks in
    // between use EXPECT, because a failed ASSERT would return before the path is restored.
    const std::string contents = engine::Paths::contentsPath();
    engine::Paths::setContentsPath(dataRoot.str());  // a package without songs
    ActionList::currentChapterIndex = 1;
    // Index 1 is reported as chapter 2. The second visit proves that the message is not repeated
    // each time the scene opens.
    for (int visit = 0; visit < 2; ++visit) {
        open("Interface_Capitol");
        engine::Object* song = find("songButton");
        EXPECT_TRUE(song == nullptr || !song->activeInHierarchy());
    }
    EXPECT_EQ(console.count(engine::LogType::Log, "chapter 2 has no song"), 1) << "logged once";
    EXPECT_EQ(console.count(engine::LogType::Error, "Songs/"), 0) << "no song is looked for by loading it";
    engine::Paths::setContentsPath(contents);
}

}  // namespace
