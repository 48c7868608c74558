#pragma once
// The desktop save-file back end: documents folder + "/" + folder + "/" + file name + ".sav".

#include <memory>

#include "kavo/data/AbstractSaveFileIO.h"
#include "kavo/data/Crypto.h"

namespace KavoUtils::Data::IO {

/// Writes on a background thread so the main loop never waits for the disk: WriteFile returns
/// at once and FileWriteCompelte is raised on the main thread in a later frame. Each write
/// replaces the file atomically (a crash leaves the old or the new file); a failed write is
/// retried after 200 ms, MAX_RETRIES attempts in all. Writes of one file land in call order, and
/// a write still waiting when a newer one for the same file arrives is merged into the newer.
class StandaloneSaveFileIO : public Common::AbstractSaveFileIO<Common::Crypto> {
public:
    static constexpr int MAX_RETRIES = 5;

    /// Takes the documents folder (engine::Paths::documentsPath()) as `baseFolder`.
    StandaloneSaveFileIO();
    ~StandaloneSaveFileIO() override;

    std::string ReadFile(const std::string& folderName, const std::string& fileName, bool encrypted) override;
    void WriteFile(const std::string& folderName, const std::string& fileName, const std::string& data,
                   bool encrypted) override;
    bool SaveFileExists(const std::string& folderName, const std::string& fileName) override;
    std::string className() const override { return "StandaloneSaveFileIO"; }

    /// The file of `fileName` in `folderName`.
    std::string filePath(const std::string& folderName, const std::string& fileName) const;

    /// Blocks until every write handed to the background thread so far is on disk (or has
    /// failed for good). Their completion events still arrive on the main thread. Called at
    /// exit and by tests; a process that quits without it still finishes the writes, because
    /// the writer drains its queue before the process ends.
    static void waitForPendingWrites();

private:
    std::string baseFolder;
    std::shared_ptr<bool> alive_;  // completions posted after destruction see it expired
};

}  // namespace KavoUtils::Data::IO
