#pragma once
// Save-file tests: a headless runtime in a fresh data root with the demo product loaded.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/core/Object.h"
#include "engine/platform/Paths.h"
#include "engine/platform/PreferenceStore.h"
#include "engine/platform/QualitySettings.h"
#include "engine/platform/Screen.h"
#include "kavo/data/SaveDataManager.h"
#include "kavo/data/StandaloneSaveFileIO.h"
#include "kavo/data/StorageNotice.h"
#include "kavo/product/ProductConfig.h"
#include "kavo/settings/SettingsFactory.h"
#include "kavo/sound/SoundManager.h"
#include "support/Headless.h"

namespace kavotest {

class DataTest : public HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        engine::PreferenceStore::reload();
        auto* holder = engine::Object::create("PRODUCT_CONFIG");
        config = &holder->addComponent<KavoUtils::Interface::ProductConfig>();
        std::string error;
        ASSERT_TRUE(
            config->loadFromFile(std::string(KAVO_SOURCE_DIR) + "/assets/product/product.json", error))
            << error;
        console.clear();  // the component's own start-up report
    }
    void TearDown() override {
        KavoUtils::Data::IO::StandaloneSaveFileIO::waitForPendingWrites();
        HeadlessTest::TearDown();
        engine::PreferenceStore::reload();
    }

    /// Waits for the background writes and delivers their completions.
    void settle() {
        KavoUtils::Data::IO::StandaloneSaveFileIO::waitForPendingWrites();
        runtime->stepFrames(2);
    }
    std::string key() const { return config->key("SAVE_FILE_KEY"); }
    /// The documents-folder file of save file `name`.
    std::filesystem::path savPath(const std::string& name) const {
        return std::filesystem::path(engine::Paths::documentsPath()) / config->SAVEFILE_FOLDER_NAME /
               (name + ".sav");
    }
    std::filesystem::path settingsPath() const { return savPath(config->SETTINGS_FILE_NAME); }

    KavoUtils::Interface::ProductConfig* config = nullptr;
};

std::string readText(const std::filesystem::path& path);
void writeText(const std::filesystem::path& path, const std::string& text);
std::string hex(const std::string& bytes);

/// Runs `openssl enc` on `input` with the DES key (as key and IV); `decrypt` chooses the
/// direction. Returns its output; fails the test when the tool fails.
std::string opensslDes(const std::string& key, const std::string& input, bool decrypt);

}  // namespace kavotest
