/*
 * Checks the sound library from layer bookkeeping up to what a listener would hear. The first
 * tests look at layers, clips and volume limits through the shared manager, without opening a
 * device themselves. The playback tests add a loopback device, so they can measure rendered
 * samples and step game time separately. A clip has to sit on a layer of the current manager
 * before it can be played; playing it gives a sound object whose completion event follows game
 * time. Because the manager is one shared instance, its reset and re-creation after destroyed
 * objects or scene changes are tested as well.
 */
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
    // The product is truncated to whole samples: 0.1 seconds at 48000 gives 4800 samples. With one
    // channel, that is also the number of frames.
    std::vector<float> samples(static_cast<std::size_t>(seconds * rate), level);
    return engine::AudioClip::fromSamples(name, std::move(samples), 1, rate);
}

class SoundTest : public kavotest::HeadlessTest {};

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
    // Clips added without a layer name land on SFX because of this default; later tests rely on
    // it.
    EXPECT_EQ(manager->defaultLayer, layers[2]);
    EXPECT_EQ(manager->MaxAudioSourceThershold, 200);
    ASSERT_NE(manager->defaultPlayerObject(), nullptr);
    EXPECT_EQ(manager->defaultPlayerObject()->name(), "DEFAULT_SOUND_PLAYER");
    EXPECT_EQ(manager->getLayerByName("BACKGROUND"), layers[0]);
    // The lookup is case-sensitive, and an unknown name gives null instead of an exception.
    EXPECT_EQ(manager->getLayerByName("background"), nullptr);
    EXPECT_EQ(SoundManager::getInstance(), manager);
}

TEST_F(SoundTest, DuplicateLayerNameIsRefused) {
    auto manager = SoundManager::getInstance();
    try {
        manager->addLayer("SFX");
        // Reached when addLayer does not throw. FAIL records the failure and returns from the
        // test, so the handler below is not involved.
        FAIL() << "no error";
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "Layer names should be unique, layer with name SFX already exists.");
    }
    // The refused call must leave the layer list as it was, with no half-added fourth entry.
    EXPECT_EQ(manager->getLayers().size(), 3u);
    auto extra = manager->addLayer("EXTRA");
    EXPECT_EQ(manager->getLayers().back(), extra);
    // Unlike getLayerByName, adding a sound to an unknown layer throws, so a clip cannot silently
    // end up without a layer.
    EXPECT_THROW(manager->addSound(toneClip("x", 0.1f), "NOPE"), std::invalid_argument);
}

TEST_F(SoundTest, LayerVolumeIsClampedAndAlwaysNotified) {
    auto layer = SoundManager::getInstance()->getLayerByName("BACKGROUND");
    std::vector<float> notified;
    layer->VolumeChangedEvent.add([&](float v) { notified.push_back(v); });
    struct Case {
        float set, stored;
    };
    // The range is 0 to 1, so 1.5 is stored as 1 and -0.2 as 0. Setting 0.4 twice shows that an
    // unchanged value still raises the event.
    for (Case c : {Case{1.5f, 1.f}, Case{-0.2f, 0.f}, Case{0.4f, 0.4f}, Case{0.4f, 0.4f}}) {
        layer->setVolume(c.set);
        EXPECT_FLOAT_EQ(layer->Volume(), c.stored) << c.set;
    }
    // Listeners receive the stored value after clamping, not the requested one: the first entry is
    // 1, not 1.5.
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
    // One call has to update both sides: the old layer forgets the clip and the new one lists it.
    clip->setParentLayer(voice);
    EXPECT_FALSE(sfx->hasSound(clip));
    EXPECT_TRUE(voice->hasSound(clip));
    voice->addSound(clip);  // already its parent: listed once more only by the explicit add
    EXPECT_EQ(clip->ParentLayer(), voice);
    // Relative volume is held between 0 and 1 like a layer's volume, so 3 becomes 1 and -1 becomes
    // 0.
    clip->setRelativeVolume(3.f);
    EXPECT_FLOAT_EQ(clip->RelativeVolume(), 1.f);
    clip->setRelativeVolume(-1.f);
    EXPECT_FLOAT_EQ(clip->RelativeVolume(), 0.f);

    auto list = manager->addSounds({toneClip("a", 0.1f), toneClip("b", 0.1f)}, "BACKGROUND");
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[1]->ParentLayer()->Name(), "BACKGROUND");
    // An empty list is valid input and gives an empty result instead of an error.
    EXPECT_TRUE(manager->addSounds({}).empty());
}

