#pragma once
// The application's real scenes (registered as the app registers them) over the demo product or
// a copy of it, the settings in a fresh data root, and the Navigator with the real loading screen.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/platform/PreferenceStore.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderComponent.h"
#include "engine/ui/UI.h"
#include "kavo/app/ShellScenes.h"
#include "kavo/data/SaveDataManager.h"
#include "kavo/data/StandaloneSaveFileIO.h"
#include "kavo/interface/ActionList.h"
#include "kavo/interface/DebugBuildGameEndState.h"
#include "kavo/interface/DebugBuildStateIndicator.h"
#include "kavo/interface/DebugSceneList.h"
#include "kavo/interface/LastFinishedGame.h"
#include "kavo/product/LanguageProvider.h"
#include "kavo/product/ProductConfig.h"
#include "kavo/settings/SettingsFactory.h"
#include "kavo/shell/LoadingScreen.h"
#include "kavo/shell/Navigator.h"
#include "kavo/sound/SoundManager.h"
#include "kavo/video/MovieConfig.h"
#include "support/Headless.h"

namespace kavotest {

class GameScenesTest : public HeadlessTest {
protected:
    /// The product file the scenes and chapters come from.
    virtual std::string productFile() {
        return std::string(KAVO_SOURCE_DIR) + "/assets/product/product.json";
    }

    void SetUp() override {
        HeadlessTest::SetUp();
        engine::PreferenceStore::reload();
        KavoUtils::Interface::registerShellScenes(productFile());
        engine::SceneManager::registerScene("Start", [](engine::Scene& s) { s.createObject("content"); });
        engine::SceneManager::loadScene("Start");
        runtime->step();
        engine::Object* o = engine::Object::create("PRODUCT_CONFIG");
        o->setActive(false);
        std::string error;
        ASSERT_TRUE(o->addComponent<KavoUtils::Interface::ProductConfig>().loadFromFile(productFile(), error))
            << error;
        o->setActive(true);
        KavoUtils::Data::SettingsFactory::SetSettingsReference(settings());
        settings()->setPlayedIntro(true);
        KavoUtils::Interface::Navigation::Navigator::getInstance()
            .setLoadingScreenTemplate<KavoUtils::Interface::LoadingScreen>(
                KavoUtils::Interface::LoadingScreen::createTemplate());
    }
    void TearDown() override {
        KavoUtils::Data::IO::StandaloneSaveFileIO::waitForPendingWrites();
        HeadlessTest::TearDown();
        engine::PreferenceStore::reload();
    }
    static KavoUtils::Interface::Data::SaveDataManager* settings() {
        return KavoUtils::Interface::Data::SaveDataManager::getInstance();
    }
    static KavoUtils::Interface::Navigation::Navigator& navigator() {
        return KavoUtils::Interface::Navigation::Navigator::getInstance();
    }
    static const std::string& scene() { return engine::SceneManager::activeSceneName(); }

    /// Steps until the Navigator is idle (at most ten game seconds); returns the active scene.
    std::string settle() {
        runtime->stepFrames(2);
        for (int i = 0; i < 600 && navigator().isLoading(); ++i) runtime->step();
        runtime->stepFrames(2);
        return scene();
    }
    /// A mouse click on an object, as a user makes it: a UI element at its rectangle's centre,
    /// a world object at its renderer's.
    void click(const std::string& name) {
        engine::Object* o = engine::Object::find(name);
        ASSERT_NE(o, nullptr) << name;
        engine::Vec2 pixels;
        if (!engine::UI::screenPointOf(*o, pixels)) {
            engine::Vec2 world = o->transform().position().xy();
            if (auto* r = o->getComponent<engine::RenderComponent>()) world = r->bounds().center();
            pixels = engine::Camera::main()->worldToScreen(world);
        }
        engine::Input::injectMousePosition(pixels);
        engine::Input::injectMouseButton(0, true);
        runtime->step();
        engine::Input::injectMouseButton(0, false);
        runtime->stepFrames(2);
    }
    /// A screenshot kept in screenshots/ of the build folder, read back.
    kavotest::Image shoot(const std::string& name) {
        const std::string path = "screenshots/" + name + ".png";
        std::filesystem::create_directories("screenshots");
        runtime->stepFrames(2);
        EXPECT_TRUE(runtime->screenshot(path));
        return kavotest::readPng(path);
    }
    /// The image pixel (top-left origin) showing a world point.
    static void pixelOf(engine::Vec2 world, const kavotest::Image& image, int& x, int& y) {
        const engine::Vec2 p = engine::Camera::main()->worldToScreen(world);
        x = static_cast<int>(p.x);
        y = image.height - 1 - static_cast<int>(p.y);
    }
};

}  // namespace kavotest
