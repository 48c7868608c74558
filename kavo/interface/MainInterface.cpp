/*
 * Runs the main menu: it either sends the player to the intro movie or wires the buttons to their
 * panels, and it applies volume and resolution changes. A single handle, activeCanvas, tracks the
 * open panel or dialog; opening one hides the previous, and closing one gives the pointer back two
 * frames later, unless something else is open by then. A new resolution is tried on the screen
 * first and saved only after a yes; other answers, or leaving the scene, bring the old one back.
 * The settings may be absent, so most paths test for them.
 */
#include "kavo/interface/MainInterface.h"

#include <stdexcept>

#include "engine/core/Console.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/platform/Application.h"
#include "engine/platform/Screen.h"
#include "kavo/common/KAVOCam.h"
#include "kavo/common/StringUtils.h"
#include "kavo/events/MouseEventProccessor.h"
#include "kavo/events/MouseEventSystem.h"
#include "kavo/interface/ActionList.h"
#include "kavo/interface/CapButton.h"
#include "kavo/interface/CuprinsCanvas.h"
#include "kavo/interface/GrownUpGate.h"
#include "kavo/interface/SettingsCanvas.h"
#include "kavo/interface/VersionDisplayUtility.h"
#include "kavo/net/VideoDownloader.h"
#include "kavo/product/InterfaceTexts.h"
#include "kavo/product/LanguageProvider.h"
#include "kavo/product/ProductConfig.h"
#include "kavo/settings/ISettings.h"
#include "kavo/settings/SettingsFactory.h"
#include "kavo/shell/NavigationEventSystem.h"
#include "kavo/shell/Navigator.h"
#include "kavo/sound/SoundLayer.h"
#include "kavo/sound/SoundManager.h"
#include "kavo/video/MovieConfig.h"