// Through the loopback device, so what a listener hears can be measured.
class SoundPlaybackTest : public SoundTest {
protected:
    void SetUp() override {
        SoundTest::SetUp();
        // The device is opened before the manager is fetched. If opening fails, the fatal
        // assertion keeps the test body from running, while TearDown still runs.
        ASSERT_TRUE(engine::AudioDevice::openLoopback(48000, 1));
        manager = SoundManager::getInstance();
    }
    void TearDown() override {
        // The fixture gives up its own reference before the base class cleans up, and the device
        // stays open until that cleanup is done.
        manager.reset();
        SoundTest::TearDown();
        engine::AudioDevice::close();
    }
    // Peak level heard over the next `seconds` (after the gain ramps have settled).
    float heard(float seconds = 0.05f) {
        // These 960 samples, 20 ms at 48000, are rendered and thrown away so that a ramp from the
        // previous gain does not count towards the peak.
        engine::AudioDevice::render(960);
        float p = 0;
        for (float s : engine::AudioDevice::render(static_cast<std::size_t>(seconds * 48000)))
            p = std::max(p, std::fabs(s));
        return p;
    }
    std::shared_ptr<SoundManager> manager;
};

TEST_F(SoundPlaybackTest, HeardVolumeIsClipVolumeTimesLayerVolume) {
    auto layer = manager->getLayerByName("SFX");
    // Played with clip and layer both at full volume, this gives the level for a gain of 1.
    // Dividing later peaks by it cancels the tone's own level.
    auto reference = manager->addSound(toneClip("reference", 2.f), "VOICE");
    auto sound = manager->Play(reference);
    ASSERT_NE(sound, nullptr);
    const float full = heard();
    // Guards the divisions below: with a silent reference the ratios would mean nothing.
    ASSERT_GT(full, 0.1f);
    // The reference lasts two seconds and would otherwise be mixed into the next measurements.
    sound->Stop();

    auto clip = manager->addSound(toneClip("quiet", 2.f));
    clip->setRelativeVolume(0.5f);
    layer->setVolume(0.4f);
    auto playing = manager->Play(clip);
    ASSERT_NE(playing, nullptr);
    // Clip volume 0.5 times layer volume 0.4 gives 0.2.
    EXPECT_FLOAT_EQ(playing->ActualVolume(), 0.2f);
    EXPECT_NEAR(heard() / full, 0.2f, 0.01f);

    layer->setVolume(1.f);  // reaches the sound that plays
    EXPECT_FLOAT_EQ(playing->ActualVolume(), 0.5f);
    EXPECT_NEAR(heard() / full, 0.5f, 0.01f);

    // Once detached from the layer, the sound keeps 0.5, although the product with the new layer
    // volume would be 0.1.
    playing->setUpdateVolumeFromLayer(false);
    layer->setVolume(0.2f);
    EXPECT_FLOAT_EQ(playing->ActualVolume(), 0.5f);
    playing->setUpdateVolumeFromLayer(true);
    // A direct volume is taken as it is, without multiplying by the clip's 0.5.
    playing->setActualVolume(0.9f);
    EXPECT_NEAR(heard() / full, 0.9f, 0.01f);
    // The product is computed afresh from clip and layer, 0.5 times 0.6, so nothing of the direct
    // 0.9 remains.
    layer->setVolume(0.6f);  // the layer overrides a direct volume again
    EXPECT_NEAR(heard() / full, 0.3f, 0.01f);
}

