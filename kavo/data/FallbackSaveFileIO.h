#pragma once
// The save-file back end on the engine's preference store: the stored text under the file name.

#include "kavo/data/AbstractSaveFileIO.h"
#include "kavo/data/Crypto.h"

namespace KavoUtils::Data::IO {

/// Keeps the stored text under the key `fileName` (the folder is not used) and saves the
/// preference store on every write, so it completes before WriteFile returns.
class FallbackSaveFileIO : public Common::AbstractSaveFileIO<Common::Crypto> {
public:
    std::string ReadFile(const std::string& folderName, const std::string& fileName, bool encrypted) override;
    void WriteFile(const std::string& folderName, const std::string& fileName, const std::string& data,
                   bool encrypted) override;
    bool SaveFileExists(const std::string& folderName, const std::string& fileName) override;
    std::string className() const override { return "FallbackSaveFileIO"; }
};

}  // namespace KavoUtils::Data::IO