namespace KavoUtils::Interface {

using InterfacePlayList::ActionList;
using KavoUtils::Data::SettingsType;
using KavoUtils::Events::MouseEventType;
using Navigation::Navigator;
using UI::MessageBox;

std::string MainInterface::resolutionQuestion() {
    return InterfaceTexts::get("RESOLUTION_QUESTION");
}

void MainInterface::awake() {
    CapitolInterface::CapButton::isIntroOffline = introIsOffline;
    settings = KavoUtils::Data::SettingsFactory::Settings();
    // A negative index means that no chapter is open; doAutoPlay() relies on this to know that it
    // must begin with the first one. Coming back to this scene therefore closes whatever chapter
    // was running.
    ActionList::currentChapterIndex = -1;
    if (auto* config = ProductConfig::getInstance(); config && config->showVersionText)
        UI::VersionDisplayUtility::ShowAppVersion();
    if (settings)
        settingsSubscription_ =
            subscribe(settings->SettingsChanged(), [this](SettingsType t) { settingsChange(t); });
    else
        engine::Console::error("MainInterface: the settings are not installed");
}

void MainInterface::onDestroy() {
    // Left while the question shows: nobody said yes, so the new resolution does not stay.
    if (resolutionPending_) {
        resolutionPending_ = false;
        engine::Console::log("MainInterface: the resolution was not confirmed; the previous one comes back");
        revertResolution();
    }
    // The settings are obtained from a factory, not owned here, so the callback that captured this
    // component is taken off them by hand.
    if (settings && settingsSubscription_) settings->SettingsChanged().remove(settingsSubscription_);
}

void MainInterface::start() {
    Navigator::getInstance();
    if (auto* v = versionIndicator.get()) {
        engine::Console::warning("Version indicator is deprecated, please remove it from the scene.");
        v->setActive(false);
    }
    // On this path the buttons stay unwired, because the scene is about to be left for the movie.
    // The wiring below happens on a later start, once the intro counts as played.
    if (settings && !settings->playedIntro() && hasIntro) {
        openIntro();
        return;
    }
    // Takes the handler as a member pointer, so one helper can wire any button; a button without
    // an event component gets one.
    auto listen = [this](engine::Object* o, void (MainInterface::*handler)(engine::Object*, MouseEventType)) {
        subscribe(
            o->getOrAddComponent<KavoUtils::Events::MouseEventSystem>().MouseEvent,
            [this, handler](engine::Object* target, MouseEventType type) { (this->*handler)(target, type); });
    };
    auto closed = [this](UI::InterfaceCanvasElement* element) { uiElementClosed(element); };
    if (settingsButton.get() && settingsCanvas.get()) {
        // The settings are the parents': the gear opens them when a grown-up holds it.
        settingsButton->getOrAddComponent<GrownUpGate>().action = [self = handle<MainInterface>()] {
            // The gate's action holds a handle, so it does nothing if this component has been
            // destroyed.
            if (auto* m = self.get()) m->openPanel(m->settingsCanvas.get());
        };
        subscribe(settingsCanvas->ElementClosed, closed);
        subscribe(settingsCanvas->ResolutionChangeRequested,
                  [this](const std::string& text) { resolutionChangeRequested(text); });
    }
    if (auto* cuprins = cuprinsCanvas.get()) subscribe(cuprins->ElementClosed, closed);
    if (cuprinsButton.get()) listen(cuprinsButton.get(), &MainInterface::cuprinsClicked);
}

engine::Routine MainInterface::waitAndOpenIntro() {
    while (Navigator::getInstance().isLoading()) co_await engine::endOfFrame();
    // Goes back through openIntro(), which now finds the Navigator idle and does not start another
    // wait.
    openIntro();
}

void MainInterface::openIntro() {
    // start() can run while the Navigator is still finishing the move into this scene. The request
    // is then put off to a routine that checks at the end of each frame.
    if (Navigator::getInstance().isLoading()) {
        startRoutine(waitAndOpenIntro());
        return;
    }
    const std::string platform = engine::Application::platform();
    // STREAMING_ASSETS is picked only when the platform is Android and introIsOffline is set;
    // every other combination uses NORMAL.
    const bool mobile = platform == "Android";
    Video::MovieConfig::Create("intro.mp4", "Interface", "Interface", true, true, false, false, false,
                               mobile && introIsOffline ? Video::MovieConfig::MovieType::STREAMING_ASSETS
                                                        : Video::MovieConfig::MovieType::NORMAL,
                               false);
    // Marked before leaving, so the start() that follows the movie shows the menu rather than the
    // intro again.
    if (settings) settings->setPlayedIntro(true);
    Interface::Events::NavigationEventSystem::getInstance()->dispatchNavivigationStartEvent(
        Interface::Events::NavigationEventParams::Create(
            Interface::Events::NavigationEventParams::EventType::START,
            Interface::Events::NavigationEventParams::NavigationTargetType::MOVIE, "intro"));
}

// awake() subscribes this only when the settings exist, which is why they are used here without a
// test.
void MainInterface::settingsChange(SettingsType type) {
    auto manager = Sound::SoundManager::getInstance();
    auto set = [&](const std::string& layer, float volume) {
        // A layer the manager does not have is skipped.
        if (auto l = manager->getLayerByName(layer)) l->setVolume(volume);
    };
    switch (type) {
        case SettingsType::BACKGROUND_VOLUME:
            set(Sound::SoundManager::BACKGROUND, settings->backgroundVolume());
            break;
        case SettingsType::SFX_VOLUME:
            set(Sound::SoundManager::SFX, settings->sfxVolume());
            break;
        case SettingsType::VOICE_VOLUME:
            set(Sound::SoundManager::VOICE, settings->voiceVolume());
            break;
        // Other kinds of setting need no change to the sound layers.
        default:
            break;
    }
}

// The previous panel is only hidden, not closed through closeMe(), so this step raises no
// ElementClosed and does not itself start the return of the pointer. The new panel is recorded
// before it is activated, so captureBackLater() can see that something is open.
void MainInterface::openPanel(UI::InterfaceCanvasElement* panel) {
    if (!panel) return;
    if (auto* open = activeCanvas.get()) open->setVisible(false);
    activeCanvas = panel->handle<UI::InterfaceCanvasElement>();
    panel->Activate();
}

void MainInterface::cuprinsClicked(engine::Object*, MouseEventType type) {
    if (type == MouseEventType::CLICK) openPanel(cuprinsCanvas.get());
}

void MainInterface::settingsButtonClick(engine::Object*, MouseEventType type) {
    if (type == MouseEventType::CLICK) openPanel(settingsCanvas.get());
}

// Tries the requested resolution and asks whether to keep it. Only the screen and the camera
// change here; the saved setting waits for resolutionAnswer().
void MainInterface::resolutionChangeRequested(const std::string& newRes) {
    // Closing the settings starts captureBackLater(), but its two-frame wait lets the question
    // open first, and it then leaves the pointer off.
    if (auto* panel = settingsCanvas.get()) panel->closeMe();
    KavoUtils::Data::Resolution wanted;
    try {
        // Text that cannot be read as a resolution throws before anything has been changed, so the
        // screen stays as it was.
        wanted = Common::StringUtils::stringToResolution(newRes);
    } catch (const std::exception& e) {
        engine::Console::error(e.what());
        return;
    }
    if (!settings) return;
    // Must be read before the screen changes, because it is what revertResolution() goes back to.
    oldResolution = settings->getActualCurrentResolution();
    engine::Screen::setResolution(wanted.width, wanted.height, settings->isFullScreen());
    // The camera's aspect has to follow each resolution change, here and in the revert, or the
    // picture would keep the old proportions.
    if (auto* cam = Common::KAVOCam::Instance.get()) cam->updateAspect(wanted.width, wanted.height);
    MessageBox* box = messageBox.get();
    if (!box) return;
    activeCanvas = box->handle<UI::InterfaceCanvasElement>();
    box->Activate(MessageBox::MessageBoxType::YES_NO_TIMEOUT, resolutionQuestion(), RESOLUTION_TIMEOUT);
    // Stays set until an answer arrives, so that onDestroy() can tell an open question from a
    // settled one.
    resolutionPending_ = true;
    subscribe(box->MessageBoxButtonPressed, [this](MessageBox::MessageBoxButton b) { resolutionAnswer(b); });
}

void MainInterface::resolutionAnswer(MessageBox::MessageBoxButton pressed) {
    activeCanvas = {};
    resolutionPending_ = false;
    if (!settings) return;
    // Only YES keeps the change. The value saved is the resolution read back now, not the text
    // that was requested.
    if (pressed == MessageBox::MessageBoxButton::YES) {
        settings->setResolution(settings->getActualCurrentResolution());
        return;
    }
    revertResolution();
}

// The settings are not written, since the tried resolution was never saved. It also runs from
// onDestroy(), so it tolerates missing settings and a missing camera; without settings it asks for
// windowed mode.
void MainInterface::revertResolution() {
    engine::Screen::setResolution(oldResolution.width, oldResolution.height,
                                  settings && settings->isFullScreen());
    if (auto* cam = Common::KAVOCam::Instance.get())
        cam->updateAspect(oldResolution.width, oldResolution.height);
}

void MainInterface::uiElementClosed(UI::InterfaceCanvasElement*) {
    startRoutine(captureBackLater());
}

engine::Routine MainInterface::captureBackLater() {
    // Two frames, so the click that closed the panel is not dispatched to the buttons below it.
    co_await engine::endOfFrame();
    co_await engine::endOfFrame();
    // A dialog opened meanwhile (the resolution question) keeps everything behind it still; it
    // gives the pointer back itself when it is answered.
    if (MessageBox* box = messageBox.get(); box && box->isVisible()) co_return;
    // A panel that has just closed is still in activeCanvas but no longer visible, so it does not
    // stop here; a panel opened during the wait does, and keeps capture off.
    if (UI::InterfaceCanvasElement* open = activeCanvas.get(); open && open->isVisible()) co_return;
    KavoUtils::Events::MouseEventProccessor::Instance().setCaptureEvents(true);
    activeCanvas = {};
    // With the pointer back, a player who stores videos offline is told if the video check has not
    // run. The notice becomes the active canvas in its turn.
    if (settings && settings->OfflineVideoStorage() &&
        Android::VideoDownloader::VideoState == Android::VideoDownloader::State::CEHCK_NOT_RUN)
        if (MessageBox* box = messageBox.get()) {
            activeCanvas = box->handle<UI::InterfaceCanvasElement>();
            box->Activate(MessageBox::MessageBoxType::OK,
                          LanguageProvider::currentLanguage().getText("VIDEO_CEHCK_NOT_RUN"), 0);
        }
}

// Ignored while a scene change is running, so a second click cannot process another action during
// the move.
void MainInterface::doAutoPlay(engine::Object*, MouseEventType type) {
    if (type != MouseEventType::CLICK || Navigator::getInstance().isLoading()) return;
    if (ActionList::chapters().empty()) return;
    // With no chapter open, play starts at index 0 with that chapter reset. An open chapter is not
    // reset, so it goes on from where it stands.
    if (ActionList::currentChapterIndex < 0) {
        ActionList::currentChapterIndex = 0;
        ActionList::chapters().front()->Reset();
    }
    if (ActionList* chapter = ActionList::currentChapter()) chapter->ProccessAction(false);
}

}  // namespace KavoUtils::Interface