TEST_F(SoundPlaybackTest, SoundCompleteArrivesAfterTheClipInGameTime) {
    auto clip = manager->addSound(toneClip("line", 0.5f), "VOICE");
    auto sound = manager->Play(clip);
    ASSERT_NE(sound, nullptr);
    int completed = 0;
    sound->SoundComplete.add([&](std::shared_ptr<AudibleSound> s) {
        EXPECT_EQ(s, sound);
        ++completed;
    });
    EXPECT_EQ(manager->getAudibleSounds().size(), 1u);
    EXPECT_TRUE(manager->IsPlaying(clip));
    // At 0.4 of 0.5 seconds the event must still be outstanding; the next step brings the total to
    // 0.6 and passes the end.
    runtime->stepSeconds(0.4f);
    EXPECT_EQ(completed, 0);
    runtime->stepSeconds(0.2f);
    EXPECT_EQ(completed, 1);
    // Completion also takes the sound off the manager's list, without a call to Stop.
    EXPECT_TRUE(manager->getAudibleSounds().empty());
    // Stepping well past the end shows that the event is raised once and not again on later
    // frames.
    runtime->stepSeconds(1.f);
    EXPECT_EQ(completed, 1);
}

TEST_F(SoundPlaybackTest, CompletionWaitsForTheRestAfterASeekOrPause) {
    auto clip = manager->addSound(toneClip("line", 1.f));
    auto sound = manager->Play(clip);
    int completed = 0;
    sound->SoundComplete.add([&](std::shared_ptr<AudibleSound>) { ++completed; });
    // The seek leaves 0.3 of the 1 second, so the wait must be worked out again. After 0.2 seconds
    // nothing may arrive; after 0.35 it must have.
    sound->setPosition(0.7f);
    EXPECT_NEAR(sound->Position(), 0.7f, 0.01f);
    runtime->stepSeconds(0.2f);
    EXPECT_EQ(completed, 0);
    runtime->stepSeconds(0.15f);
    EXPECT_EQ(completed, 1);

    // Paused halfway: no completion while paused, the rest of the clip after Play.
    sound->setPosition(0.f);
    sound->Play();
    // Rendering 24000 samples moves the audio on by half a second while game time stands still,
    // which puts the position at 0.5.
    engine::AudioDevice::render(24000);
    sound->Pause(false);
    EXPECT_NEAR(sound->Position(), 0.5f, 0.01f);
    // Two seconds of game time exceed the remaining half second, so a wait that kept running
    // during the pause would show up here.
    runtime->stepSeconds(2.f);
    EXPECT_EQ(completed, 1);
    sound->Play();
    EXPECT_TRUE(sound->isPlaying());
    // Half a second is left after resuming: 0.4 is too early, and 0.55 in total is enough.
    runtime->stepSeconds(0.4f);
    EXPECT_EQ(completed, 1);
    runtime->stepSeconds(0.15f);
    EXPECT_EQ(completed, 2);

    EXPECT_EQ(manager->getAudibleSounds().size(), 0u);

    // Beyond the end: clamped to the length, so the wait ends at once.
    sound->setPosition(0.f);
    sound->Play();
    sound->setPosition(5.f);
    EXPECT_LE(sound->Position(), 1.f);
    // A few frames suffice because the clamped position leaves nothing to wait for.
    runtime->stepFrames(2);
    EXPECT_EQ(completed, 3);
}

TEST_F(SoundPlaybackTest, LoopAndStopRaiseNoCompletion) {
    auto clip = manager->addSound(toneClip("bg", 0.3f), "BACKGROUND");
    auto looped = manager->Play(clip);
    // Looping is set after Play because it needs an existing source.
    looped->setLoop(true);
    auto stopped = manager->Play(clip);
    int completed = 0;
    for (auto& s : {looped, stopped})
        s->SoundComplete.add([&](std::shared_ptr<AudibleSound>) { ++completed; });
    stopped->Stop();
    EXPECT_EQ(manager->getAudibleSounds(), (std::vector<std::shared_ptr<AudibleSound>>{looped}));
    // One second covers more than three passes of the 0.3 second clip, and none of them may count
    // as a completion.
    runtime->stepSeconds(1.f);
    EXPECT_EQ(completed, 0);
    EXPECT_EQ(manager->getAudibleSoundByName("bg").size(), 1u);
    EXPECT_EQ(manager->getAudibleSoundsByLayer("BACKGROUND").size(), 1u);
    EXPECT_TRUE(manager->getAudibleSoundsByLayer("SFX").empty());

    // The result is not kept here, yet the manager still lists the new sound beside the looping
    // one.
    manager->Play(clip);
    EXPECT_EQ(manager->getAudibleSounds().size(), 2u);
    manager->StopAll();
    EXPECT_TRUE(manager->getAudibleSounds().empty());
    EXPECT_FALSE(looped->isPlaying());
    runtime->stepSeconds(1.f);
    EXPECT_EQ(completed, 0);
}

