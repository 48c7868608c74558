/*
 * Writes a file, reads it back and counts the write as good only when the bytes match. A failed
 * attempt is repeated from a coroutine at the end of the frame, until the retry limit is passed.
 * The writes list holds the pending retries by path, and a new write to a path cancels the one
 * waiting for it. Retries run on the single component that getInstance creates on demand.
 */
#include "kavo/data/RedundantFileWriter.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/core/Console.h"
#include "engine/core/JsonDepth.h"
#include "engine/core/Object.h"
#include "engine/platform/AtomicFile.h"
#include "kavo/data/Crypto.h"

namespace KavoUtils::Data {

namespace {
engine::Handle<RedundantFileWriter> instance;
}

RedundantFileWriter* RedundantFileWriter::getInstance() {
    if (!instance) {
        auto* object = engine::Object::create("REDUNDANT_FILE_WRITER");
        // The new component is not stored here: getInstance relies on awake having set the shared
        // handle.
        object->addComponent<RedundantFileWriter>();
    }
    return instance.get();
}

void RedundantFileWriter::awake() {
    instance = handle<RedundantFileWriter>();
    engine::Object::dontDestroyOnLoad(&object());
}

void RedundantFileWriter::onDestroy() {
    // Only the registered component clears the handle, so destroying another one leaves it in
    // place.
    if (instance.get() == this) instance.reset();
}

void RedundantFileWriter::WriteFile(const std::string& path, const std::string& contents, bool testJSON,
                                    bool encrypted, int retryCount) {
    // Without this, an older retry could run later and overwrite the newer contents.
    std::erase_if(writes, [&](const DelayedWriteReference& w) {
        if (w.path != path) return false;
        stopRoutine(w.delay);
        return true;
    });

    bool ok = false;
    try {
        const std::string stored = encrypted ? IO::Common::Crypto().Encrypt(contents) : contents;
        std::string error, readBack;
        if (!engine::AtomicFile::write(path, stored, error)) throw std::runtime_error(error);
        if (!engine::AtomicFile::read(path, readBack, error)) throw std::runtime_error(error);
        if (testJSON) {
            const std::string text = encrypted ? IO::Common::Crypto().Decrypt(readBack) : readBack;
            if (!engine::jsonDepthWithin(text) || nlohmann::json::parse(text, nullptr, false).is_discarded())
                throw std::runtime_error("not JSON");
        }
        // The comparison uses the stored form, so it also catches damage that still parses as
        // JSON.
        ok = readBack == stored;
    } catch (const std::exception&) {
        ok = false;
    }
    if (ok) return;

    // Counting from 0, the attempt numbered MAX_RETRY_COUNT still schedules another, so there are
    // at most MAX_RETRY_COUNT + 2 attempts.
    if (retryCount <= MAX_RETRY_COUNT) {
        engine::Console::warning(
            "Write to: " + path +
            " failed temporaraly, will retry next frame.(retry count: " + std::to_string(retryCount) + ")");
        // The retry encrypts the plain contents again: retrying with the stored (encrypted) text
        // would encrypt it once more on every attempt, and a reader undoes at most two layers.
        auto self = std::make_shared<engine::RoutineId>(0);
        *self = startRoutine(retryAtEndOfFrame(path, contents, testJSON, encrypted, retryCount + 1, self));
        writes.push_back({*self, path});
    } else {
        engine::Console::error("Write to: " + path + " failed permenantly!");
    }
}

// The arguments are copies because they must outlast the WriteFile call. The routine's id exists
// only after startRoutine returns, so it arrives through the shared cell, which is read after the
// wait.
engine::Routine RedundantFileWriter::retryAtEndOfFrame(std::string path, std::string contents, bool testJSON,
                                                       bool encrypted, int retryCount,
                                                       std::shared_ptr<engine::RoutineId> self) {
    co_await engine::endOfFrame();
    // This retry is running now, so the write below must not cancel it as a pending one.
    std::erase_if(writes, [&](const DelayedWriteReference& w) { return w.delay == *self; });
    WriteFile(path, contents, testJSON, encrypted, retryCount);
}

}  // namespace KavoUtils::Data
