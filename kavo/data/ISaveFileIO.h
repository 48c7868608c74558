#pragma once
// A storage back end of save files.

#include <stdexcept>
#include <string>

#include "engine/core/Event.h"

namespace KavoUtils::Data::IO::Common {

/// Raised by ReadFile when a stored copy is there but cannot be read at all (no permission, not
/// a regular file, too large, a store that could not be read): unlike a corrupt copy, it may hold
/// good values, so it must not be replaced.
class SaveFileUnreadable : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// Raised with the outcome of a write.
using FileWriteHandler = engine::Event<bool>::Handler;

class ISaveFileIO {
public:
    virtual ~ISaveFileIO() = default;

    /// Raised on the main thread when a write has finished, true on success.
    engine::Event<bool> FileWriteCompelte;

    /// The stored JSON text, decrypted when `encrypted`. Raises SaveFileUnreadable when the copy
    /// cannot be read, and another std::exception (with the reason) when it cannot be decrypted
    /// or parsed.
    virtual std::string ReadFile(const std::string& folderName, const std::string& fileName,
                                 bool encrypted) = 0;
    /// Stores `data`, encrypted first when `encrypted`; completion through FileWriteCompelte.
    virtual void WriteFile(const std::string& folderName, const std::string& fileName,
                           const std::string& data, bool encrypted) = 0;
    /// Whether this back end holds the file, or may hold it but cannot tell (an unreadable folder
    /// or store; ReadFile then raises SaveFileUnreadable). Never raises.
    virtual bool SaveFileExists(const std::string& folderName, const std::string& fileName) = 0;
    /// The back end's class name, as reports name it ("StandaloneSaveFileIO").
    virtual std::string className() const = 0;
};

}  // namespace KavoUtils::Data::IO::Common
