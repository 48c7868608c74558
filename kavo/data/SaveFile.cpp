/*
 * Holds a save file as an ordered list of key and text pairs, converting numbers and booleans as
 * they pass in and out. On construction the back ends are tried in order, and the first copy that
 * reads and parses becomes the content; failing that, the defaults do. Value objects from
 * operator[] read and change this content in memory, and Flush sends it as one JSON text to the
 * back ends. They answer through a completion event, which onFileWriteComplete turns into the done
 * flag and, on failure, a notice.
 */
#include "kavo/data/SaveFile.h"

#include <nlohmann/json.hpp>
#include <stdexcept>

#include "engine/core/Console.h"
#include "engine/core/JsonDepth.h"
#include "kavo/data/FallbackSaveFileIO.h"
#include "kavo/data/StandaloneSaveFileIO.h"
#include "kavo/data/StorageNotice.h"
#include "kavo/logging/CommonTags.h"
#include "kavo/logging/KAVOLogger.h"
#include "kavo/settings/ValueText.h"

namespace KavoUtils::Data {

namespace {

using json = nlohmann::ordered_json;

// A linear search, since the values are a plain vector that keeps the file's order. The result
// points into that vector, so it must not be used after entries are added.
const std::pair<std::string, std::string>* find(const SaveFile::Values& values, const std::string& key) {
    for (const auto& entry : values)
        if (entry.first == key) return &entry;
    return nullptr;
}

}  // namespace

// ---- Value

std::string SaveFile::Value::AsString() const {
    return file_->read(key_).value_or("");
}
int SaveFile::Value::AsInt() const {
    return ValueText::toInt(AsString());
}
float SaveFile::Value::AsFloat() const {
    return ValueText::toFloat(AsString());
}
bool SaveFile::Value::AsBool() const {
    return ValueText::toBool(AsString());
}
// Goes through read, so it is true for a key found only in the defaults and copies that default
// into the content. HasFlag does neither.
bool SaveFile::Value::exists() const {
    return file_->read(key_).has_value();
}

SaveFile::Value& SaveFile::Value::operator=(const std::string& value) {
    file_->write(key_, value);
    return *this;
}
// The typed assignments turn the value into text and end in the string overload, which alone calls
// write.
SaveFile::Value& SaveFile::Value::operator=(int value) {
    return *this = ValueText::fromInt(value);
}
SaveFile::Value& SaveFile::Value::operator=(float value) {
    return *this = ValueText::fromFloat(value);
}
SaveFile::Value& SaveFile::Value::operator=(bool value) {
    return *this = ValueText::fromBool(value);
}

// ---- SaveFile

SaveFile::SaveFile(std::string folderName, std::string fName, bool encrypted, bool forceNew,
                   std::optional<Values> defaultValues, bool debug)
    : SaveFile(platformIOLayers(), std::move(folderName), std::move(fName), encrypted, forceNew,
               std::move(defaultValues), debug) {}

SaveFile::SaveFile(IOList ioLayers, std::string folderName, std::string fName, bool /*encrypted*/,
                   bool forceNew, std::optional<Values> defaultValues, bool debug)
    : ioLayers_(std::move(ioLayers)),
      defaultValues_(defaultValues.value_or(Values{})),
      folder_(std::move(folderName)),
      name_(std::move(fName)),
      isDebug_(debug) {
    // Subscribed before ReadOrCreateFile, which may already flush. The object's address is both
    // captured and used as the removal key, so the object has to stay where it is until the
    // destructor unsubscribes it.
    for (auto& io : ioLayers_) io->FileWriteCompelte.add([this](bool ok) { onFileWriteComplete(ok); }, this);
    ReadOrCreateFile(forceNew);
}

SaveFile::~SaveFile() {
    for (auto& io : ioLayers_) io->FileWriteCompelte.removeKey(this);
}

// The order matters: with a good standalone copy, the fallback copy is not read at all.
SaveFile::IOList SaveFile::platformIOLayers() {
    IOList list;
    list.push_back(std::make_unique<IO::StandaloneSaveFileIO>());
    list.push_back(std::make_unique<IO::FallbackSaveFileIO>());
    return list;
}

// Ends in one of three ways: a copy is loaded; a copy could not be read, so the defaults serve in
// memory and writing is locked; or the defaults are flushed as a new file, over any damaged
// copies. forceNew goes straight to the last.
void SaveFile::ReadOrCreateFile(bool forceNew) {
    if (!forceNew) {
        bool anyFailed = false;
        std::string unreadable;
        for (auto& io : ioLayers_) {
            if (!io->SaveFileExists(folder_, name_)) continue;
            try {
                // parseContent throws on malformed text, so a damaged copy leads to the next back
                // end. The content is assigned only once parsing has succeeded.
                curSaveFile_ = parseContent(io->ReadFile(folder_, name_, Encrypted()));
                isNewSaveFile_ = false;
                return;
            } catch (const IO::Common::SaveFileUnreadable& e) {
                // Remembered apart from other failures, because damaged text may be replaced by a
                // new file while a copy that could not be read must not be.
                unreadable = e.what();
                Log("Failed to read SaveFile " + name_ + " using " + io->className() + ".", true);
            } catch (const std::exception&) {
                anyFailed = true;
                Log("Failed to read SaveFile " + name_ + " using " + io->className() + ".", true);
            }
        }
        if (!unreadable.empty()) {
            // A copy that cannot be read now (a permission, a pipe, a full store) may hold good
            // values: the defaults live in memory only, and no stored copy is written this run.
            keepStoredCopies_ = true;
            curSaveFile_ = defaultValues_;
            isNewSaveFile_ = true;
            Log("SaveFile " + name_ + " cannot be read (" + unreadable +
                    "): running on the defaults in memory, the stored copies are left alone",
                true);
            StorageNotice::report(StorageNotice::Problem::UNREADABLE);
            return;
        }
        if (anyFailed)
            Log("Failed to read SaveFile " + name_ + " using any available method. Will create new file!",
                true);
    }
    curSaveFile_ = defaultValues_;
    isNewSaveFile_ = true;
    Flush();
}

bool SaveFile::HasFlag(const std::string& name) const {
    return find(curSaveFile_, name) != nullptr;
}

std::vector<std::string> SaveFile::Flags() const {
    std::vector<std::string> keys;
    keys.reserve(curSaveFile_.size());
    for (const auto& entry : curSaveFile_) keys.push_back(entry.first);
    return keys;
}

// Copying the default makes it part of the content, so HasFlag finds it afterwards and the next
// Flush stores it. The entry stays valid across push_back because it points into defaultValues_,
// not into the vector that grows.
std::optional<std::string> SaveFile::read(const std::string& key) {
    if (const auto* entry = find(curSaveFile_, key)) return entry->second;
    if (const auto* entry = find(defaultValues_, key)) {
        curSaveFile_.push_back(*entry);
        return entry->second;
    }
    return std::nullopt;
}

void SaveFile::write(const std::string& key, std::string value) {
    for (auto& entry : curSaveFile_) {
        if (entry.first == key) {
            entry.second = std::move(value);
            return;
        }
    }
    curSaveFile_.emplace_back(key, std::move(value));
}

void SaveFile::Flush() {
    if (keepStoredCopies_) {
        Log("Not flushing save file " + name_ + ": its stored copies could not be read", false);
        return;
    }
    Log("Flushing save file " + name_, false);
    // Cleared before the first write; a back end that reports completion from inside WriteFile
    // would otherwise have its report overwritten.
    fileWriteDone_ = false;
    const std::string data = text();
    for (auto& io : ioLayers_) {
        try {
            io->WriteFile(folder_, name_, data, Encrypted());
        } catch (const std::exception&) {
            Log("Failed to write SaveFile " + name_ + " using " + io->className() + ".", true);
        }
    }
}

// While unreadable stored copies are being kept, the flush writes nothing and the reset affects
// memory only.
void SaveFile::CreateFile() {
    curSaveFile_ = defaultValues_;
    isNewSaveFile_ = true;
    Flush();
}

// The flag is set after a failure too: done means that a back end has answered, not that the data
// was stored.
void SaveFile::onFileWriteComplete(bool success) {
    if (!success) {
        Log("Failed to write data: " + ToString(), true);
        StorageNotice::report(StorageNotice::Problem::NOT_SAVED);
    }
    fileWriteDone_ = true;
}

std::string SaveFile::text() const {
    return contentText(curSaveFile_);
}

std::string SaveFile::ToString() const {
    return name_ + " - " + text();
}

void SaveFile::Log(const std::string& message, bool isWarning) const {
    using KavoUtils::Common::Logging::CommonTags;
    using KavoUtils::Common::Logging::KAVOLogger;
    if (isDebug_) {
        isWarning ? KAVOLogger::LogWarning(message, CommonTags::FILE_TAG)
                  : KAVOLogger::Log(message, CommonTags::FILE_TAG);
        return;
    }
    isWarning ? engine::Console::warning(message) : engine::Console::log(message);
}

// Values that are not strings become text: true gives "true", 0.5 gives "0.5", null gives an empty
// text, and a nested array or object gives its compact JSON.
SaveFile::Values SaveFile::parseContent(const std::string& jsonText) {
    // A value nested deeper is turned back into text below, one recursion per level.
    if (!engine::jsonDepthWithin(jsonText))
        throw std::runtime_error("malformed save file: nests deeper than " +
                                 std::to_string(engine::MAX_JSON_DEPTH) + " levels");
    json doc;
    try {
        doc = json::parse(jsonText);
    } catch (const json::exception& e) {
        throw std::runtime_error(std::string("malformed save file: ") + e.what());
    }
    if (!doc.is_object()) throw std::runtime_error("malformed save file: not a JSON object");
    Values values;
    values.reserve(doc.size());
    for (auto& [key, value] : doc.items()) {
        if (value.is_string())
            values.emplace_back(key, value.get<std::string>());
        else if (value.is_null())
            values.emplace_back(key, "");
        else
            values.emplace_back(key, value.dump(-1, ' ', false, json::error_handler_t::replace));
    }
    return values;
}

std::string SaveFile::contentText(const Values& values) {
    // Starting from an explicit object makes empty content come out as {} instead of null, which
    // parseContent would refuse. The ordered JSON type keeps the entries in their order.
    json doc = json::object();
    for (const auto& [key, value] : values) doc[key] = value;
    // Text that is not UTF-8 (it cannot come from the app's own values) is replaced, so that a
    // stray byte never stops the file from being written.
    return doc.dump(-1, ' ', false, json::error_handler_t::replace);
}

}  // namespace KavoUtils::Data
