#include "engine/platform/PreferenceStore.h"

#include <filesystem>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>

#include "engine/core/Console.h"
#include "engine/core/JsonDepth.h"
#include "engine/platform/AtomicFile.h"
#include "engine/platform/Paths.h"

namespace engine {

namespace {

using json = nlohmann::json;

struct Store {
    std::mutex mutex;
    std::optional<std::string> loadedFrom;  // the file the values came from; empty: not read yet
    std::string readError;                  // why the store file could not be read; empty: it could
    json values = json::object();
};

Store& store() {
    static Store s;
    return s;
}

// Called with the lock held: makes sure the values are those of the current store file. A
// problem goes to `warning`, logged by the caller once the lock is released (a console handler
// may use the store itself).
json& values(Store& s, std::string& warning) {
    const std::string path = PreferenceStore::filePath();
    if (s.loadedFrom && *s.loadedFrom == path) return s.values;
    s.loadedFrom = path;
    s.readError.clear();
    s.values = json::object();
    // Temporary files of writes that a killed process never finished.
    AtomicFile::removeStaleTemporaries(path);
    std::error_code ec;
    const auto status = std::filesystem::status(path, ec);
    if (status.type() == std::filesystem::file_type::not_found) return s.values;

    std::string text, error;
    if (ec) error = path + ": " + ec.message();
    if (error.empty() && AtomicFile::read(path, text, error)) {
        try {
            if (!jsonDepthWithin(text)) throw std::runtime_error("nested too deep");
            json doc = json::parse(text);
            if (!doc.is_object()) throw std::runtime_error("the top level is not an object");
            for (auto& [key, value] : doc.items())
                if (value.is_string() || value.is_number()) s.values[key] = value;
        } catch (const std::exception& e) {
            warning =
                "PreferenceStore: " + path + " is corrupt (" + e.what() + "); starting with an empty store";
            s.values = json::object();
        }
        return s.values;
    }
    // The file is there but cannot be read now (permissions, not a regular file, too large): its
    // values may be fine, so it is never saved over in this run.
    s.readError = error;
    warning = "PreferenceStore: " + error + "; running on values in memory, the store file is left alone";
    return s.values;
}

template <class F>
auto locked(F&& f) {
    Store& s = store();
    std::string warning;
    struct Report {
        std::string& text;
        ~Report() {
            if (!text.empty()) Console::warning(text);
        }
    } report{warning};
    std::lock_guard lock(s.mutex);
    return f(values(s, warning));
}

}  // namespace

std::string PreferenceStore::filePath() {
    return Paths::configPath() + "/preferences.json";
}

bool PreferenceStore::hasKey(const std::string& key) {
    return locked([&](json& v) { return v.contains(key); });
}

std::string PreferenceStore::getString(const std::string& key, const std::string& fallback) {
    return locked([&](json& v) {
        auto it = v.find(key);
        return (it != v.end() && it->is_string()) ? it->get<std::string>() : fallback;
    });
}

int PreferenceStore::getInt(const std::string& key, int fallback) {
    return locked([&](json& v) {
        auto it = v.find(key);
        return (it != v.end() && it->is_number_integer()) ? it->get<int>() : fallback;
    });
}

float PreferenceStore::getFloat(const std::string& key, float fallback) {
    return locked([&](json& v) {
        auto it = v.find(key);
        return (it != v.end() && it->is_number_float()) ? it->get<float>() : fallback;
    });
}

void PreferenceStore::setString(const std::string& key, const std::string& value) {
    locked([&](json& v) { v[key] = value; });
}

void PreferenceStore::setInt(const std::string& key, int value) {
    locked([&](json& v) { v[key] = value; });
}

void PreferenceStore::setFloat(const std::string& key, float value) {
    // Stored as a double so that reading the file back gives the same float.
    locked([&](json& v) { v[key] = static_cast<double>(value); });
}

void PreferenceStore::deleteKey(const std::string& key) {
    locked([&](json& v) { v.erase(key); });
}

void PreferenceStore::deleteAll() {
    locked([&](json& v) { v = json::object(); });
}

bool PreferenceStore::save() {
    std::string path, error;
    const bool ok = locked([&](json& v) {
        path = filePath();
        if (!store().readError.empty()) {
            error = "the store file could not be read, so it is left alone (" + store().readError + ")";
            return false;
        }
        std::error_code ec;
        std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
        // Strings must be UTF-8; a stray invalid byte is replaced rather than failing every save.
        return AtomicFile::write(path, v.dump(-1, ' ', false, json::error_handler_t::replace), error);
    });
    if (!ok) Console::warning("PreferenceStore: cannot save: " + error);
    return ok;
}

std::string PreferenceStore::readError() {
    std::string error;
    locked([&](json&) { error = store().readError; });
    return error;
}

void PreferenceStore::reload() {
    Store& s = store();
    std::lock_guard lock(s.mutex);
    s.loadedFrom.reset();
}

}  // namespace engine
