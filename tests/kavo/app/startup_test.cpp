// The start-up sequence of the first scene, in a fresh data root.

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/platform/Paths.h"
#include "engine/platform/QualitySettings.h"
#include "kavo/app/ShellScenes.h"
#include "kavo/data/SaveDataManager.h"
#include "kavo/net/ConnectivityChecker.h"
#include "kavo/product/ProductConfig.h"
#include "kavo/settings/SettingsFactory.h"
#include "kavo/shell/Navigator.h"
#include "kavo/sound/SoundLayer.h"
#include "kavo/sound/SoundManager.h"
#include "support/Headless.h"

using namespace engine;
using KavoUtils::Interface::Data::SaveDataManager;

namespace {

// Helpers for start-up tests: start() enters the first scene, and previousRun() leaves saved
// settings behind for it, so a test that needs both calls previousRun() first.
class StartupTest : public kavotest::HeadlessTest {
protected:
    void start() {
        // The scenes are registered before the load because the next line asks for one by name.
        KavoUtils::Interface::registerShellScenes(Paths::assetsPath() + "/product/product.json");
        SceneManager::loadScene("Init");
        runtime->step();
    }
    /// Settings as a previous run left them: written, then read back by a fresh store.
    void previousRun(const std::function<void(SaveDataManager&)>& change) {
        // The product configuration names the settings file.
        Object* o = Object::create("CONFIG_DEBUG");
        // The object stays inactive while the component is added and its file is read, and is
        // switched on once the values are in place.
        o->setActive(false);
        std::string error;
        // A failed ASSERT returns from this helper alone; the test that called it carries on.
        ASSERT_TRUE(o->addComponent<KavoUtils::Interface::ProductConfig>().loadFromFile(
            Paths::assetsPath() + "/product/product.json", error));
        o->setActive(true);
        change(*SaveDataManager::getInstance());
        Object::destroy(o);
        runtime->step();
        // The manager and the store are both dropped, so that start() has to build them again from
        // what was written instead of finding the changed values in memory.
        SaveDataManager::destroyInstance();
        KavoUtils::Data::SettingsFactory::reset();
    }
    // Counts messages, not occurrences: one message with the text in it twice adds one.
    int messagesContaining(const std::string& text) const {
        int n = 0;
        for (const auto& m : console.messages())
            if (m.text.find(text) != std::string::npos) ++n;
        return n;
    }
};

TEST_F(StartupTest, RunsInOrderToTheLogoAndTheMenu) {
    start();
    // The logo plays in real time: wait on the wall clock, not on a count of frames.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(15);
    // The loop ends at the menu scene or at the deadline, and the check after it tells the two
    // apart.
    while (SceneManager::activeSceneName() != "Interface" && std::chrono::steady_clock::now() < deadline) {
        runtime->step();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_EQ(SceneManager::activeSceneName(), "Interface");
    // Each step's first report comes after the previous step's.
    const auto messages = console.messages();
    // Gives -1 for a text that was not logged. As `previous` starts at -1 and the comparison is
    // strict, a missing first step fails too.
    auto firstIndex = [&](const std::string& text) {
        for (std::size_t i = 0; i < messages.size(); ++i)
            if (messages[i].text.find(text) != std::string::npos) return static_cast<long>(i);
        return -1L;
    };
    long previous = -1;
    for (const char* step : {"VERSION:", "Online services ready: false", "loading screen template set",
                             "Client has right version.", "Loading:VideoPlayer"}) {
        const long at = firstIndex(step);
        EXPECT_GT(at, previous) << step;
        previous = at;
    }
    EXPECT_NE(KavoUtils::Data::SettingsFactory::Settings(), nullptr) << "the settings store is installed";
}

TEST_F(StartupTest, OfflineVideoStorageStartsNoConnectivityCheck) {
    struct Case {
        bool offline;
        bool checkStarted;
    };
    for (const Case c : {Case{true, false}, Case{false, true}}) {
        SCOPED_TRACE(c.offline);
        previousRun([&](SaveDataManager& s) { s.setOfflineVideoStorage(c.offline); });
        // Both cases run in one process, so the checker is reset and the console emptied;
        // otherwise messages from the first case or from previousRun() would be counted in the
        // second.
        KavoUtils::Data::Connectivity::ConnectivityChecker::ResetForTesting();
        console.clear();
        start();
        runtime->stepFrames(3);
        EXPECT_EQ(messagesContaining("ConnectivityChecker") > 0, c.checkStarted) << [&] {
            std::string all;
            for (const auto& m : console.messages()) all += m.text + "\n";
            return all;
        }();
    }
}

TEST_F(StartupTest, SavedQualityIsAppliedWhenItDiffers) {
    // Picks a level that is sure to differ from the current one: 0 gives 1, and anything else
    // gives 0.
    const int other = QualitySettings::currentLevel() == 0 ? 1 : 0;
    previousRun([&](SaveDataManager& s) { s.setQualityLevel(other); });
    int changes = 0;
    // The listener is added after previousRun(), so the count covers the changes made from start()
    // onwards.
    QualitySettings::levelChanged().add([&](int) { ++changes; });
    start();
    runtime->stepFrames(3);
    EXPECT_EQ(QualitySettings::currentLevel(), other);
    EXPECT_EQ(changes, 1);
}

TEST_F(StartupTest, SavedVolumesReachTheLayersBeforeTheFirstSound) {
    // Three different volumes, so that two layers mixed up with each other would show.
    previousRun([](SaveDataManager& s) {
        s.setBackgroundVolume(0.2f);
        s.setSfxVolume(0.4f);
        s.setVoiceVolume(0.6f);
    });
    KavoUtils::Sound::SoundManager::reset();
    start();
    runtime->stepFrames(3);
    auto manager = KavoUtils::Sound::SoundManager::getInstance();
    EXPECT_FLOAT_EQ(manager->getLayerByName("BACKGROUND")->Volume(), 0.2f);
    EXPECT_FLOAT_EQ(manager->getLayerByName("SFX")->Volume(), 0.4f);
    EXPECT_FLOAT_EQ(manager->getLayerByName("VOICE")->Volume(), 0.6f) << [&] {
        std::string all;
        for (const auto& m : console.messages()) all += m.text + "\n";
        return all;
    }();
}

}  // namespace
