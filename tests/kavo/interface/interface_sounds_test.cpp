// The interfaces' sounds: their music on the background layer, a click on every press, and a name
// said by a press that is heard to its end on the next screen.

#include "InterfaceFixture.h"
#include "engine/ui/Button.h"
#include "kavo/interface/InterfaceSounds.h"
#include "kavo/interface/NameSayer.h"
#include "kavo/product/LanguageProvider.h"
#include "kavo/scenes/MagazineScenes.h"
#include "kavo/sound/AudibleSound.h"
#include "kavo/sound/SoundLayer.h"
#include "kavo/sound/SoundManager.h"

using namespace KavoUtils::Interface;
using KavoUtils::Sound::SoundManager;

namespace {

class InterfaceSoundsTest : public kavotest::InterfaceTest {
protected:
    void SetUp() override {
        InterfaceTest::SetUp();
        // Every test here runs in the same language, so the names spoken do not depend on what an
        // earlier test chose.
        LanguageProvider::chooseLanguage("ro", "");
    }
    // Counts the sounds of this name that are playing at the moment. A sound that is still listed
    // but has stopped adds 0.
    static int playing(const std::string& name) {
        int n = 0;
        for (const auto& s : SoundManager::getInstance()->getAudibleSoundByName(name)) n += s->isPlaying();
        return n;
    }
};

TEST_F(InterfaceSoundsTest, MusicLoopsUnderTheBackgroundVolumeAndEveryPressClicks) {
    for (const char* screen : {"Interface", "Interface_Capitol"}) {
        SCOPED_TRACE(screen);
        open(screen);
        auto* sounds = component<InterfaceSounds>();
        ASSERT_NE(sounds, nullptr);
        auto music = sounds->playingMusic();
        ASSERT_NE(music, nullptr);
        EXPECT_TRUE(music->isPlaying());
        EXPECT_TRUE(music->loop());
        EXPECT_GT(music->Length(), 5.f) << "the made tune, not a silent stand-in";
        const auto background =
            SoundManager::getInstance()->getAudibleSoundsByLayer(SoundManager::BACKGROUND);
        // On the second pass this also shows that the first screen's music has left the layer and
        // does not play under the new one.
        EXPECT_EQ(background.size(), 1u);
    }
    const float volume = settings->backgroundVolume();
    SoundManager::getInstance()->getLayerByName(SoundManager::BACKGROUND)->setVolume(volume * 0.5f);
    // The layer is turned down while the music is already playing, and the tune has to follow. A
    // stored volume of 0.4, for instance, must be heard as 0.2.
    EXPECT_NEAR(component<InterfaceSounds>()->playingMusic()->ActualVolume(), volume * 0.5f, 1e-3);

    open("Interface");
    pointAt(find("cuprinsButton"));
    engine::Input::injectMouseButton(0, true);
    // Only the press has happened by now, so the click must sound on the way down and not on the
    // release.
    runtime->step();
    EXPECT_EQ(playing("click"), 1) << "the sprite button's press";
    engine::Input::injectMouseButton(0, false);
    runtime->stepSeconds(0.5f);
    // The first click has to be over here, or the count of 1 below could be its remainder and say
    // nothing about the panel's button.
    EXPECT_EQ(playing("click"), 0);
    ASSERT_TRUE(find("CuprinsCloseButton"));
    find("CuprinsCloseButton")->getComponent<engine::Button>()->click();
    EXPECT_EQ(playing("click"), 1) << "the panel's UI button";
}

TEST_F(InterfaceSoundsTest, APressedNameIsHeardToItsEndOnTheNextScreen) {
    open("Interface");
    pointAt(find("cap1"));
    engine::Input::injectMouseButton(0, true);
    runtime->step();
    // The sound is fetched while cap1 still exists. After the scene changes there is no NameSayer
    // left to ask.
    auto name = find("cap1")->getComponent<NameSayer>()->playingSound;
    ASSERT_NE(name, nullptr);
    engine::Input::injectMouseButton(0, false);
    ASSERT_EQ(settle(), "Interface_Capitol");
    EXPECT_TRUE(name->isPlaying()) << "the chapter's name goes on after the menu is gone";
}

}  // namespace

namespace {

TEST_F(InterfaceSoundsTest, AFingerThatSelectsAnItemHearsItsName) {
    registerMagazineScenes();
    struct Case {
        const char* scene;
        const char* item;
        const char* clip;
    };
    for (const Case& c : {Case{"Interface", "cap2", "cap2"}, Case{"Interface_Capitol", "lesson1", "lesson1"},
                          Case{"Interface_Capitol", "songButton", "songButton"},
                          Case{"Revista", "NextButton", "magazineNextButton"}}) {
        SCOPED_TRACE(std::string(c.scene) + " " + c.item);
        // The chapter index is static and outlives a scene, so it is set again before each screen
        // opens.
        KavoUtils::Interface::InterfacePlayList::ActionList::currentChapterIndex = 0;
        open(c.scene);
        engine::Object* item = find(c.item);
        ASSERT_NE(item, nullptr);
        // The mouse is elsewhere: only the touch can say the name.
        engine::Input::injectMousePosition({1, 1});
        runtime->stepFrames(2);
        engine::Vec2 world = item->transform().position().xy();
        // An item that is drawn is touched in the middle of its picture, since its position need
        // not lie there. An item without a renderer is touched at its position.
        if (auto* r = item->getComponent<engine::RenderComponent>()) world = r->bounds().center();
        const engine::Vec2 pixel = engine::Camera::main()->worldToScreen(world);
        engine::Input::injectTouch(0, engine::TouchPhase::Began, pixel);
        runtime->step();
        auto name = item->getComponent<NameSayer>()->playingSound;
        ASSERT_NE(name, nullptr) << "the touch says the name";
        EXPECT_TRUE(name->isPlaying());
        // Exactly one: the touch must start the name, and must not start it twice.
        EXPECT_EQ(playing(c.clip), 1);
        // Two of the cases open the same screen one after the other, so the name is silenced and
        // the finger lifted before the next case starts.
        name->Stop();
        engine::Input::injectTouch(0, engine::TouchPhase::Ended, pixel);
        runtime->stepFrames(2);
    }
}

}  // namespace
