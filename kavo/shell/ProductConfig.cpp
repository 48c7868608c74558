/*
 * Loads a product's settings from a JSON file and publishes the component holding them as the
 * global instance. A load runs in two stages: values are read and checked in a scratch copy, then
 * assigned to the real fields, so a rejected file changes nothing but the error text. Waking logs
 * the version and warns about values that are still undefined, judging the fields as they stand at
 * that moment, so a load has to come before it to be reflected there. Lookups of keys and
 * publisher addresses report a missing name on the console and return an empty string instead of
 * throwing.
 */
#include "kavo/shell/ProductConfig.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/Console.h"
#include "engine/core/Object.h"

namespace KavoUtils::Interface {

namespace {
// Not an owner: awake sets it and onDestroy clears it, so it is null until a config has woken.
ProductConfig* g_instance = nullptr;

// Names match exactly, including case. The error text in loadFromFile spells out the same four, so
// a new alignment has to be added in both places.
const std::map<std::string, VersionDisplayAlignment> kAlignments = {
    {"TopLeft", VersionDisplayAlignment::TopLeft},
    {"TopRight", VersionDisplayAlignment::TopRight},
    {"BottomLeft", VersionDisplayAlignment::BottomLeft},
    {"BottomRight", VersionDisplayAlignment::BottomRight},
};
}  // namespace

ProductConfig* ProductConfig::getInstance() { return g_instance; }

void ProductConfig::awake() {
    engine::Console::log("VERSION:" + VERSION_STRING);
    engine::Object::dontDestroyOnLoad(&object());
    g_instance = this;
    // An unset value only warns: a product may leave fields it does not use undefined.
    std::string undefined;
    // Pointers rather than copies, paired with the names to print. If PRODUCT_ID and the chapters
    // are unset, the warning ends in "PRODUCT_ID,chapters".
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
    for (const auto& [name, value] : fields)
        if (*value == "UNDEFINED") undefined += (undefined.empty() ? "" : ",") + std::string(name);
    // A number cannot hold the text marker, so zero stands for undefined here. loadFromFile stores
    // zero when the chapters are absent, empty or not an array.
    if (chapterCount == 0) undefined += (undefined.empty() ? "" : ",") + std::string("chapters");
    if (!undefined.empty() && object().name() != "CONFIG_DEBUG")
        engine::Console::warning("The following are/is UNDEFINED: " + undefined);
}

void ProductConfig::onDestroy() {
    // A config that woke later has already replaced the pointer, and destroying the older one must
    // not clear it.
    if (g_instance == this) g_instance = nullptr;
}

std::string ProductConfig::key(const std::string& name) const {
    auto it = keys.find(name);
    // An empty value counts as missing, so a key left blank in the product file is reported here
    // rather than passed on silently.
    if (it == keys.end() || it->second.empty()) {
        engine::Console::error("ProductConfig: the product has no key \"" + name + "\"");
        return {};
    }
    return it->second;
}

std::string ProductConfig::publisherAddress(const std::string& name) const {
    auto it = publisher.find(name);
    // Unlike key(), an address that is present but empty is returned without an error.
    if (it == publisher.end()) {
        engine::Console::error("ProductConfig: the product has no publisher address \"" + name + "\"");
        return {};
    }
    return it->second;
}

// Returns false with the reason in error; on success error is left untouched, so callers should
// test the result and not the text.
bool ProductConfig::loadFromFile(const std::string& path, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "product file " + path + ": cannot be opened";
        return false;
    }
    std::stringstream text;
    text << in.rdbuf();
    nlohmann::json doc;
    try {
        doc = nlohmann::json::parse(text.str());
    } catch (const nlohmann::json::parse_error& e) {
        error = "product file " + path + ": malformed JSON: " + e.what();
        return false;
    }
    // An array or a bare number is valid JSON too. Without this check the lookups below would find
    // no names in it and the file would pass as an empty configuration.
    if (!doc.is_object()) {
        error = "product file " + path + ": the top level must be an object";
        return false;
    }

    // Read into a copy first so a bad file leaves nothing half-configured.
    ProductConfig parsed;
    // An absent name is accepted and leaves the default of the scratch copy. Loading a second file
    // therefore resets the fields it omits instead of keeping the earlier values.
    auto readString = [&](const char* name, std::string& field) -> bool {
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
            // One bad entry rejects the whole file; the message gives its full name, such as
            // "keys.abc" for entry abc of keys.
            if (!v.is_string()) {
                error = std::string("product file ") + path + ": \"" + name + "." + k + "\" must be a string";
                return false;
            }
            field[k] = v.get<std::string>();
        }
        return true;
    };
    // The chain stops at the first failure, so error describes the first bad field in this order.
    const bool ok = readString("PRODUCT_NAME", parsed.PRODUCT_NAME) &&
                    readString("PACKAGE_NAME", parsed.PACKAGE_NAME) &&
                    readString("PRODUCT_ID", parsed.PRODUCT_ID) &&
                    readString("VERSION_STRING", parsed.VERSION_STRING) &&
                    readString("SAVEFILE_FOLDER_NAME", parsed.SAVEFILE_FOLDER_NAME) &&
                    readString("SETTINGS_FILE_NAME", parsed.SETTINGS_FILE_NAME) &&
                    readString("STREAMING_URL_BASE", parsed.STREAMING_URL_BASE) &&
                    readString("DOWNLOAD_URL_BASE", parsed.DOWNLOAD_URL_BASE) &&
                    readString("CRASH_REPORTING_UUID", parsed.CRASH_REPORTING_UUID) &&
                    readString("UPDATER_PACKAGE_SUFFIX", parsed.UPDATER_PACKAGE_SUFFIX) &&
                    readMap("keys", parsed.keys) && readMap("publisher", parsed.publisher);
    if (!ok) return false;
    // Checked before anything is assigned because doc.value() further down throws when the type
    // does not match, which would leave the fields half replaced.
    for (const char* flag : {"isDebugConfig", "showVersionText"}) {
        if (doc.contains(flag) && !doc[flag].is_boolean()) {
            error = std::string("product file ") + path + ": \"" + flag + "\" must be true or false";
            return false;
        }
    }
    if (doc.contains("versionDisplayAlignment")) {
        const auto& a = doc["versionDisplayAlignment"];
        // The type test has to come first: get<std::string>() throws on a value that is not a
        // string.
        if (!a.is_string() || !kAlignments.count(a.get<std::string>())) {
            error = "product file " + path +
                    ": \"versionDisplayAlignment\" must be TopLeft, TopRight, BottomLeft or BottomRight";
            return false;
        }
        parsed.versionDisplayAlignment = kAlignments.at(a.get<std::string>());
    }

    // No check rejects the file past this point. A new string field needs a line here as well as
    // in the chain above, or its value is read and then dropped.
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
    // Only the number of chapters is kept. A value that is not an array gives 0 without failing
    // the load.
    chapterCount = doc.contains("chapters") && doc["chapters"].is_array() ? doc["chapters"].size() : 0;
    showVersionText = doc.value("showVersionText", true);
    sourcePath_ = path;
    return true;
}

}  // namespace KavoUtils::Interface
