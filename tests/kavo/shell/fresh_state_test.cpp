// A test leaves nothing in process-wide state for the next one: the first case below dirties the
// singletons and static fields the app keeps across scenes, the second (in the same process,
// without a fixture of its own) finds them as a fresh process has them.

#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <string>

#include "engine/input/Input.h"
#include "engine/platform/Application.h"
#include "engine/platform/CrashReport.h"
#include "engine/platform/QualitySettings.h"
#include "engine/render/RenderComponent.h"
#include "kavo/gameutil/GameScenesFixture.h"
#include "kavo/interface/ActionList.h"
#include "kavo/interface/DebugBuildGameEndState.h"
#include "kavo/interface/DificultyLevel.h"
#include "kavo/interface/LastFinishedGame.h"
#include "kavo/product/LanguageProvider.h"
#include "kavo/settings/SettingsFactory.h"
#include "kavo/shell/Navigator.h"
#include "kavo/sound/SoundManager.h"
#include "kavo/video/ChapterNavigation.h"
#include "kavo/video/FullscreenPlayer.h"
#include "kavo/video/MovieConfig.h"

namespace {

using KavoUtils::Interface::DificultyLevel;
using KavoUtils::Interface::LanguageProvider;
using KavoUtils::Interface::LastFinishedGame;
using KavoUtils::Interface::DebugUtils::DebugBuildGameEndState;
using KavoUtils::Interface::InterfacePlayList::ActionList;
using KavoUtils::Interface::Navigation::Navigator;
using KavoUtils::Interface::Video::FullscreenPlayer;
using KavoUtils::Interface::Video::MovieConfig;

class FreshStateDirty : public kavotest::GameScenesTest {};

// A chapter stand-in a test installs for the video player (one that outlives the test, so that
// finding it afterwards is a plain wrong answer rather than a freed object).
struct StandInChapter : KavoUtils::Interface::Video::IChapterNavigation {
    bool hasCurrentChapter() override { return true; }
    bool currentActionIsBlockingGame() override { return true; }
    void ProccessAction(bool) override {}
    void moveBack() override {}
};
StandInChapter g_standIn;

TEST_F(FreshStateDirty, DISABLED_LeavesTheSingletonsDirty) {
    ASSERT_TRUE(navigator().LoadLevel("Interface"));
    ASSERT_EQ(settle(), "Interface");
    EXPECT_FALSE(navigator().previouseScene.empty());
    ASSERT_FALSE(ActionList::chapters().empty());
    ActionList::currentChapterIndex = 0;
    ActionList::playRequestInPlace = [] {};
    ASSERT_NE(KavoUtils::Data::SettingsFactory::Settings(), nullptr);
    ASSERT_NE(KavoUtils::Sound::SoundManager::getInstance(), nullptr);
    LanguageProvider::resetForTests();  // the language is chosen before the first text only
    LanguageProvider::chooseLanguage("en", "");
    ASSERT_EQ(LanguageProvider::currentLanguageCode(), "en");
    DificultyLevel::SelectedDifficulty = 1;
    ASSERT_TRUE(LastFinishedGame::record("cap1game1"));
    DebugBuildGameEndState::lastState = 1;
    FullscreenPlayer::isDebug = false;
    MovieConfig::Create("c1o1g.mp4", "Interface", "cap1game1", true, true, true, true, true,
                        MovieConfig::MovieType::NORMAL, false);
    ASSERT_TRUE(MovieConfig::Exists());
    engine::Application::setRunInBackground(true);
    engine::CrashReport::setMetadata("fresh-state", "dirty");
    engine::QualitySettings::setLevel(0);
    KavoUtils::Interface::Video::ChapterNavigation::set(&g_standIn);
}

TEST(FreshStateCheck, DISABLED_FindsTheSingletonsFresh) {
    EXPECT_TRUE(ActionList::chapters().empty());
    EXPECT_EQ(ActionList::currentChapterIndex, -1);
    EXPECT_FALSE(ActionList::playRequestInPlace);
    EXPECT_EQ(KavoUtils::Data::SettingsFactory::Settings(), nullptr);
    EXPECT_EQ(KavoUtils::Sound::SoundManager::current(), nullptr);
    EXPECT_EQ(LanguageProvider::currentLanguageCode(), "ro");
    EXPECT_EQ(DificultyLevel::SelectedDifficulty, 0);
    EXPECT_FALSE(LastFinishedGame::recorded);
    EXPECT_EQ(DebugBuildGameEndState::lastState, -1);
    EXPECT_TRUE(FullscreenPlayer::isDebug);
    EXPECT_FALSE(MovieConfig::Exists());
    EXPECT_FALSE(engine::Application::runInBackground());
    EXPECT_TRUE(engine::CrashReport::metadata().empty());
    EXPECT_EQ(engine::QualitySettings::currentLevel(), engine::QualitySettings::defaultLevel);
    EXPECT_EQ(engine::SortingLayers::names(), std::vector<std::string>{"Default"});
    Navigator& navigator = Navigator::getInstance();
    EXPECT_TRUE(navigator.previouseScene.empty());
    EXPECT_EQ(navigator.currentNavParam, nullptr);
    EXPECT_FALSE(navigator.isLoading());
    EXPECT_FALSE(KavoUtils::Interface::Video::ChapterNavigation::get().hasCurrentChapter());
}

// The two cases above, in this order, in one process of this very test program.
TEST(FreshStateTest, WhatOneTestDirtiesTheNextFindsFresh) {
    const std::string cmd = "'/proc/" + std::to_string(getpid()) +
                            "/exe' --gtest_also_run_disabled_tests"
                            " --gtest_filter='FreshStateDirty.*:FreshStateCheck.*' 2>&1";
    std::string output;
    FILE* p = popen(cmd.c_str(), "r");
    ASSERT_NE(p, nullptr);
    std::array<char, 4096> buf;
    std::size_t n;
    while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) output.append(buf.data(), n);
    EXPECT_EQ(pclose(p), 0) << output;
    EXPECT_NE(output.find("[  PASSED  ] 2 tests"), std::string::npos) << output;
}

}  // namespace
