/*
 * Registers the application's scenes by name and builds Init, the scene a run starts in. Building
 * Init loads the product configuration, picks the language and then either adds the normal
 * start-up component or one that goes straight to a requested scene. The product file's path is
 * kept in a file-level variable between registration and the later build, so registration has to
 * come first. The launch options are read while Init is built and must be in place by then. Two
 * script commands write and print saved settings, and they refuse to work until a product
 * configuration exists.
 */
#include "kavo/app/ShellScenes.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <set>

#include "engine/core/Console.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderComponent.h"
#include "engine/runtime/ScriptDriver.h"
#include "engine/samples/GalleryScene.h"
#include "kavo/app/GlobalInit.h"
#include "kavo/app/Launch.h"
#include "kavo/common/KAVOCam.h"
#include "kavo/common/SceneBasics.h"
#include "kavo/common/SortingLayerNames.h"
#include "kavo/data/SaveDataManager.h"
#include "kavo/data/SaveFile.h"
#include "kavo/data/SavedSettings.h"
#include "kavo/gameutil/GameCatalogue.h"
#include "kavo/interface/ActionList.h"
#include "kavo/interface/CanvasProgressBar.h"
#include "kavo/interface/SettingsCanvas.h"
#include "kavo/interface/UpdateOfferPanel.h"
#include "kavo/logging/KAVOLogger.h"
#include "kavo/net/PublisherAddresses.h"
#include "kavo/product/LanguageProvider.h"
#include "kavo/product/ProductConfig.h"
#include "kavo/scenes/DebugScenes.h"
#include "kavo/scenes/GameScenes.h"
#include "kavo/scenes/InterfaceScenes.h"
#include "kavo/scenes/MagazineScenes.h"
#include "kavo/scenes/PlayerScenes.h"
#include "kavo/settings/SettingsFactory.h"
#include "kavo/shell/LoadingScreen.h"
#include "kavo/shell/Navigator.h"
#include "kavo/video/FullscreenPlayer.h"