TEST_F(SoundPlaybackTest, RefusedPlaysAreWarned) {
    auto registered = manager->addSound(toneClip("old", 0.2f));
    // Created directly instead of through the manager, so this clip has no layer.
    auto loose = SoundClip::create(toneClip("loose", 0.2f));
    struct Case {
        std::shared_ptr<SoundClip> clip;
        engine::Object* target;
        const char* warning;
    };
    // The "Invalid parameters" text joins clip name and target name with a comma, and a null on
    // either side leaves its place empty.
    for (const Case& c :
         {Case{nullptr, manager->defaultPlayerObject(), "Invalid parameters:,DEFAULT_SOUND_PLAYER"},
          Case{registered, nullptr, "Invalid parameters:old,"},
          Case{loose, manager->defaultPlayerObject(), "Cannot play loose because it's not on a layer!"}}) {
        // Clearing per case keeps warnings of earlier cases out of the count.
        console.clear();
        EXPECT_EQ(manager->Play(c.clip, c.target, false), nullptr) << c.warning;
        EXPECT_EQ(console.count(engine::LogType::Warning, c.warning), 1) << c.warning;
    }
    EXPECT_EQ(loose->Play(), nullptr);

    int created = 0;
    SoundManager::OnSoundManagerCreated.add([&](std::shared_ptr<SoundManager> m) {
        // By the time the event is raised, the new manager already has its layers and default
        // player, so handlers can use it straight away.
        EXPECT_EQ(m->getLayers().size(), 3u);
        EXPECT_NE(m->defaultPlayerObject(), nullptr);
        ++created;
    });
    // Held so that the layer can still be inspected after the reset, when it has to be inactive.
    auto oldLayer = registered->ParentLayer();
    SoundManager::reset();
    auto fresh = SoundManager::getInstance();
    // A second request returns the existing manager and must not raise the event again.
    SoundManager::getInstance();
    EXPECT_EQ(created, 1);
    EXPECT_NE(fresh, manager);
    EXPECT_FALSE(oldLayer->isActive());
    console.clear();
    // The clip still belongs to a layer of the previous manager, and a new manager does not adopt
    // it.
    EXPECT_EQ(fresh->Play(registered), nullptr);
    EXPECT_EQ(
        console.count(engine::LogType::Warning,
                      "Cannot play old because its layer is not managed by SoundManager, returning null."),
        1);
    // Also when nobody holds the old manager or its layer any more.
    oldLayer.reset();
    manager.reset();
    console.clear();
    EXPECT_EQ(registered->Play(), nullptr);
    EXPECT_EQ(console.count(engine::LogType::Warning, "because its layer is not managed by SoundManager"), 1);
}

