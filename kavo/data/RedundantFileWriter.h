#pragma once
// A self-checking file writer: writes, reads the file back, and retries on the next frame when
// the two differ.

#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace KavoUtils::Data {

/// One pending retry: the routine waiting for the end of the frame, and the file it writes.
struct DelayedWriteReference {
    engine::RoutineId delay = 0;
    std::string path;
};

/// Lives on its own scene object "REDUNDANT_FILE_WRITER", kept across scene loads, for the rest
/// of the process. Main thread only.
class RedundantFileWriter : public engine::Component {
public:
    static constexpr int MAX_RETRY_COUNT = 3;

    /// The writer, made with its object on first use.
    static RedundantFileWriter* getInstance();

    /// Replaces the file at `path` with `contents` (DES-encrypted first when `encrypted`), reads
    /// it back, and with `testJSON` checks that it parses as JSON. When anything fails, the
    /// write is retried at the end of the frame, up to MAX_RETRY_COUNT times, with a warning
    /// each time and an error after the last. A newer write of the same path cancels a pending
    /// retry. The file is replaced atomically, so a failed or interrupted write leaves the old
    /// file whole.
    void WriteFile(const std::string& path, const std::string& contents, bool testJSON = false,
                   bool encrypted = false, int retryCount = 0);

    /// The pending retries.
    const std::vector<DelayedWriteReference>& pendingWrites() const { return writes; }

protected:
    void awake() override;
    void onDestroy() override;

private:
    engine::Routine retryAtEndOfFrame(std::string path, std::string contents, bool testJSON, bool encrypted,
                                      int retryCount, std::shared_ptr<engine::RoutineId> self);
    std::vector<DelayedWriteReference> writes;
};

}  // namespace KavoUtils::Data