namespace KavoUtils::Interface {

namespace {
// Written by registerShellScenes and read by buildInit, whose signature has room for the scene
// alone.
std::string g_productFile;

engine::Camera& addCamera(engine::Scene& scene, engine::Color background) {
    return Common::addMainCamera(scene, background);
}

/// Starts a named scene after the minimum of start-up (logging, the loading screen), as a tester
/// asks for with --scene; with a chapter (from 1), that chapter's screen, opened as its button
/// opens it (--chapter).
class SceneStart : public engine::Component {
public:
    // These fields are filled in while the owning object is still inactive, because start reads
    // them.
    std::string sceneName;
    int chapter = 0;
    engine::Handle<engine::Object> loadingScreenTemplate;

protected:
    void start() override {
        Common::Logging::KAVOLogger::Init();
        KavoUtils::Data::installSavedSettings();
        KavoUtils::Data::applySavedVolumes();
        Navigation::Navigator::getInstance().setLoadingScreenTemplate<LoadingScreen>(
            loadingScreenTemplate.get());
        // A chapter outside the list only skips this block, and the scene is still loaded. With 12
        // chapters, 13 fails the second test and the current chapter stays as it was; a negative
        // number fails the first test, before the cast could turn it into a huge index.
        if (chapter > 0 &&
            static_cast<std::size_t>(chapter) <= InterfacePlayList::ActionList::chapters().size()) {
            // The chapter plays as after a normal start: the player shows the chapter's movies,
            // not its own test movie.
            Video::FullscreenPlayer::isDebug = false;
            // The command line counts chapters from 1 and the list from 0, so chapter 3 selects
            // index 2. The selection and the reset come before loadScene, so the chapter's screen
            // finds them done.
            InterfacePlayList::ActionList::currentChapterIndex = chapter - 1;
            InterfacePlayList::ActionList::chapters()[static_cast<std::size_t>(chapter - 1)]->Reset();
        }
        engine::SceneManager::loadScene(sceneName);
    }
};

/// The language of this run, before any text is fetched: --lang when given, else the saved
/// choice of the settings panel, else Romanian.
void chooseLanguage() {
    const auto& args = launchOptions().arguments;
    // Looks for the switch itself, because the lang option holds "ro" by default and cannot show
    // whether a language was asked for.
    const bool given = std::find(args.begin(), args.end(), "--lang") != args.end();
    std::string saved;
    if (!given && ProductConfig::getInstance()) {
        try {
            // Asked only when saved, so a first run does not warn about a flag never set.
            auto* store = Data::SaveDataManager::getInstance();
            if (store->saveFile().HasFlag(UI::SettingsCanvas::LANGUAGE_SETTING))
                store->GetCustom<std::string>(UI::SettingsCanvas::LANGUAGE_SETTING, saved);
        } catch (const std::exception& e) {
            // An unreadable store costs only the saved choice: the error is logged and the scene
            // goes on being built.
            engine::Console::exception(e);
        }
    }
    LanguageProvider::chooseLanguage(given ? launchOptions().lang : "", saved);
}

// The order matters here: the configuration is loaded and its addresses replaced while its object
// is inactive, then it wakes, then the language is chosen, and the component that carries start-up
// on is activated last.
void buildInit(engine::Scene& scene) {
    addCamera(scene, engine::Color::black());
    // The product configuration is read before its component wakes, so awake sees the values.
    engine::Object* config = scene.createObject("PRODUCT_CONFIG");
    config->setActive(false);
    auto& product = config->addComponent<ProductConfig>();
    std::string error;
    // A failed load is logged and the build continues, so the later steps cannot assume that the
    // configuration was filled.
    if (!product.loadFromFile(g_productFile, error)) engine::Console::error(error);
    // The publisher's services somewhere else (a local service in a demo run); checked at launch.
    if (!launchOptions().publisherUrl.empty())
        KavoUtils::Data::PublisherAddresses::Override(product, launchOptions().publisherUrl);
    config->setActive(true);
    // Has to follow the product's set-up, since the saved language is looked up only when
    // ProductConfig has an instance.
    chooseLanguage();
    // The update's grown-up panel and its download's progress window are the interface's own.
    KavoUtils::Visual::Native::UpdateOfferPanel::install();
    KavoUtils::Visual::Native::CanvasProgressBar::install();

    engine::Object* loadingTemplate = LoadingScreen::createTemplate();
    engine::Object* init = scene.createObject("GLOBAL_INIT");
    // Kept inactive until its component has the loading screen template and, for a direct start,
    // the scene and chapter.
    init->setActive(false);
    // The debug scene list replaces the normal start-up and the main interface.
    const std::string startScene = launchOptions().debugScenes ? "DebugScenes"
                                   : launchOptions().chapter   ? "Interface_Capitol"
                                                               : launchOptions().scene;
    // Normal start-up is taken only when no debug list, chapter or scene was asked for. The debug
    // list wins over a chapter, and a chapter over a scene name: chapter 3 together with
    // EngineGallery opens Interface_Capitol.
    if (startScene.empty()) {
        init->addComponent<GlobalInit>().loadingScreenTemplate = loadingTemplate->handle();
    } else {
        auto& s = init->addComponent<SceneStart>();
        s.sceneName = startScene;
        s.chapter = launchOptions().chapter;
        s.loadingScreenTemplate = loadingTemplate->handle();
    }
    init->setActive(true);
}

}  // namespace

// Reads the file into a temporary configuration of its own, separate from the component that
// buildInit creates later, because the game scenes must have their names before any scene can ask
// for them.
void registerProductGames(const std::string& productFile) {
    ProductConfig product;
    std::string error;
    if (!product.loadFromFile(productFile, error)) return;  // the start scene reports the error
    for (const auto& scene : product.repeatedGameScenes)
        engine::Console::warning("ProductConfig: the games map names " + scene +
                                 " more than once; it plays the kind named last");
    // A set, so a game that several chapters lead to is listed once. Empty action pointers are
    // skipped.
    std::set<std::string> targets;
    for (const auto& chapter : product.chapters)
        for (const auto& action : chapter.elements)
            if (action && action->type == InterfacePlayList::ActionType::GAME) targets.insert(action->target);
    GameUtil::GameCatalogue::registerProductGames(product.games, targets);
}

// The path is stored before Init is registered, as its builder depends on it.
void registerShellScenes(const std::string& productFile) {
    g_productFile = productFile;
    engine::SortingLayers::set(Common::SortingLayerNames::all());
    engine::SceneManager::registerScene("Init", buildInit);
    registerPlayerScenes();
    registerInterfaceScenes();
    registerMagazineScenes();
    registerGameScenes();
    registerDebugScenes();
    registerProductGames(productFile);
    // The engine's own sample of everything it draws, for --scene EngineGallery.
    engine::samples::registerGalleryScene();
}

// The options are ignored on purpose: a requested scene or chapter is also reached through Init,
// which sets up the product and the language first.
std::string firstSceneName(const LaunchOptions&) {
    return "Init";
}

namespace {
/// A setting written by its SettingsType name through the settings store, with its checks.
std::string setSetting(const std::string& name, const std::string& text) {
    // An empty result means success; a bad value, an unknown name or an exception from a setter
    // comes back as the text of the error.
    KavoUtils::Data::ISettings& s = *KavoUtils::Data::SettingsFactory::Settings();
    auto asFloat = [&](float& out) {
        char* end = nullptr;
        out = std::strtof(text.c_str(), &end);
        // The whole text must be a number: "0.5" leaves the end pointer on the terminator, while
        // "0.5x" leaves it on the x and is refused. Empty text would also end on the terminator,
        // hence the separate test.
        return end && *end == '\0' && !text.empty();
    };
    // Only the exact lower-case words count, so "True" and "1" are refused.
    auto asBool = [&](bool& out) {
        if (text != "true" && text != "false") return false;
        out = text == "true";
        return true;
    };
    // The whole-number settings share this table, and their cast drops the fraction: "2.9" sets
    // quality level 2.
    const std::map<std::string, std::function<void(float)>> floats = {
        {"BACKGROUND_VOLUME", [&](float v) { s.setBackgroundVolume(v); }},
        {"SFX_VOLUME", [&](float v) { s.setSfxVolume(v); }},
        {"VOICE_VOLUME", [&](float v) { s.setVoiceVolume(v); }},
        {"MOVIE_VOLUME", [&](float v) { s.setMovieVolume(v); }},
        {"QUALITY", [&](float v) { s.setQualityLevel(static_cast<int>(v)); }},
        {"MOBILE_VIDEO_PLAYBACK_MODE", [&](float v) { s.setMobileVideoPlaybackMode(static_cast<int>(v)); }},
    };
    const std::map<std::string, std::function<void(bool)>> flags = {
        {"PLAYED_INTRO", [&](bool v) { s.setPlayedIntro(v); }},
        {"OFFLINE_VIDEO", [&](bool v) { s.setOfflineVideoStorage(v); }},
        {"ACCEPTED_PRIVACY_POLICY", [&](bool v) { s.setAcceptedPrivacyPolicy(v); }},
    };
    try {
        if (auto f = floats.find(name); f != floats.end()) {
            float v = 0;
            if (!asFloat(v)) return name + " takes a number, not '" + text + "'";
            f->second(v);
            return "";
        }
        if (auto b = flags.find(name); b != flags.end()) {
            bool v = false;
            if (!asBool(v)) return name + " takes true or false, not '" + text + "'";
            b->second(v);
            return "";
        }
    } catch (const std::exception& e) {
        return e.what();
    }
    return "no setting named '" + name + "' can be set from a script";
}
}  // namespace

void registerScriptCommands() {
    registerMagazineScriptCommands();
    engine::ScriptDriver::addCommand("set-setting", 2, 2,
                                     [](const std::vector<std::string>& args) -> std::string {
                                         // A script can get here before Init has been built, and
                                         // then receives a message instead of reaching the
                                         // settings.
                                         if (!ProductConfig::getInstance())
                                             return "the settings are not there before the product is loaded";
                                         // Done here as well, so the command does not depend on
                                         // SceneStart having run.
                                         KavoUtils::Data::installSavedSettings();
                                         return setSetting(args[0], args[1]);
                                     });
    engine::ScriptDriver::addCommand("print-setting", 1, 1,
                                     [](const std::vector<std::string>& args) -> std::string {
                                         if (!ProductConfig::getInstance())
                                             return "the settings are not there before the product is loaded";
                                         KavoUtils::Data::installSavedSettings();
                                         const auto value = KavoUtils::Data::settingValueByName(args[0]);
                                         if (!value) return "no setting named '" + args[0] + "'";
                                         std::printf("%s=%s\n", args[0].c_str(), value->c_str());
                                         // Output to a pipe or file is normally held in a buffer,
                                         // so the flush lets a waiting reader see the line at
                                         // once.
                                         std::fflush(stdout);
                                         return "";
                                     });
}

}  // namespace KavoUtils::Interface
