/*
 * Stores save texts in the preference store, with encoding and JSON checks left to the inherited
 * cipher and decode. Reading reports failure by exception, while writing reports it through the
 * completion event.
 */
#include "kavo/data/FallbackSaveFileIO.h"

#include <stdexcept>

#include "engine/core/Console.h"
#include "engine/platform/PreferenceStore.h"

namespace KavoUtils::Data::IO {

using engine::PreferenceStore;

std::string FallbackSaveFileIO::ReadFile(const std::string&, const std::string& fileName, bool encrypted) {
    const bool has = PreferenceStore::hasKey(fileName);
    // Tested before the missing-key case, because a store that failed to load would also seem to
    // lack the key, and the caller must be able to tell the two apart.
    if (const std::string error = PreferenceStore::readError(); !error.empty())
        throw Common::SaveFileUnreadable("FallbackSaveFileIO: " + error);
    if (!has) throw std::runtime_error("Could not read SaveFile!");
    return decode(PreferenceStore::getString(fileName), encrypted, "Could not parse data");
}

void FallbackSaveFileIO::WriteFile(const std::string&, const std::string& fileName, const std::string& data,
                                   bool encrypted) {
    bool ok = false;
    try {
        PreferenceStore::setString(fileName, encrypted ? crypto->Encrypt(data) : data);
        ok = PreferenceStore::save();
    } catch (const std::exception& e) {
        engine::Console::warning(std::string("FallbackSaveFileIO: ") + e.what());
    }
    // Raised outside the try block, so an exception from a subscriber is not mistaken for a failed
    // write.
    if (FileWriteCompelte.hasSubscribers()) FileWriteCompelte(ok);
}

bool FallbackSaveFileIO::SaveFileExists(const std::string&, const std::string& fileName) {
    try {
        return PreferenceStore::hasKey(fileName) || !PreferenceStore::readError().empty();
    } catch (...) {
        return false;
    }
}

}  // namespace KavoUtils::Data::IO
