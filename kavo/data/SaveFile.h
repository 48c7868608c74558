#pragma once
// A save file: one JSON object of text values held in memory, read at creation from the first
// storage back end that has it and written to every back end on each Flush.

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "kavo/data/ISaveFileIO.h"

namespace KavoUtils::Data {

class SaveFile {
public:
    /// Key-value pairs in order; every value is text, as the file stores it.
    using Values = std::vector<std::pair<std::string, std::string>>;
    using IOList = std::vector<std::unique_ptr<IO::Common::ISaveFileIO>>;

    /// One entry of the file, reached through `file[key]`; transient, do not keep it past the
    /// save file's lifetime. Reading a key missing from the content but present in the defaults
    /// copies the default into the content (without a flush); reading a key in neither gives
    /// the empty text, 0 or false. Assigning adds the key. Nothing is written before Flush.
    class Value {
    public:
        std::string AsString() const;
        /// Integer text; a decimal text is truncated; anything else is 0.
        int AsInt() const;
        /// Decimal text with "." (or "," as some older files have it); anything else is 0.
        float AsFloat() const;
        /// "true"/"false" in any case; a number is true when it is not 0; anything else false.
        bool AsBool() const;
        bool exists() const;

        Value& operator=(const std::string& value);
        Value& operator=(const char* value) { return *this = std::string(value); }
        Value& operator=(int value);
        Value& operator=(float value);
        Value& operator=(double value) { return *this = static_cast<float>(value); }
        Value& operator=(bool value);

    private:
        friend class SaveFile;
        Value(SaveFile& file, std::string key) : file_(&file), key_(std::move(key)) {}
        SaveFile* file_;
        std::string key_;
    };

    /// Opens `fName` in `folderName` with the platform's back ends (desktop: the documents
    /// folder, then the preference store). The file is always encrypted, whatever `encrypted`
    /// says. `forceNew` skips reading. Without `defaultValues` the defaults are empty. `debug`
    /// sends the file's reports through the logging front end with the tag "SAVE_FILE".
    SaveFile(std::string folderName, std::string fName, bool encrypted, bool forceNew = false,
             std::optional<Values> defaultValues = std::nullopt, bool debug = false);
    /// The same over the given back ends, read in order and all written.
    SaveFile(IOList ioLayers, std::string folderName, std::string fName, bool encrypted,
             bool forceNew = false, std::optional<Values> defaultValues = std::nullopt, bool debug = false);
    ~SaveFile();
    SaveFile(const SaveFile&) = delete;
    SaveFile& operator=(const SaveFile&) = delete;

    Value operator[](const std::string& key) { return Value(*this, key); }
    bool HasFlag(const std::string& name) const;
    /// The keys of the content, in order.
    std::vector<std::string> Flags() const;

    /// Writes the content to every back end; a back end that fails is reported (in the log, and
    /// once a run on screen) and the others are still written.
    void Flush();
    /// Replaces the content with the defaults, sets IsNewSaveFile and flushes.
    void CreateFile();

    bool IsNewSaveFile() const { return isNewSaveFile_; }
    bool Encrypted() const { return true; }
    const std::string& Name() const { return name_; }
    const std::string& Folder() const { return folder_; }
    bool IsDebug() const { return isDebug_; }
    /// False from the start of a Flush until a back end reports completion.
    bool FileWriteDone() const { return fileWriteDone_; }
    /// True when a stored copy was there but could not be read: the content is the defaults, in
    /// memory only, and Flush writes nothing, so the stored copies are never replaced this run.
    bool KeepsStoredCopies() const { return keepStoredCopies_; }
    const IOList& IOLayers() const { return ioLayers_; }

    /// The content as compact JSON text, every value a string.
    std::string text() const;
    /// Name + " - " + the JSON text.
    std::string ToString() const;

    /// The back ends of this platform, in reading order.
    static IOList platformIOLayers();
    /// Parses a stored JSON text into values (numbers and booleans become their text). Raises
    /// std::runtime_error when the text is not one JSON object.
    static Values parseContent(const std::string& jsonText);
    /// The compact JSON text of `values`, every value a JSON string.
    static std::string contentText(const Values& values);

private:
    void ReadOrCreateFile(bool forceNew);
    void onFileWriteComplete(bool success);
    void Log(const std::string& message, bool isWarning) const;
    std::optional<std::string> read(const std::string& key);
    void write(const std::string& key, std::string value);

    IOList ioLayers_;
    Values defaultValues_;
    Values curSaveFile_;
    std::string folder_;
    std::string name_;
    bool isDebug_ = false;
    bool isNewSaveFile_ = false;
    bool fileWriteDone_ = true;
    bool keepStoredCopies_ = false;
};

}  // namespace KavoUtils::Data