TEST_F(SoundPlaybackTest, ReuseTakesTheLastIdleInstanceAndThePoolIsCleanedAtItsLimit) {
    auto clip = manager->addSound(toneClip("fx", 0.2f));
    auto first = manager->Play(clip);
    auto second = manager->Play(clip);
    first->Stop();
    second->Stop();
    // The last argument allows reuse. Both earlier instances are idle, and the later one is
    // chosen.
    auto reused = manager->Play(clip, manager->defaultPlayerObject(), true);
    EXPECT_EQ(reused, second);
    EXPECT_TRUE(second->isPlaying());
    // Three plays give a size of 3, although they returned just two different instances.
    EXPECT_EQ(manager->poolSize(), 3u);
    // Without reuse a new instance is made, even though the first one is idle.
    EXPECT_EQ(manager->Play(clip, manager->defaultPlayerObject(), false) == first, false);

    manager->StopAll();
    // Lowered from 200 so that a handful of plays reaches the limit.
    manager->MaxAudioSourceThershold = 6;
    auto* player = manager->defaultPlayerObject();
    while (manager->poolSize() < 6) manager->Play(clip)->Stop();
    auto keeper = manager->Play(clip);  // cleans up the six idle entries first
    EXPECT_EQ(manager->poolSize(), 1u);
    // Cleaning also takes the audio source away from sounds that callers still hold, so such a
    // holder has to expect null here.
    EXPECT_EQ(first->audioSource(), nullptr);
    EXPECT_NE(keeper->audioSource(), nullptr);
    runtime->stepFrames(1);  // destroyed components go at the end of the frame
    EXPECT_EQ(player->getComponents<engine::AudioSource>().size(), 1u);
}

TEST_F(SoundPlaybackTest, LoopBeforeASourceExistsIsAnError) {
    auto sound = manager->Play(manager->addSound(toneClip("fx", 0.2f)));
    // Takes the source away, which brings the sound back to the state in which looping cannot be
    // set.
    sound->CleanUp();
    console.clear();
    sound->setLoop(true);
    EXPECT_FALSE(sound->loop());
    EXPECT_EQ(console.count(engine::LogType::Error,
                            "Cannot set loop, source does not yet exist. (Call play first)"),
              1);
}

TEST_F(SoundPlaybackTest, DestroyingTheHostResetsTheManager) {
    auto* host = engine::Object::create("host");
    auto clip = manager->addSound(toneClip("fx", 1.f));
    auto sound = manager->Play(clip, host, false);
    int completed = 0;
    sound->SoundComplete.add([&](std::shared_ptr<AudibleSound>) { ++completed; });
    // Playing on an object attaches a processor to it, and this component ties the manager's life
    // to the object's.
    EXPECT_NE(host->getComponent<SoundManagerEventProccessor>(), nullptr);
    EXPECT_EQ(manager->getProcessor(host), host->getComponent<SoundManagerEventProccessor>());
    engine::Object::destroy(host);
    runtime->stepFrames(1);
    // current() reports the absence of a manager as null, whereas getInstance() would make a new
    // one and hide the reset.
    EXPECT_EQ(SoundManager::current(), nullptr);
    // Longer than the 1 second clip, so a surviving wait would have raised the event by now.
    runtime->stepSeconds(1.5f);
    EXPECT_EQ(completed, 0);  // its wait went with the object

    // The fixture still holds the former manager, so its default player can be reached although
    // that manager is no longer current.
    auto* oldPlayer = manager->defaultPlayerObject();
    engine::Object::destroy(oldPlayer);
    runtime->stepFrames(1);
    auto fresh = SoundManager::getInstance();
    ASSERT_NE(fresh->defaultPlayerObject(), nullptr);
    EXPECT_EQ(fresh->defaultPlayerObject()->name(), "DEFAULT_SOUND_PLAYER");
}

