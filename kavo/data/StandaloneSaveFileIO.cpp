#include "kavo/data/StandaloneSaveFileIO.h"

#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <filesystem>
#include <functional>
#include <mutex>
#include <set>
#include <stdexcept>
#include <thread>

#include "engine/core/Console.h"
#include "engine/platform/AtomicFile.h"
#include "engine/platform/Paths.h"
#include "engine/runtime/Frames.h"

namespace KavoUtils::Data::IO {

namespace {

namespace fs = std::filesystem;

// One thread writes every save file of the process, in the order the writes were asked for.
class BackgroundWriter {
public:
    using Done = std::function<void(bool ok)>;

    BackgroundWriter() : thread_([this] { run(); }) {}
    ~BackgroundWriter() {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        wake_.notify_all();
        thread_.join();
    }

    void submit(std::string path, std::string text, Done done) {
        {
            std::lock_guard lock(mutex_);
            // A waiting write of the same file would be overwritten at once: write only the newer
            // text, and report its outcome to both callers.
            for (Job& job : queue_) {
                if (job.path == path) {
                    job.text = std::move(text);
                    job.done.push_back(std::move(done));
                    return;
                }
            }
            queue_.push_back(Job{std::move(path), std::move(text), {std::move(done)}});
        }
        wake_.notify_all();
    }

    void waitIdle() {
        std::unique_lock lock(mutex_);
        idle_.wait(lock, [this] { return queue_.empty() && !busy_; });
    }

    // A forked child has the parent's writer without its thread: it gets a new one (the old one
    // is left alone, its lock may be held by a thread that no longer exists).
    static BackgroundWriter& get() {
        // The main thread's queue must outlive the writer, whose thread posts into it until the
        // writer is destroyed at exit: using it before the writer's static makes it the older one.
        static const bool queueFirst = (engine::MainThread::post([] {}), true);
        (void)queueFirst;
        static std::unique_ptr<BackgroundWriter> writer;
        static pid_t owner = 0;
        static std::mutex guard;
        std::lock_guard lock(guard);
        if (!writer || owner != ::getpid()) {
            if (writer) (void)writer.release();
            writer = std::make_unique<BackgroundWriter>();
            owner = ::getpid();
        }
        return *writer;
    }

private:
    struct Job {
        std::string path;
        std::string text;
        std::vector<Done> done;
    };

    void run() {
        std::unique_lock lock(mutex_);
        for (;;) {
            wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
            if (queue_.empty()) return;  // stopping, and every write is done
            Job job = std::move(queue_.front());
            queue_.pop_front();
            busy_ = true;
            lock.unlock();
            const bool ok = write(job);
            for (Done& done : job.done) engine::MainThread::post([done = std::move(done), ok] { done(ok); });
            lock.lock();
            busy_ = false;
            if (queue_.empty()) idle_.notify_all();
        }
    }

    bool write(const Job& job) {
        if (cleaned_.insert(job.path).second) engine::AtomicFile::removeStaleTemporaries(job.path);
        std::string error;
        for (int attempt = 1; attempt <= StandaloneSaveFileIO::MAX_RETRIES; ++attempt) {
            if (engine::AtomicFile::write(job.path, job.text, error)) return true;
            if (attempt < StandaloneSaveFileIO::MAX_RETRIES)
                std::this_thread::sleep_for(std::chrono::milliseconds(200));
        }
        engine::Console::warning("StandaloneSaveFileIO: " + error);
        return false;
    }

    std::mutex mutex_;
    std::condition_variable wake_, idle_;
    std::deque<Job> queue_;
    bool busy_ = false;
    bool stopping_ = false;
    std::set<std::string> cleaned_;  // writer thread only
    std::thread thread_;
};

// Names come from the product file and from profile names; neither may step out of the folder.
bool isPlainName(const std::string& name) {
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
           name.find('\\') == std::string::npos && name.find('\0') == std::string::npos;
}

}  // namespace

StandaloneSaveFileIO::StandaloneSaveFileIO()
    : baseFolder(engine::Paths::documentsPath()), alive_(std::make_shared<bool>(true)) {}

StandaloneSaveFileIO::~StandaloneSaveFileIO() = default;

std::string StandaloneSaveFileIO::filePath(const std::string& folderName, const std::string& fileName) const {
    if (!isPlainName(folderName) || !isPlainName(fileName))
        throw std::invalid_argument(
            "StandaloneSaveFileIO: a save-file folder or name may not contain a path: \"" + folderName +
            "\", \"" + fileName + "\"");
    return baseFolder + "/" + folderName + "/" + fileName + ".sav";
}

std::string StandaloneSaveFileIO::ReadFile(const std::string& folderName, const std::string& fileName,
                                           bool encrypted) {
    // A read sees this process's own writes: a file still queued for the writer is finished first.
    BackgroundWriter::get().waitIdle();
    std::string text, error;
    if (!engine::AtomicFile::read(filePath(folderName, fileName), text, error))
        throw Common::SaveFileUnreadable(error);
    return decode(text, encrypted, "Cpuld not parse data");
}

void StandaloneSaveFileIO::WriteFile(const std::string& folderName, const std::string& fileName,
                                     const std::string& data, bool encrypted) {
    auto complete = [this](bool ok) {
        if (FileWriteCompelte.hasSubscribers()) FileWriteCompelte(ok);
    };
    std::string path;
    try {
        path = filePath(folderName, fileName);
        fs::create_directories(fs::path(path).parent_path());
    } catch (const std::exception& e) {
        engine::Console::warning(std::string("StandaloneSaveFileIO: ") + e.what());
        complete(false);
        return;
    }
    std::string text = encrypted ? crypto->Encrypt(data) : data;
    engine::Console::log("Writing to " + path);
    std::weak_ptr<bool> alive = alive_;
    BackgroundWriter::get().submit(std::move(path), std::move(text), [alive, complete](bool ok) {
        if (!alive.expired()) complete(ok);
    });
}

bool StandaloneSaveFileIO::SaveFileExists(const std::string& folderName, const std::string& fileName) {
    BackgroundWriter::get().waitIdle();
    try {
        // Anything in the file's place counts, and so does a folder that cannot be looked into:
        // ReadFile then says what is wrong, and the copy is left alone.
        std::error_code ec;
        return fs::status(filePath(folderName, fileName), ec).type() != fs::file_type::not_found;
    } catch (...) {
        return false;
    }
}

void StandaloneSaveFileIO::waitForPendingWrites() {
    BackgroundWriter::get().waitIdle();
}

}  // namespace KavoUtils::Data::IO
