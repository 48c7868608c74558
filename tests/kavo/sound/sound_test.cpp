#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "kavo/sound/AudibleSound.h"
#include "kavo/sound/SoundClip.h"
#include "kavo/sound/SoundLayer.h"
#include "kavo/sound/SoundManager.h"
#include "kavo/sound/SoundManagerEventProccessor.h"
#include "kavo/sound/SoundPlaylist.h"
#include "support/Headless.h"

using namespace KavoUtils::Sound;

namespace {

// A constant-level clip: the rendered amplitude is exactly level x gain.
std::shared_ptr<engine::AudioClip> toneClip(const std::string& name, float seconds, float level = 0.5f) {
    const int rate = 48000;
    std::vector<float> samples(static_cast<std::size_t>(seconds * rate), level);
    return engine::AudioClip::fromSamples(name, std::move(samples), 1, rate);
}

class SoundTest : public kavotest::HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        SoundManager::reset();
        SoundManager::OnSoundManagerCreated.clear();
    }
    void TearDown() override {
        SoundManager::reset();
        SoundManager::OnSoundManagerCreated.clear();
        HeadlessTest::TearDown();
    }
};

TEST_F(SoundTest, NewManagerHasThreeLayersInOrderAtFullVolume) {
    auto manager = SoundManager::getInstance();
    auto layers = manager->getLayers();
    ASSERT_EQ(layers.size(), 3u);
    EXPECT_EQ(layers[0]->Name(), "BACKGROUND");
    EXPECT_EQ(layers[1]->Name(), "VOICE");
    EXPECT_EQ(layers[2]->Name(), "SFX");
    for (const auto& layer : layers) {
        EXPECT_FLOAT_EQ(layer->Volume(), 1.f);
        EXPECT_TRUE(layer->isActive());
    }
    EXPECT_EQ(manager->defaultLayer, layers[2]);
    EXPECT_EQ(manager->MaxAudioSourceThershold, 200);
    ASSERT_NE(manager->defaultPlayerObject(), nullptr);
    EXPECT_EQ(manager->defaultPlayerObject()->name(), "DEFAULT_SOUND_PLAYER");
    EXPECT_EQ(manager->getLayerByName("BACKGROUND"), layers[0]);
    EXPECT_EQ(manager->getLayerByName("background"), nullptr);
    EXPECT_EQ(SoundManager::getInstance(), manager);
}

TEST_F(SoundTest, DuplicateLayerNameIsRefused) {
    auto manager = SoundManager::getInstance();
    try {
        manager->addLayer("SFX");
        FAIL() << "no error";
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "Layer names should be unique, layer with name SFX already exists.");
    }
    EXPECT_EQ(manager->getLayers().size(), 3u);
    auto extra = manager->addLayer("EXTRA");
    EXPECT_EQ(manager->getLayers().back(), extra);
    EXPECT_THROW(manager->addSound(toneClip("x", 0.1f), "NOPE"), std::invalid_argument);
}

TEST_F(SoundTest, LayerVolumeIsClampedAndAlwaysNotified) {
    auto layer = SoundManager::getInstance()->getLayerByName("BACKGROUND");
    std::vector<float> notified;
    layer->VolumeChangedEvent.add([&](float v) { notified.push_back(v); });
    struct Case {
        float set, stored;
    };
    for (Case c : {Case{1.5f, 1.f}, Case{-0.2f, 0.f}, Case{0.4f, 0.4f}, Case{0.4f, 0.4f}}) {
        layer->setVolume(c.set);
        EXPECT_FLOAT_EQ(layer->Volume(), c.stored) << c.set;
    }
    EXPECT_EQ(notified, (std::vector<float>{1.f, 0.f, 0.4f, 0.4f}));
}

TEST_F(SoundTest, ClipBelongsToExactlyOneLayer) {
    auto manager = SoundManager::getInstance();
    auto sfx = manager->getLayerByName("SFX");
    auto voice = manager->getLayerByName("VOICE");
    auto clip = manager->addSound(toneClip("hello", 0.1f));
    EXPECT_EQ(clip->ParentLayer(), sfx);
    EXPECT_TRUE(sfx->hasSound(clip));
    EXPECT_TRUE(sfx->hasSound("hello"));
    EXPECT_EQ(sfx->getSoundByName("hello"), clip);
    clip->setParentLayer(voice);
    EXPECT_FALSE(sfx->hasSound(clip));
    EXPECT_TRUE(voice->hasSound(clip));
    voice->addSound(clip);  // already its parent: listed once more only by the explicit add
    EXPECT_EQ(clip->ParentLayer(), voice);
    clip->setRelativeVolume(3.f);
    EXPECT_FLOAT_EQ(clip->RelativeVolume(), 1.f);
    clip->setRelativeVolume(-1.f);
    EXPECT_FLOAT_EQ(clip->RelativeVolume(), 0.f);

    auto list = manager->addSounds({toneClip("a", 0.1f), toneClip("b", 0.1f)}, "BACKGROUND");
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[1]->ParentLayer()->Name(), "BACKGROUND");
    EXPECT_TRUE(manager->addSounds({}).empty());
}

}  // namespace