TEST_F(SoundPlaybackTest, ASceneChangeGivesTheNextSceneAFreshManager) {
    int created = 0;
    SoundManager::OnSoundManagerCreated.add([&](std::shared_ptr<SoundManager>) { ++created; });
    std::shared_ptr<SoundManager> managerOfB;
    engine::SceneManager::registerScene("A", [](engine::Scene&) {});
    // Scene B asks for the manager while it is being built. The old scene's objects must be gone
    // by then, or their reset would hit the manager made here.
    engine::SceneManager::registerScene("B",
                                        [&](engine::Scene&) { managerOfB = SoundManager::getInstance(); });
    engine::SceneManager::loadScene("A");
    runtime->stepFrames(1);
    // The fixture's manager had played nothing, so no processor reset it; only its default
    // player went with the first scene and is made again here.
    auto inA = SoundManager::getInstance();
    EXPECT_EQ(inA, manager);
    EXPECT_EQ(inA->defaultPlayerObject()->scene()->name(), "A");
    // Playing attaches a processor to the default player, so this time leaving the scene does
    // reset the manager.
    inA->Play(inA->addSound(toneClip("fx", 5.f)));
    engine::SceneManager::loadScene("B");
    runtime->stepFrames(1);
    ASSERT_NE(managerOfB, nullptr);
    EXPECT_NE(managerOfB, inA);
    EXPECT_EQ(SoundManager::current(), managerOfB);  // B's manager was made after A's objects went
    ASSERT_NE(managerOfB->defaultPlayerObject(), nullptr);
    EXPECT_EQ(managerOfB->defaultPlayerObject()->scene()->name(), "B");
    // Just B's manager counts: the fixture's was made before the handler was added, and scene A
    // went on using it.
    EXPECT_EQ(created, 1);
}

TEST_F(SoundPlaybackTest, PlayWithDelayWaitsInGameTime) {
    auto clip = manager->addSound(toneClip("fx", 0.2f));
    auto* host = engine::Object::create("host");
    auto& processor = host->addComponent<SoundManagerEventProccessor>();
    // The delay is a routine that the processor runs, so it advances with game time.
    processor.startRoutine(manager->PlayWithDelay(clip, 0.5f));
    runtime->stepSeconds(0.4f);
    EXPECT_FALSE(manager->IsPlaying(clip));
    // This makes 0.6 seconds in total, 0.1 into the 0.2 second clip, so it is still playing when
    // checked.
    runtime->stepSeconds(0.2f);
    EXPECT_TRUE(manager->IsPlaying(clip));
}

TEST_F(SoundPlaybackTest, PlaylistPlaysInOrderAndJumps) {
    auto clips = manager->addSounds({toneClip("a", 0.3f), toneClip("b", 0.3f), toneClip("c", 0.3f)}, "VOICE");
    auto playlist = manager->createPlaylist(clips);
    EXPECT_NEAR(playlist->totalLength(), 0.9f, 1e-4f);
    int jumps = 0, complete = 0;
    playlist->PlaylistJump.add([&](std::shared_ptr<SoundPlaylist>) { ++jumps; });
    playlist->PlaylistComplete.add([&](std::shared_ptr<SoundPlaylist>) { ++complete; });
    playlist->Play();
    // The clips add up to 0.9 seconds; the extra 0.2 allows for frames lost when changing from one
    // to the next.
    runtime->stepSeconds(1.1f);
    // Three clips have two changes between them; starting the first is not a jump.
    EXPECT_EQ(jumps, 2);
    EXPECT_EQ(complete, 1);
    EXPECT_EQ(playlist->currentSoundIndex(), 2);
    EXPECT_FALSE(playlist->isPlaying());

    jumps = complete = 0;
    playlist->Play();
    playlist->stopAndGoto(1);
    // An explicit move counts as a jump, while starting the playlist again does not.
    EXPECT_EQ(jumps, 1);
    EXPECT_EQ(playlist->currentSound()->Name(), "b");
    try {
        playlist->stopAndGoto(3);
        FAIL() << "no error";
    } catch (const std::out_of_range& e) {
        EXPECT_STREQ(e.what(), "Index 3 is out of range. Max index is: 2");
    }
    // The failed call must leave the position untouched.
    EXPECT_EQ(playlist->currentSoundIndex(), 1);
    playlist->PausePlaylist(true);
    // Longer than clip b, so a playlist that ran on during the pause would have moved.
    runtime->stepSeconds(1.f);
    EXPECT_EQ(playlist->currentSoundIndex(), 1);
    playlist->UnPausePlayList(true);
    // Clips b and c need 0.6 seconds. The second jump is the change from b to c, after the
    // explicit one to b.
    runtime->stepSeconds(0.7f);
    EXPECT_EQ(complete, 1);
    EXPECT_EQ(jumps, 2);
}

}  // namespace
