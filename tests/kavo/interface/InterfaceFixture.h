/*
 * Builds the state that an interface test starts from and gives it helpers to open scenes, find
 * objects and use the mouse as a user would. Set-up runs in order: preferences, sorting layers and
 * scenes, a first scene, the product configuration inside it, then the settings, and last the
 * clearing of waiting movie requests. The helpers work on the active scene and step the runtime
 * themselves, so a test normally opens a scene, clicks or holds, and then asks settle() where it
 * ended up.
 */
#pragma once
// Interface tests: the demo product, the settings in a fresh data root, the real main and chapter
// interface scenes, and stand-ins for the video player and one game.

#include <gtest/gtest.h>

#include <string>

#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/platform/PreferenceStore.h"
#include "engine/platform/QualitySettings.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderComponent.h"
#include "kavo/common/SortingLayerNames.h"
#include "kavo/data/SaveDataManager.h"
#include "kavo/data/StandaloneSaveFileIO.h"
#include "kavo/interface/ActionList.h"
#include "kavo/product/LanguageProvider.h"
#include "kavo/product/ProductConfig.h"
#include "kavo/scenes/InterfaceScenes.h"
#include "kavo/settings/SettingsFactory.h"
#include "kavo/shell/Navigator.h"
#include "kavo/sound/SoundManager.h"
#include "kavo/video/MovieConfig.h"
#include "support/Headless.h"

namespace kavotest {

class InterfaceTest : public HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        // Comes after the base set-up so that the preferences are read from this test's own data
        // and not kept from an earlier one.
        engine::PreferenceStore::reload();
        engine::SortingLayers::set(KavoUtils::Common::SortingLayerNames::all());
        for (const char* name : {"Start", "VideoPlayer", "cap1game1", "DifficultySelector"})
            engine::SceneManager::registerScene(name, [](engine::Scene& s) { s.createObject("content"); });
        KavoUtils::Interface::registerInterfaceScenes();
        engine::SceneManager::loadScene("Start");
        runtime->step();
        engine::Object* o = engine::Object::create("PRODUCT_CONFIG");
        // Kept inactive until its file is loaded, so that the component does not start with an
        // empty configuration.
        o->setActive(false);
        std::string error;
        // On failure ASSERT leaves SetUp at once, and the error text from the loader is printed.
        ASSERT_TRUE(o->addComponent<KavoUtils::Interface::ProductConfig>().loadFromFile(
            std::string(KAVO_SOURCE_DIR) + "/assets/product/product.json", error))
            << error;
        o->setActive(true);
        settings = KavoUtils::Interface::Data::SaveDataManager::getInstance();
        KavoUtils::Data::SettingsFactory::SetSettingsReference(settings);
        // The tests begin as a user who has already seen the intro.
        settings->setPlayedIntro(true);
        // Requests outlive a scene, so the queue is emptied until Consume has nothing to give. A
        // leftover would otherwise be taken for the test's own.
        while (KavoUtils::Interface::Video::MovieConfig::Consume()) {
        }
    }
    void TearDown() override {
        // Saves may still be under way, so they have to finish before the base class takes down
        // what they depend on.
        KavoUtils::Data::IO::StandaloneSaveFileIO::waitForPendingWrites();
        HeadlessTest::TearDown();
        engine::PreferenceStore::reload();
    }

    /// Loads a scene and lets it start.
    void open(const std::string& scene) {
        engine::SceneManager::loadScene(scene);
        runtime->stepFrames(3);
        // ASSERT leaves this helper but not the test that called it, which goes on after the
        // failure is recorded.
        ASSERT_EQ(engine::SceneManager::activeSceneName(), scene);
    }
    static engine::Object* find(const std::string& name) { return engine::Object::find(name); }
    template <class T>
    static T* component() {
        return engine::SceneManager::activeScene().findComponent<T>(true);
    }
    /// A mouse click at the middle of a world object, as a user makes it.
    void click(const std::string& name) {
        engine::Object* o = find(name);
        ASSERT_NE(o, nullptr) << name;
        pointAt(o);
        engine::Input::injectMouseButton(0, true);
        runtime->step();
        engine::Input::injectMouseButton(0, false);
        runtime->stepFrames(2);
    }
    /// The pointer held down on a world object for `seconds`, then released, as a grown-up opens
    /// a gated button.
    void hold(const std::string& name, float seconds = 2.2f) {
        engine::Object* o = find(name);
        ASSERT_NE(o, nullptr) << name;
        pointAt(o);
        engine::Input::injectMouseButton(0, true);
        // The time has to be longer than a gated button asks for. A shorter hold, or a click(),
        // serves to show that the gate stays shut.
        runtime->stepSeconds(seconds);
        engine::Input::injectMouseButton(0, false);
        runtime->stepFrames(2);
    }
    void pointAt(engine::Object* o) {
        engine::Vec2 world = o->transform().position().xy();
        // An object's position may lie off the middle of what it draws, for instance at a corner,
        // so the centre of the drawn bounds is preferred and the position is used when nothing is
        // drawn.
        if (auto* r = o->getComponent<engine::RenderComponent>()) world = r->bounds().center();
        engine::Input::injectMousePosition(engine::Camera::main()->worldToScreen(world));
    }
    // Gives a scene change time to finish and returns the scene reached. Unlike open() it expects
    // no particular one, so the test compares the name.
    std::string settle() {
        runtime->stepFrames(4);
        return engine::SceneManager::activeSceneName();
    }

    KavoUtils::Interface::Data::SaveDataManager* settings = nullptr;
};

}  // namespace kavotest
