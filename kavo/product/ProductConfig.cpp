/*
 * Reads a product's JSON file into a configuration component and hands the settings to the rest of
 * the application. loadFromFile checks the text, fills a temporary ProductConfig and copies it
 * over only when nothing was refused; awake then publishes the component as the shared instance,
 * passes its chapters to the registrar and listens for new sound managers to give them the saved
 * volumes. Loading has to come before awake, since awake reports unset fields and registers
 * chapters from the values it finds at that moment. The remaining methods look up titles, folders,
 * keys and addresses, or check names.
 */
#include "kavo/product/ProductConfig.h"

#include <algorithm>
#include <cctype>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

#include "engine/core/Console.h"
#include "engine/core/JsonDepth.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/platform/AtomicFile.h"
#include "kavo/settings/SettingsFactory.h"
#include "kavo/sound/SoundLayer.h"
#include "kavo/sound/SoundManager.h"

namespace KavoUtils::Interface {

// Must be set before awake runs, which otherwise logs an error and leaves the chapters
// unregistered.
ProductConfig::ChapterRegistrar ProductConfig::chapterRegistrar = nullptr;

namespace {
// Not owned here: awake points it at the component, and onDestroy or the destructor clears it, so
// getInstance gives null before the first awake and after the end.
ProductConfig* g_instance = nullptr;

// The accepted spellings are matched exactly, case included; loadFromFile tests for a key here
// before calling at, which would throw on a missing one.
const std::map<std::string, VersionDisplayAlignment> kAlignments = {
    {"TopLeft", VersionDisplayAlignment::TopLeft},
    {"TopRight", VersionDisplayAlignment::TopRight},
    {"BottomLeft", VersionDisplayAlignment::BottomLeft},
    {"BottomRight", VersionDisplayAlignment::BottomRight},
};

// "chapters": [ { "title": "...", "actions": [ { "type": "MOVIE", "subType": "PART",
// "target": "cap1part1" }, ... ] }, ... ]
bool readChapters(const nlohmann::json& doc, const std::string& path,
                  std::vector<InterfacePlayList::CapitolList>& out, std::vector<std::string>& titles,
                  std::vector<std::string>& titlesEn, std::string& error) {
    using namespace InterfacePlayList;
    // A product without chapters is still valid; awake only lists them among the undefined values.
    if (!doc.contains("chapters")) return true;
    const auto& list = doc["chapters"];
    const std::string file = "product file " + path + ": ";
    if (!list.is_array()) {
        error = file + "\"chapters\" must be a list";
        return false;
    }
    for (std::size_t c = 0; c < list.size(); ++c) {
        // Positions in error messages count from 1, so list index 0 is reported as "chapter 1",
        // and the same goes for actions.
        const std::string where = "chapter " + std::to_string(c + 1);
        const auto& chapter = list[c];
        if (!chapter.is_object() || !chapter.contains("actions") || !chapter["actions"].is_array()) {
            error = file + where + " must be an object with a list \"actions\"";
            return false;
        }
        for (const char* key : {"title", "title_en"})
            if (chapter.contains(key) && !chapter[key].is_string()) {
                error = file + where + ": \"" + key + "\" must be a string";
                return false;
            }
        // One entry goes into each title list for every chapter, empty when the key is absent, so
        // that an index means the same chapter in titles, titlesEn and out. They are added before
        // the actions are checked, which does no harm because the caller drops all three lists on
        // failure.
        titles.push_back(chapter.value("title", std::string()));
        titlesEn.push_back(chapter.value("title_en", std::string()));
        const auto& actions = chapter["actions"];
        // Sized up front with null pointers; the loop fills each slot or leaves the function with
        // an error, so a list that reaches out has no gaps.
        CapitolList capitol(actions.size());
        for (std::size_t a = 0; a < actions.size(); ++a) {
            const std::string at = where + ", action " + std::to_string(a + 1) + ": ";
            const auto& item = actions[a];
            if (!item.is_object()) {
                error = file + at + "must be an object";
                return false;
            }
            ActionType type{};
            if (!item.contains("type") || !item["type"].is_string() ||
                !actionTypeFromName(item["type"].get<std::string>(), type)) {
                error = file + at + "\"type\" must be GAME, MOVIE, JUMPER or NONE";
                return false;
            }
            ActionSubType subType = ActionSubType::NONE;
            // An absent subtype stays NONE, but one that is present with an unknown name is an
            // error and does not fall back to NONE.
            if (item.contains("subType") &&
                (!item["subType"].is_string() ||
                 !actionSubTypeFromName(item["subType"].get<std::string>(), subType))) {
                error = file + at +
                        "\"subType\" must be NONE, PART, GAME_INTRO, GAME_DIFICULTY, NON_VISUAL or "
                        "NONE_BLOCKING_OUTRO";
                return false;
            }
            std::string target;
            if (item.contains("target")) {
                if (!item["target"].is_string()) {
                    error = file + at + "\"target\" must be a string";
                    return false;
                }
                target = item["target"].get<std::string>();
            }
            // A target names a scene or a movie file.
            if (!target.empty() && !ProductConfig::isPlainName(target)) {
                error = file + at + "the target \"" + target + "\" must be a plain name " +
                        ProductConfig::PLAIN_NAME_RULE;
                return false;
            }
            // Only a NONE action may go without a target. One that it does give must still pass
            // the name checks above and below.
            if (type != ActionType::NONE && target.empty()) {
                error = file + at + "a " + toString(type) + " action needs a \"target\"";
                return false;
            }
            // The element number is read from the target's end, so a target must not be all digits.
            if (!target.empty() && target.find_first_not_of("0123456789") == std::string::npos) {
                // InterfaceActionNameParser::trailingNumber throws std::out_of_range for such a
                // target, so "12" is refused here at load time while "cap12" passes.
                error = file + at + "the target \"" + target + "\" must begin with a non-digit character";
                return false;
            }
            capitol[a] = std::make_shared<InterfaceAction>(type, target, subType);
        }
        out.push_back(std::move(capitol));
    }
    return true;
}
}  // namespace

ProductConfig* ProductConfig::getInstance() {
    return g_instance;
}

void ProductConfig::awake() {
    engine::Console::log("VERSION:" + VERSION_STRING);
    // Keeps the object alive across scene changes, so the shared instance set on the next line
    // stays valid when a new scene loads.
    engine::Object::dontDestroyOnLoad(&object());
    g_instance = this;
    // An unset value only warns: a product may leave fields it does not use undefined.
    std::string undefined;
    const std::pair<const char*, const std::string*> fields[] = {
        {"PRODUCT_NAME", &PRODUCT_NAME},
        {"PACKAGE_NAME", &PACKAGE_NAME},
        {"PRODUCT_ID", &PRODUCT_ID},
        {"VERSION_STRING", &VERSION_STRING},
        {"SAVEFILE_FOLDER_NAME", &SAVEFILE_FOLDER_NAME},
        {"SETTINGS_FILE_NAME", &SETTINGS_FILE_NAME},
        {"STREAMING_URL_BASE", &STREAMING_URL_BASE},
        {"DOWNLOAD_URL_BASE", &DOWNLOAD_URL_BASE},
        {"CRASH_REPORTING_UUID", &CRASH_REPORTING_UUID},
        {"UPDATER_PACKAGE_SUFFIX", &UPDATER_PACKAGE_SUFFIX},
    };
    // Gathers the names into one comma-separated warning, for example "PRODUCT_ID,chapters". A
    // field counts as unset only when it holds exactly "UNDEFINED"; an empty string does not.
    for (const auto& [name, value] : fields)
        if (*value == "UNDEFINED") undefined += (undefined.empty() ? "" : ",") + std::string(name);
    if (chapters.empty()) undefined += (undefined.empty() ? "" : ",") + std::string("chapters");
    // An object named CONFIG_DEBUG may leave values unset without a warning.
    if (!undefined.empty() && object().name() != "CONFIG_DEBUG")
        engine::Console::warning("The following are/is UNDEFINED: " + undefined);
    if (!chapters.empty()) {
        if (chapterRegistrar)
            chapterRegistrar(chapters);
        else
            engine::Console::error("ProductConfig: nothing takes the chapters in this build");
    }
    // Drops the subscription of an earlier awake first; otherwise a second awake would leave two
    // handlers and set the volumes twice for each new manager.
    Sound::SoundManager::OnSoundManagerCreated.remove(soundManagerSubscription_);
    soundManagerSubscription_ =
        subscribe(Sound::SoundManager::OnSoundManagerCreated,
                  [this](std::shared_ptr<Sound::SoundManager> manager) { SoundManagerCreated(manager); });
    Sound::SoundManager::setMixer(defaultAudioMixer);
}

ProductConfig::~ProductConfig() {
    // By key, not by id: a copy of this component (a product read for checking) holds the id too.
    Sound::SoundManager::OnSoundManagerCreated.removeKey(this);
    // The comparison matters because loadFromFile creates and destroys a temporary ProductConfig:
    // without it, reading a file would clear the pointer to the live component.
    if (g_instance == this) g_instance = nullptr;
}

void ProductConfig::onDestroy() {
    Sound::SoundManager::OnSoundManagerCreated.remove(soundManagerSubscription_);
    // Forgets the id once it is removed, so it cannot be used again for a subscription that is
    // gone.
    soundManagerSubscription_ = 0;
    if (g_instance == this) g_instance = nullptr;
}

std::string ProductConfig::chapterTitle(std::size_t index, const std::string& language) const {
    // "en" selects the English titles and any other code the main list. With English titles {"",
    // "Two"}, index 0 falls through to the main title of the same chapter and index 1 gives "Two";
    // an index past the end of the main list gives an empty string.
    const auto& titles = language == "en" ? chapterTitlesEn : chapterTitles;
    if (index < titles.size() && !titles[index].empty()) return titles[index];
    return index < chapterTitles.size() ? chapterTitles[index] : std::string();
}

std::string ProductConfig::movieFolder(const std::string& language) const {
    // Tries the asked language, then "ro", then gives an empty string when neither has a folder. A
    // language without an entry of its own therefore shares the Romanian folder if there is one.
    if (auto it = movieFolders.find(language); it != movieFolders.end()) return it->second;
    if (auto it = movieFolders.find("ro"); it != movieFolders.end()) return it->second;
    return {};
}

bool ProductConfig::isContentsFolder(const std::string& folder) {
    if (folder.empty() || folder.front() == '/' || folder.back() == '/') return false;
    std::size_t start = 0;
    while (start <= folder.size()) {
        // Cuts out one segment per round, with min standing in for the end when no slash is left.
        // For "a/b" the segments are "a" (0 to 1) and "b" (2 to 3), and start then becomes 4 and
        // ends the loop. "a//b" fails on its empty middle segment, and "a/../b" on the dots.
        const std::size_t end = std::min(folder.find('/', start), folder.size());
        if (!isPlainName(folder.substr(start, end - start))) return false;
        start = end + 1;
    }
    return true;
}

std::optional<std::string> ProductConfig::GetUpdatePackageSuffix() const {
    return GetUpdatePackageSuffix(std::optional<std::string>(UPDATER_PACKAGE_SUFFIX));
}

std::optional<std::string> ProductConfig::GetUpdatePackageSuffix(const std::optional<std::string>& suffix) {
    // No value, only blanks, and "undefined" in any letter case all mean that there is no suffix.
    // Otherwise the blanks around it are cut and its letter case is kept: " -Beta " gives "-Beta".
    if (!suffix) return std::nullopt;
    const char* blanks = " \t\r\n\v\f";
    const auto first = suffix->find_first_not_of(blanks);
    if (first == std::string::npos) return std::nullopt;
    const auto last = suffix->find_last_not_of(blanks);
    std::string trimmed = suffix->substr(first, last - first + 1);
    std::string lower = trimmed;
    // The cast to unsigned char is needed because tolower is undefined for negative values, which
    // a plain char can hold for non-ASCII bytes.
    for (char& ch : lower) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    if (lower == "undefined") return std::nullopt;
    return trimmed;
}

void ProductConfig::SoundManagerCreated(const std::shared_ptr<Sound::SoundManager>& sManager) {
    engine::Console::log("Sound Manager recreated aplying volume!");
    auto* settings = KavoUtils::Data::SettingsFactory::Settings();
    // A manager made before start-up installed the settings gets them from start-up itself.
    if (!sManager || !settings) return;
    const std::pair<const std::string&, float> volumes[] = {
        {Sound::SoundManager::SFX, settings->sfxVolume()},
        {Sound::SoundManager::VOICE, settings->voiceVolume()},
        {Sound::SoundManager::BACKGROUND, settings->backgroundVolume()},
    };
    // A layer that the manager does not have is skipped, and the others still get their volume.
    for (const auto& [name, volume] : volumes)
        if (auto layer = sManager->getLayerByName(name)) layer->setVolume(volume);
}

std::string ProductConfig::key(const std::string& name) const {
    auto it = keys.find(name);
    // An empty value is treated like a missing key: both log an error and give an empty string, so
    // a caller has one case to test. publisherAddress differs, as it returns an empty entry
    // without an error.
    if (it == keys.end() || it->second.empty()) {
        engine::Console::error("ProductConfig: the product has no key \"" + name + "\"");
        return {};
    }
    return it->second;
}

std::string ProductConfig::publisherAddress(const std::string& name) const {
    auto it = publisher.find(name);
    if (it == publisher.end()) {
        engine::Console::error("ProductConfig: the product has no publisher address \"" + name + "\"");
        return {};
    }
    return it->second;
}

bool ProductConfig::isPlainName(const std::string& name) {
    // Two dots in a row are refused anywhere, so "a..b" fails as well as "..", while single dots
    // as in "cap1.part1" pass.
    if (name.empty() || name == "." || name.find("..") != std::string::npos) return false;
    // Slashes, backslashes and colons are not on the list, so a plain name cannot hold a path
    // separator or a drive. The unsigned type keeps isalnum within its valid range for non-ASCII
    // bytes.
    for (unsigned char c : name)
        if (!std::isalnum(c) && c != ' ' && c != '_' && c != '.' && c != '-') return false;
    return true;
}

bool ProductConfig::loadFromFile(const std::string& path, std::string& error) {
    std::string text, readError;
    if (!engine::AtomicFile::read(path, text, readError)) {
        error = "product file " + path + ": cannot be opened (" + readError + ")";
        return false;
    }
    // Runs on the raw text, so a file nested too deeply is refused before the parser builds
    // anything from it.
    if (!engine::jsonDepthWithin(text)) {
        error = "product file " + path + ": malformed JSON: nested deeper than " +
                std::to_string(engine::MAX_JSON_DEPTH) + " levels";
        return false;
    }
    nlohmann::json doc;
    // A scene named twice in "games" would silently keep the last kind: note each repeat.
    std::vector<std::string> repeatedGames;
    std::set<std::string> gameScenes;
    std::string topKey;
    // Called by the parser as it reads. Keys of the top-level object arrive at depth 1 and keys of
    // an object inside it at depth 2, so topKey tells which section a depth 2 key belongs to. If
    // "games" names "cap1game1" twice, the second insert fails and the name is noted.
    auto noteRepeats = [&](int depth, nlohmann::json::parse_event_t event, nlohmann::json& parsedValue) {
        if (event == nlohmann::json::parse_event_t::key && parsedValue.is_string()) {
            if (depth == 1)
                topKey = parsedValue.get<std::string>();
            else if (depth == 2 && topKey == "games" &&
                     !gameScenes.insert(parsedValue.get<std::string>()).second)
                repeatedGames.push_back(parsedValue.get<std::string>());
        }
        // Returning true keeps the value in the document; false would make the parser drop it.
        return true;
    };
    try {
        doc = nlohmann::json::parse(text, noteRepeats);
    } catch (const nlohmann::json::exception& e) {  // bad syntax, and numbers too large to hold
        error = "product file " + path + ": malformed JSON: " + e.what();
        return false;
    }
    if (!doc.is_object()) {
        error = "product file " + path + ": the top level must be an object";
        return false;
    }

    // Read into a copy first so a bad file leaves nothing half-configured.
    ProductConfig parsed;
    auto readString = [&](const char* name, std::string& field) -> bool {
        // An absent key leaves the default of the fresh copy. Since that copy later replaces the
        // current values, loading a second file resets what it leaves out instead of keeping the
        // earlier value.
        if (!doc.contains(name)) return true;
        if (!doc[name].is_string()) {
            error = std::string("product file ") + path + ": \"" + name + "\" must be a string";
            return false;
        }
        field = doc[name].get<std::string>();
        return true;
    };
    auto readMap = [&](const char* name, std::map<std::string, std::string>& field) -> bool {
        if (!doc.contains(name)) return true;
        if (!doc[name].is_object()) {
            error = std::string("product file ") + path + ": \"" + name + "\" must be an object";
            return false;
        }
        for (auto& [k, v] : doc[name].items()) {
            if (!v.is_string()) {
                error = std::string("product file ") + path + ": \"" + name + "." + k + "\" must be a string";
                return false;
            }
            field[k] = v.get<std::string>();
        }
        return true;
    };
    // The chain stops at the first failure, so error describes the first bad field in this order.
    const bool ok =
        readString("PRODUCT_NAME", parsed.PRODUCT_NAME) && readString("PACKAGE_NAME", parsed.PACKAGE_NAME) &&
        readString("PRODUCT_ID", parsed.PRODUCT_ID) && readString("VERSION_STRING", parsed.VERSION_STRING) &&
        readString("SAVEFILE_FOLDER_NAME", parsed.SAVEFILE_FOLDER_NAME) &&
        readString("SETTINGS_FILE_NAME", parsed.SETTINGS_FILE_NAME) &&
        readString("STREAMING_URL_BASE", parsed.STREAMING_URL_BASE) &&
        readString("DOWNLOAD_URL_BASE", parsed.DOWNLOAD_URL_BASE) &&
        readString("CRASH_REPORTING_UUID", parsed.CRASH_REPORTING_UUID) &&
        readString("UPDATER_PACKAGE_SUFFIX", parsed.UPDATER_PACKAGE_SUFFIX) && readMap("keys", parsed.keys) &&
        readMap("publisher", parsed.publisher);
    if (!ok) return false;
    // These become folder and file names: a path in one would put the app's files elsewhere.
    const auto suffix = GetUpdatePackageSuffix(std::optional<std::string>(parsed.UPDATER_PACKAGE_SUFFIX));
    const std::pair<const char*, const std::string*> pathNames[] = {
        {"PRODUCT_NAME", &parsed.PRODUCT_NAME},
        {"SAVEFILE_FOLDER_NAME", &parsed.SAVEFILE_FOLDER_NAME},
        {"SETTINGS_FILE_NAME", &parsed.SETTINGS_FILE_NAME},
        {"UPDATER_PACKAGE_SUFFIX", suffix ? &*suffix : nullptr},
    };
    for (const auto& [name, value] : pathNames) {
        if (value && !isPlainName(*value)) {
            error = std::string("product file ") + path + ": \"" + name + "\" must be a plain name " +
                    PLAIN_NAME_RULE;
            return false;
        }
    }
    // The flags are read with doc.value at the very end, which throws on a value of another type.
    // Checking them here keeps that exception from striking after part of the members has been
    // replaced.
    for (const char* flag : {"isDebugConfig", "showVersionText", "checkForUpdatesAtStartup", "grownUpGate"}) {
        if (doc.contains(flag) && !doc[flag].is_boolean()) {
            error = std::string("product file ") + path + ": \"" + flag + "\" must be true or false";
            return false;
        }
    }
    if (doc.contains("versionDisplayAlignment")) {
        const auto& a = doc["versionDisplayAlignment"];
        if (!a.is_string() || !kAlignments.count(a.get<std::string>())) {
            error = "product file " + path +
                    ": \"versionDisplayAlignment\" must be TopLeft, TopRight, BottomLeft or BottomRight";
            return false;
        }
        parsed.versionDisplayAlignment = kAlignments.at(a.get<std::string>());
    }

    if (!readChapters(doc, path, parsed.chapters, parsed.chapterTitles, parsed.chapterTitlesEn, error))
        return false;
    if (!readMap("games", parsed.games)) return false;
    // A bad movie folder is left out with an error rather than refusing the product: the movies
    // of that language then play from the default folder.
    if (doc.contains("movies")) {
        // Comes after the checks that can refuse the file, so an error logged here belongs to a
        // product that does load.
        const auto& folders = doc["movies"];
        if (!folders.is_object()) {
            engine::Console::error("product file " + path +
                                   ": \"movies\" must be an object of folders by language; it is ignored");
        } else {
            for (const auto& [language, folder] : folders.items()) {
                if (folder.is_string() && isContentsFolder(folder.get<std::string>())) {
                    // With "en" set to "movies/en" and "ro" set to "/movies", only the "en" entry
                    // is stored.
                    parsed.movieFolders[language] = folder.get<std::string>();
                    continue;
                }
                engine::Console::error("product file " + path + ": \"movies." + language +
                                       "\" must be a folder inside the contents " + PLAIN_NAME_RULE +
                                       "; the default folder is kept");
            }
        }
    }

    // From here on nothing is refused. Members are copied one by one, so the sound subscription
    // and the audio mixer of this component are left as they were.
    PRODUCT_NAME = parsed.PRODUCT_NAME;
    PACKAGE_NAME = parsed.PACKAGE_NAME;
    PRODUCT_ID = parsed.PRODUCT_ID;
    VERSION_STRING = parsed.VERSION_STRING;
    SAVEFILE_FOLDER_NAME = parsed.SAVEFILE_FOLDER_NAME;
    SETTINGS_FILE_NAME = parsed.SETTINGS_FILE_NAME;
    STREAMING_URL_BASE = parsed.STREAMING_URL_BASE;
    DOWNLOAD_URL_BASE = parsed.DOWNLOAD_URL_BASE;
    CRASH_REPORTING_UUID = parsed.CRASH_REPORTING_UUID;
    UPDATER_PACKAGE_SUFFIX = parsed.UPDATER_PACKAGE_SUFFIX;
    keys = std::move(parsed.keys);
    publisher = std::move(parsed.publisher);
    versionDisplayAlignment = parsed.versionDisplayAlignment;
    _isDebugConfig = doc.value("isDebugConfig", false);
    chapters = std::move(parsed.chapters);
    games = std::move(parsed.games);
    movieFolders = std::move(parsed.movieFolders);
    // Repeats do not stop the load; their names are kept so that they can be reported later.
    repeatedGameScenes = std::move(repeatedGames);
    chapterTitles = std::move(parsed.chapterTitles);
    chapterTitlesEn = std::move(parsed.chapterTitlesEn);
    // Must follow the move into chapters, as it counts the member and not the emptied copy.
    chapterCount = chapters.size();
    // The defaults for absent flags differ: the version text and the grown-up gate are on, the
    // update check at start-up is off.
    showVersionText = doc.value("showVersionText", true);
    checkForUpdatesAtStartup = doc.value("checkForUpdatesAtStartup", false);
    grownUpGate = doc.value("grownUpGate", true);
    // Set only on success, so after a refused file it still names the last one that was loaded.
    sourcePath_ = path;
    return true;
}

}  // namespace KavoUtils::Interface
