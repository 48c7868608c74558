/*
 * Checks the log writers against real files in a temporary data root, at two levels.
 * FileWriterTest builds writers directly and covers naming, the file count guard, the entry
 * format, threads, disk errors and disposal. FileLoggerTest goes through the front end, where a
 * message passes from KAVOLogger to the FileLogger and on to the writers whose tags match. A
 * writer's own warnings take that same path and can come back to it, so the tests that provoke
 * them run under a time limit. Files that a writer must react to are made before it is
 * constructed, because naming and the guard do their work at creation.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <future>
#include <regex>
#include <set>
#include <thread>

#include "LoggingFixture.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/platform/Application.h"
#include "kavo/events/MouseEventSystem.h"
#include "kavo/interface/InterfaceButton.h"
#include "kavo/logging/CommonTags.h"
#include "kavo/logging/DefaultFileWriter.h"
#include "kavo/logging/FileLogger.h"
#include "kavo/logging/StackTrace.h"

using namespace kavotest;
using namespace KavoUtils::Common::Logging;
using namespace KavoUtils::Common::Logging::File;
using engine::LogType;
namespace fs = std::filesystem;

namespace {

// Settings for one TestWriter. The defaults work except for the folder, which is empty and would
// be refused, so each test fills it in, mostly through FileWriterTest::setup().
struct WriterSetup {
    std::string base = "TEST";
    std::string folder;
    bool guard = false;
    int max = 10;
    std::optional<std::set<std::string>> tags = std::set<std::string>{"CUSTOM"};
    // When false, the constructor leaves CreateFile uncalled and the writer has no file.
    bool create = true;
};

/// A writer configured by the test.
class TestWriter : public LogFileWriter {
public:
    // The base name is read before the setup is moved from, since the base class is initialised
    // ahead of setup_. CreateFile has to wait for the constructor body: the overrides below read
    // setup_, and a call made from the base constructor would not reach them.
    explicit TestWriter(WriterSetup s) : LogFileWriter(s.base), setup_(std::move(s)) {
        if (setup_.create) CreateFile();
    }
    std::optional<std::set<std::string>> HandledTags() const override { return setup_.tags; }
    bool GuardFileCount() const override { return setup_.guard; }
    int MaxFileCount() const override { return setup_.max; }
    std::string FolderPath() const override { return setup_.folder; }

private:
    WriterSetup setup_;
};

/// Custom writers as the application would declare them: created without arguments.
class SaveFileWriter : public LogFileWriter {
public:
    // CreateFile is called in the most derived constructor, once the overrides it depends on are
    // in force.
    SaveFileWriter() : LogFileWriter("SAVES") { CreateFile(); }
    std::optional<std::set<std::string>> HandledTags() const override {
        return std::set<std::string>{"SAVE_FILE"};
    }
    bool GuardFileCount() const override { return true; }
    int MaxFileCount() const override { return 3; }
    std::string FolderPath() const override { return GetDefaultLogFolder(); }
};

// Its tags overlap with those of SaveFileWriter and include a level, "WARNING", so one message can
// match it several times over and it also receives the warnings that other writers cause.
class NetWriter : public LogFileWriter {
public:
    NetWriter() : LogFileWriter("NET") { CreateFile(); }
    std::optional<std::set<std::string>> HandledTags() const override {
        return std::set<std::string>{"NET", "SAVE_FILE", "WARNING"};
    }
    bool GuardFileCount() const override { return false; }
    int MaxFileCount() const override { return 10; }
    std::string FolderPath() const override { return GetDefaultLogFolder(); }
};

// Without a tag set there is nothing to look messages up by, so registration must turn this writer
// down. It opens no file, which keeps the refusal free of leftovers.
class UntaggedWriter : public LogFileWriter {
public:
    UntaggedWriter() : LogFileWriter("UNTAGGED") {}
    std::optional<std::set<std::string>> HandledTags() const override { return std::nullopt; }
    bool GuardFileCount() const override { return false; }
    int MaxFileCount() const override { return 10; }
    std::string FolderPath() const override { return GetDefaultLogFolder(); }
};

/// Forgets to open its file; takes errors.
class UnopenedWriter : public LogFileWriter {
public:
    UnopenedWriter() : LogFileWriter("UNOPENED") {}
    std::optional<std::set<std::string>> HandledTags() const override {
        return std::set<std::string>{"ERROR"};
    }
    bool GuardFileCount() const override { return false; }
    int MaxFileCount() const override { return 10; }
    std::string FolderPath() const override { return GetDefaultLogFolder(); }
};

// Formats in local time. strftime returns the number of characters it wrote, which becomes the
// length of the string; a result that did not fit would give 0 and so an empty string.
std::string stamp(std::time_t t, const char* format) {
    std::tm tm{};
    localtime_r(&t, &tm);
    char buffer[64];
    return std::string(buffer, std::strftime(buffer, sizeof buffer, format, &tm));
}

/// The names the writer may choose in the next few seconds, for files made before it.
std::vector<std::string> stemsFromNow(const std::string& base, int seconds) {
    std::vector<std::string> stems;
    const std::time_t now = std::time(nullptr);
    // The clock may move on between making the files and constructing the writer, so the following
    // seconds are covered too: with seconds = 3 the stems are for now, now + 1 and now + 2.
    for (int i = 0; i < seconds; ++i) stems.push_back(base + "_" + stamp(now + i, "%d-%m-%Y-%H-%M-%S"));
    return stems;
}

// The parent folder must exist already: the stream reports nothing when it cannot open the file.
void touch(const fs::path& p) {
    std::ofstream(p) << "old\n";
}

std::vector<std::string> filesIn(const fs::path& dir) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
    // Directory iteration has no defined order, so the names are sorted to make the result
    // repeatable.
    std::sort(names.begin(), names.end());
    return names;
}

/// Replaces the open file of `path` under the process with /dev/full, as a disk that fills up.
void fillDiskUnder(const std::string& path) {
    // Every write to /dev/full fails with "No space left on device", the text the tests look for
    // in the warning.
    const int full = ::open("/dev/full", O_WRONLY);
    ASSERT_GE(full, 0);
    bool replaced = false;
    for (const auto& e : fs::directory_iterator("/proc/self/fd")) {
        // An entry that cannot be read as a link is skipped by way of the error code instead of
        // throwing out of the loop.
        std::error_code ec;
        const fs::path target = fs::read_symlink(e.path(), ec);
        if (ec || target != fs::path(path)) continue;
        // dup2 closes the log file and puts /dev/full behind the same descriptor number in one
        // step, so the writer goes on using its descriptor and only notices at the next write that
        // reaches it.
        ASSERT_GE(::dup2(full, std::stoi(e.path().filename().string())), 0);
        replaced = true;
    }
    ::close(full);
    // Without a match the writer would still have its real file, and the tests would wait for an
    // error that cannot come. As in any helper, a failed ASSERT leaves only this function, not the
    // calling test.
    ASSERT_TRUE(replaced) << path;
}

/// Runs `fn` and fails (instead of hanging the suite) when it does not return in time.
void returnsInTime(const std::function<void()>& fn) {
    // The promise is shared because the thread is detached: after a timeout this function returns
    // while the thread may still be running and about to set the value.
    auto done = std::make_shared<std::promise<void>>();
    auto finished = done->get_future();
    std::thread([fn, done] {
        fn();
        done->set_value();
    }).detach();
    // A deadlock shows up as a timeout after ten seconds. The thread cannot be joined in that
    // case, as the join would hang as well.
    ASSERT_EQ(finished.wait_for(std::chrono::seconds(10)), std::future_status::ready) << "logging hung";
}

// Base for tests that use a writer without the front end. The log folder is only named here, not
// created, so a test that does not make it also checks that the writer does.
class FileWriterTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Console::setOutput(engine::ConsoleOutput::None);
        engine::Paths::init("test", dataRoot.str());
        folder = dataRoot.path() / "logs";
    }
    WriterSetup setup() const {
        WriterSetup s;
        s.folder = folder.string();
        return s;
    }
    TempDir dataRoot;
    ConsoleCapture console;
    fs::path folder;
};

}  // namespace

TEST_F(FileWriterTest, FileIsNamedAfterBaseAndStartTime) {
    TestWriter writer(setup());
    ASSERT_TRUE(writer.IsUsable());
    const std::string name = fs::path(writer.FullFilePath()).filename().string();
    EXPECT_TRUE(std::regex_match(name, std::regex(R"(TEST_\d\d-\d\d-\d{4}-\d\d-\d\d-\d\d\.log)"))) << name;
    EXPECT_EQ(fs::path(writer.FullFilePath()).parent_path(), folder);
}

// The plain name is tried first, then _1, _2 and so on. With taken = 2 the files stem.log and
// stem_1.log exist, so the writer must choose stem_2.log; with taken = 10 the counters up to _9
// are used and _10 is the last one left.
TEST_F(FileWriterTest, ClashingNamesTakeTheFirstFreeCounter) {
    fs::create_directories(folder);
    const auto stems = stemsFromNow("TEST", 3);
    struct Case {
        int taken;  // stem.log and stem_1 .. stem_<taken-1>.log exist
        std::string suffix;
    } cases[] = {{1, "_1"}, {2, "_2"}, {10, "_10"}};
    for (const Case& c : cases) {
        // Clears the files of the previous case, the log its writer made included, or their
        // counters would add to this case.
        for (const auto& e : fs::directory_iterator(folder)) fs::remove(e.path());
        for (const auto& stem : stems) {
            touch(folder / (stem + ".log"));
            for (int i = 1; i < c.taken; ++i) touch(folder / (stem + "_" + std::to_string(i) + ".log"));
        }
        TestWriter writer(setup());
        ASSERT_TRUE(writer.IsUsable()) << c.suffix;
        const std::string name = fs::path(writer.FullFilePath()).filename().string();
        bool matches = false;
        // Any of the stems is right, because the second in which the writer was constructed is not
        // known. All of them have the same counters taken, so the expected suffix does not depend
        // on it.
        for (const auto& stem : stems) matches |= name == stem + c.suffix + ".log";
        EXPECT_TRUE(matches) << name;
    }
}

// Each stem has eleven files, the plain name and _1 to _10, which leaves no name to try whichever
// second the writer starts in.
TEST_F(FileWriterTest, AllTenCountersTakenLeavesTheWriterUnusable) {
    fs::create_directories(folder);
    for (const auto& stem : stemsFromNow("TEST", 3)) {
        touch(folder / (stem + ".log"));
        for (int i = 1; i <= 10; ++i) touch(folder / (stem + "_" + std::to_string(i) + ".log"));
    }
    TestWriter writer(setup());
    EXPECT_FALSE(writer.IsUsable());
    EXPECT_EQ(console.count(LogType::Warning, "Failed to find available file name (TEST)"), 1);
}

// The guard makes room for the file about to be created, so it cuts the old ones down to max - 1.
// With a maximum of 10, nine files stay untouched, ten lose one and eleven lose two.
TEST_F(FileWriterTest, GuardDeletesTheOldestByLastWriteTime) {
    struct Case {
        int existing;
        int deleted;
    } cases[] = {{0, 0}, {9, 0}, {10, 1}, {11, 2}};
    for (const Case& c : cases) {
        fs::remove_all(folder);
        fs::create_directories(folder);
        // Names run backwards against age, so only the write time can tell the oldest.
        const auto now = fs::file_time_type::clock::now();
        std::vector<std::string> oldestFirst;
        for (int i = 0; i < c.existing; ++i) {
            // For ten files the oldest, i = 0, ends in 20 and the newest, i = 9, in 11. The number
            // has two digits in every case, so the names keep the shape of real log names.
            const std::string name =
                "GENERAL_01-01-2020-00-00-" + std::to_string(10 + c.existing - i) + ".log";
            touch(folder / name);
            // The first file is 100 hours old and each later one is an hour younger, which makes
            // oldestFirst the order in which the guard has to delete.
            fs::last_write_time(folder / name, now - std::chrono::hours(100 - i));
            oldestFirst.push_back(name);
        }
        touch(folder / "notes.txt");
        touch(folder / "OTHER_01-01-2020-00-00-00.log");

        WriterSetup s = setup();
        s.base = "GENERAL";
        s.guard = true;
        TestWriter writer(s);
        ASSERT_TRUE(writer.IsUsable());
        const auto left = filesIn(folder);
        for (int i = 0; i < c.existing; ++i) {
            const bool kept = std::find(left.begin(), left.end(), oldestFirst[i]) != left.end();
            EXPECT_EQ(kept, i >= c.deleted) << c.existing << " files, " << oldestFirst[i];
        }
        // At most nine old logs remain, plus the new one and the two files that belong to no
        // GENERAL log. For 11 existing files that is 9 + 1 + 2 = 12.
        EXPECT_EQ(static_cast<int>(left.size()), std::min(c.existing, 9) + 1 + 2) << c.existing;
    }
}

// Ten files are at the limit, so one goes and the writer's own file brings the count back to ten.
// DefaultFileWriter opens its file by being constructed and picks the folder itself.
TEST_F(FileWriterTest, DefaultWriterKeepsTenGeneralFilesInThePersistentDataFolder) {
    const fs::path logs = engine::Paths::persistentDataPath();
    fs::create_directories(logs);
    const auto now = fs::file_time_type::clock::now();
    for (int i = 0; i < 10; ++i) {
        const fs::path p = logs / ("GENERAL_01-01-2020-00-00-0" + std::to_string(i) + ".log");
        touch(p);
        fs::last_write_time(p, now - std::chrono::hours(10 - i));
    }
    DefaultFileWriter writer;
    ASSERT_TRUE(writer.IsUsable());
    EXPECT_EQ(fs::path(writer.FullFilePath()).parent_path(), logs);
    const auto left = filesIn(logs);
    EXPECT_EQ(std::count_if(left.begin(), left.end(),
                            [](const std::string& n) { return n.starts_with("GENERAL_"); }),
              10);
    EXPECT_FALSE(fs::exists(logs / "GENERAL_01-01-2020-00-00-00.log")) << "the oldest goes";
    EXPECT_TRUE(fs::exists(logs / "GENERAL_01-01-2020-00-00-01.log"));
}

// The guard once took every "*GENERAL*.log" for its own, a user's file beside the logs included.
TEST_F(FileWriterTest, TheGuardDeletesOnlyFilesNamedAsItNamesItsLogs) {
    const fs::path logs = engine::Paths::persistentDataPath();
    fs::create_directories(logs);
    const auto now = fs::file_time_type::clock::now();
    // Each name misses the pattern in one way: text in front, no time, a word in place of the
    // time, a counter that is not a number, or seconds with a single digit.
    const std::vector<std::string> strangers = {"holiday_GENERAL_plan.log",
                                                "GENERAL.log",
                                                "GENERAL_notes.log",
                                                "GENERAL_01-01-2020-00-00-00_x.log",
                                                "xGENERAL_01-01-2020-00-00-00.log",
                                                "GENERAL_01-01-2020-00-00-0.log"};
    for (const auto& name : strangers) {
        touch(logs / name);
        // Being the oldest files here, these would be the first to go if the guard counted them.
        fs::last_write_time(logs / name, now - std::chrono::hours(1000));  // older than any log
    }
    // The name with a counter must count as a log too. If it did not, the guard would see only
    // nine files, delete none, and own[0] would still be there at the end.
    const std::vector<std::string> own = {"GENERAL_01-01-2020-00-00-00.log",
                                          "GENERAL_01-01-2020-00-00-00_3.log"};
    for (int i = 0; i < 10; ++i) {
        const fs::path p = logs / (i < 2 ? own[static_cast<std::size_t>(i)]
                                         : "GENERAL_02-01-2020-00-00-0" + std::to_string(i) + ".log");
        touch(p);
        fs::last_write_time(p, now - std::chrono::hours(100 - i));
    }
    DefaultFileWriter writer;
    ASSERT_TRUE(writer.IsUsable());
    for (const auto& name : strangers) EXPECT_TRUE(fs::exists(logs / name)) << name;
    EXPECT_FALSE(fs::exists(logs / own[0]));
    EXPECT_TRUE(fs::exists(logs / own[1]));
}

TEST_F(FileWriterTest, CreationFailuresAreReportedAndSilenceTheWriter) {
    fs::create_directories(dataRoot.path());
    const fs::path aFile = dataRoot.path() / "a-file";
    touch(aFile);
    // The cases fail at different stages: a blank base name and an empty folder before the disk is
    // touched, a folder that cannot be made because its parent is a regular file, and a guard that
    // cannot list a folder that is a file.
    struct Case {
        std::string base;
        std::string folder;
        bool guard;
        std::string warning;
    } cases[] = {
        {" ", folder.string(), false, "BaseFileName or FolderPath is null or empty ( )"},
        {"TEST", "", false, "BaseFileName or FolderPath is null or empty (TEST)"},
        {"TEST", (aFile / "logs").string(), false, "Error during file creation (TEST)"},
        {"TEST", aFile.string(), true, "Failed to enforce file count guard, will not log to file (TEST)"},
    };
    for (const Case& c : cases) {
        console.clear();
        WriterSetup s = setup();
        s.base = c.base;
        s.folder = c.folder;
        s.guard = c.guard;
        TestWriter writer(s);
        EXPECT_FALSE(writer.IsUsable()) << c.warning;
        // The flag is set even though creation failed. It tells a writer that tried and failed,
        // which stays silent, from one that never called CreateFile, which reports an error on
        // Write.
        EXPECT_TRUE(writer.CreateWasCalled());
        EXPECT_EQ(console.count(LogType::Warning, c.warning), 1) << c.warning;
        // Drops the creation warning, so that whatever is captured after this comes from Write.
        console.clear();
        writer.Write("dropped");
        EXPECT_TRUE(console.messages().empty()) << "an unusable writer stays silent";
    }
}

TEST_F(FileWriterTest, LineHasTimeTagsMessageAndFilteredStack) {
    TestWriter writer(setup());
    // The tags are given in mixed case on purpose: the line must show them in upper case and in
    // the given order.
    writer.Write(Tags{"error", "Save_File"}, "disk is full");
    const std::string text = readFile(writer.FullFilePath());
    std::smatch m;
    ASSERT_TRUE(std::regex_search(
        text, m, std::regex(R"(^\[(\d\d)-(\d\d)-(\d\d)\]\[ERROR\]\[SAVE_FILE\] disk is full\n)")))
        << text;
    // A blank line ends an entry, and the test with eight threads splits the file at it.
    EXPECT_TRUE(text.ends_with("\n\n"));
    // Cuts off the matched first line in front and the two closing newlines behind, which leaves
    // only the stack.
    const std::string stack = text.substr(m.length(), text.size() - m.length() - 2);
    // The innermost frame left is the test itself: every logging frame is gone.
    EXPECT_TRUE(
        stack.starts_with("at FileWriterTest_LineHasTimeTagsMessageAndFilteredStack_Test::TestBody()"))
        << stack;
    EXPECT_EQ(stack.find("at KavoUtils::Common::Logging"), std::string::npos) << stack;
    // An empty line within the stack would look like the end of the entry.
    EXPECT_EQ(stack.find("\n\n"), std::string::npos);
}

namespace {
// Inlined into the test, the function would have no frame of its own and its name could not appear
// in the stack.
__attribute__((noinline)) void writeFromFileLocalFunction(LogFileWriter& writer) {
    writer.Write("from a file-local function");
    asm volatile("" ::: "memory");  // not a tail call: this frame stays on the stack
}
}  // namespace

TEST_F(FileWriterTest, StackNamesFileLocalFunctions) {
    TestWriter writer(setup());
    writeFromFileLocalFunction(writer);
    const std::string text = readFile(writer.FullFilePath());
    // The leading newline ties the name to the start of a stack line, so a mention elsewhere in
    // the entry does not count.
    EXPECT_NE(text.find("\nat (anonymous namespace)::writeFromFileLocalFunction("), std::string::npos)
        << text;
}

// Frames are split at any kind of line ending, trimmed and joined again with "\n". The whole
// function name decides: "backtrace" is dropped while "backtrace_helper" stays, and a neighbouring
// namespace such as Common::Net is kept.
TEST(StackTraceTest, FilterDropsLoggingFramesAndTrims) {
    struct Case {
        std::string in;
        std::string out;
    } cases[] = {
        {"   at a()\r\n   at KavoUtils::Common::Logging::File::X()\r   at b()\n\tat c()",
         "at a()\nat b()\nat c()"},
        {"at KavoUtils::Common::Logging::StackTrace::Current()\nat backtrace+0xa4 (libtsan.so.2)\nat main",
         "at main"},
        {"at backtrace_helper+0x1 (libc.so.6)", "at backtrace_helper+0x1 (libc.so.6)"},
        {"at kavoutils::common::logging::lower()",
         "at kavoutils::common::logging::lower()"},  // case-sensitive
        {"at KavoUtils::Common::Net::Y()", "at KavoUtils::Common::Net::Y()"},
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(StackTrace::Filter(c.in), c.out) << c.in;
}

TEST_F(FileWriterTest, EntriesFromEightThreadsNeverInterleave) {
    TestWriter writer(setup());
    constexpr int kThreads = 8, kEach = 150;
    // The long payload makes an entry that was written in pieces, or without a lock, likely to be
    // seen broken up by another thread's text.
    const std::string payload(1500, 'x');
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] {
            for (int i = 0; i < kEach; ++i)
                writer.Write(Tags{"T" + std::to_string(t)}, std::to_string(i) + "-" + payload + "-end");
        });
    for (auto& th : threads) th.join();

    const std::string text = readFile(writer.FullFilePath());
    const std::regex first(R"(\[\d\d-\d\d-\d\d\]\[T(\d)\] (\d+)-x{1500}-end)");
    // Holds thread and message number. 1200 entries with 1200 different pairs, from 8 threads with
    // 150 messages each, mean that none was lost or written twice.
    std::set<std::pair<int, int>> seen;
    std::size_t pos = 0;
    int entries = 0;
    while (pos < text.size()) {
        // Reads one entry per round, up to its blank line. Text from another thread in the middle
        // would break either the match of the first line or the check of the stack lines.
        const auto end = text.find("\n\n", pos);
        ASSERT_NE(end, std::string::npos) << "entry without its end at " << pos;
        const std::string entry = text.substr(pos, end - pos);
        const auto lineEnd = entry.find('\n');
        std::smatch m;
        const std::string head = entry.substr(0, lineEnd);
        ASSERT_TRUE(std::regex_match(head, m, first)) << head.substr(0, 80);
        seen.insert({std::stoi(m[1]), std::stoi(m[2])});
        // Every following line is a stack frame.
        std::size_t line = lineEnd;
        // The variable stands on the newline before the line being checked, so the text starts at
        // line + 1. An entry without a stack has no newline and skips the loop.
        while (line != std::string::npos && line < entry.size()) {
            ASSERT_EQ(entry.compare(line + 1, 3, "at "), 0) << entry.substr(line + 1, 60);
            line = entry.find('\n', line + 1);
        }
        ++entries;
        pos = end + 2;
    }
    EXPECT_EQ(entries, kThreads * kEach);
    EXPECT_EQ(seen.size(), static_cast<std::size_t>(kThreads * kEach));
}

// Eighty writes from four threads meet the full disk, yet only the first failure may warn; the
// others must find the writer already unusable and drop their text. All write the same text, so
// the warning reads the same whichever thread fails first.
TEST_F(FileWriterTest, WriteErrorMakesTheWriterUnusableWithOneWarning) {
    TestWriter writer(setup());
    writer.Write("before");
    fillDiskUnder(writer.FullFilePath());
    returnsInTime([&] {
        std::vector<std::thread> threads;
        for (int t = 0; t < 4; ++t)
            threads.emplace_back([&] {
                for (int i = 0; i < 20; ++i) writer.Write("lost");
            });
        for (auto& th : threads) th.join();
    });
    EXPECT_FALSE(writer.IsUsable());
    EXPECT_EQ(
        console.count(LogType::Warning, "Error during file writing (TEST) - No space left on device - lost"),
        1);
    // Rules out any message besides the expected warning.
    EXPECT_EQ(console.messages().size(), 1u);
}

// A second Dispose has no effect, and a write after it is dropped. The path stays available, which
// lets the test read the file of a closed writer.
TEST_F(FileWriterTest, DisposeClosesOnce) {
    TestWriter writer(setup());
    writer.Write("kept");
    writer.Dispose();
    writer.Dispose();
    EXPECT_TRUE(writer.IsDisposed());
    EXPECT_FALSE(writer.IsUsable());
    writer.Write("after");
    const std::string text = readFile(writer.FullFilePath());
    EXPECT_EQ(countOf(text, "kept"), 1);
    EXPECT_EQ(countOf(text, "after"), 0);
}

/// A running app with a quit button, and a log file open, for each way the app can end.
/// One way a running app ends.
struct WayOut {
    const char* name;
    // A plain function pointer, so the ways that need no runtime take the parameter all the same.
    void (*quit)(engine::Runtime&);
};

// Sends the click straight to the component of the object that SetUp names "Quit", so no pointer
// position is involved.
void clickQuitButton(engine::Runtime&) {
    engine::Object::find("Quit")->getComponent<KavoUtils::Events::MouseEventSystem>()->dispatchMouse(
        KavoUtils::Events::MouseEventType::CLICK);
}
void pressEscape(engine::Runtime& rt) {
    // Injecting only queues up the key press for the loop; the step that follows lets the app act
    // on it.
    engine::Input::injectKey(engine::Key::Escape, true);
    rt.step();
}
// A closed window, SIGTERM and the end of a script all end the loop this way.
void endTheLoop(engine::Runtime& rt) {
    // The request to quit comes first, so run() finds it and returns instead of looping on.
    rt.quit();
    rt.run();
}

/// A running app with a quit button, and a log file open, for each way the app can end.
class QuitClosesLogsTest : public HeadlessTest, public ::testing::WithParamInterface<WayOut> {
protected:
    // The base class goes first because it provides the runtime that is stepped below. The scene
    // has to be registered before it can be loaded by name, and the frames give it time to come up
    // before a test looks for the button.
    void SetUp() override {
        HeadlessTest::SetUp();
        engine::SceneManager::registerScene("Menu", [](engine::Scene& scene) {
            scene.createObject("Quit")->addComponent<KavoUtils::Interface::InterfaceCloseButton>();
        });
        engine::SceneManager::loadScene("Menu");
        runtime->stepFrames(2);
    }
};

// The writer is not registered with any FileLogger and the test never calls Dispose, so quitting
// alone must reach it. It is still in scope at the checks, which means its destructor cannot be
// what closed the file.
TEST_P(QuitClosesLogsTest, EveryWayOutFlushesAndClosesTheFiles) {
    WriterSetup s;
    s.folder = (dataRoot.path() / "logs").string();
    TestWriter writer(s);
    writer.Write("before quitting");
    ASSERT_TRUE(writer.IsUsable());
    GetParam().quit(*runtime);
    EXPECT_TRUE(engine::Application::isQuitting());
    EXPECT_TRUE(writer.IsDisposed());
    EXPECT_EQ(countOf(readFile(writer.FullFilePath()), "before quitting"), 1);
}

// The last argument turns the name of each way into the suffix of its test, which GoogleTest
// restricts to letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Ways, QuitClosesLogsTest,
                         ::testing::Values(WayOut{"QuitButton", clickQuitButton},
                                           WayOut{"Escape", pressEscape}, WayOut{"LoopEnds", endTheLoop}),
                         [](const auto& info) { return std::string(info.param.name); });

// A new tag goes in front. One that is present already leaves the list as it is, wherever it
// stands, and a blank one is ignored.
TEST(FileLoggerTagsTest, AddTag) {
    struct Case {
        Tags existing;
        std::string tag;
        Tags expected;
    } cases[] = {
        {{}, "ERROR", {"ERROR"}},
        {{"SAVE_FILE"}, "ERROR", {"ERROR", "SAVE_FILE"}},
        {{"ERROR"}, "ERROR", {"ERROR"}},
        {{"A", "ERROR"}, "ERROR", {"A", "ERROR"}},
        {{"A"}, " ", {"A"}},
    };
    for (const Case& c : cases) EXPECT_EQ(FileLogger::AddTag(c.existing, c.tag), c.expected) << c.tag;
}

namespace {
class FileLoggerTest : public FrontEndTest {
protected:
    FileLogger& files() { return *KAVOLogger::Instance().FileLogger; }
    // Returns the contents of the first file found for the base name, or an empty string if there
    // is none. The order of the folder is undefined, so this relies on one file per base, which
    // the fresh data root of each test provides.
    std::string writerFile(const char* base) {
        for (const auto& e : fs::directory_iterator(engine::Paths::persistentDataPath()))
            if (e.path().filename().string().starts_with(std::string(base) + "_")) return readFile(e.path());
        return {};
    }
};
}  // namespace

// Custom writers get a message when one of its tags is among theirs, while the general log gets
// all of them. The level counts as a tag and is written before the given ones, as in
// [WARNING][NET][SAVE_FILE].
TEST_F(FileLoggerTest, CustomWritersTakeOnlyTheirTags) {
    ASSERT_TRUE(files().RegisterWriter<SaveFileWriter>());
    ASSERT_TRUE(files().RegisterWriter<NetWriter>());
    KAVOLogger::Log("saved", CommonTags::FILE_TAG);
    KAVOLogger::Log("lower case", "save_file");
    KAVOLogger::Log("untagged");
    // NetWriter matches this one three times, by its two tags and by the level.
    KAVOLogger::LogWarning("both tags", Tags{"NET", "SAVE_FILE"});

    const std::string saves = writerFile("SAVES");
    EXPECT_EQ(countOf(saves, "][SAVE_FILE] saved\n"), 1);
    EXPECT_EQ(countOf(saves, "lower case"), 0) << "tag lookup is case-sensitive";
    EXPECT_EQ(countOf(saves, "untagged"), 0);
    EXPECT_EQ(countOf(saves, "][WARNING][NET][SAVE_FILE] both tags\n"), 1);

    const std::string net = writerFile("NET");
    EXPECT_EQ(countOf(net, "both tags"), 1) << "a writer is called once however many of its tags match";

    const std::string general = generalLog();
    for (const char* m : {"saved", "lower case", "untagged", "both tags"})
        EXPECT_EQ(countOf(general, m), 1) << m;
    EXPECT_EQ(countOf(general, "][SAVE_FILE] lower case\n"), 1) << "log files write tags in upper case";

    EXPECT_TRUE(KAVOLogger::RemoveFileWriter<SaveFileWriter>());
    KAVOLogger::Log("after removal", CommonTags::FILE_TAG);
    EXPECT_EQ(countOf(writerFile("SAVES"), "after removal"), 0);
    // NetWriter also takes SAVE_FILE, so the message still has a custom writer after
    // SaveFileWriter is gone.
    EXPECT_EQ(countOf(writerFile("NET"), "after removal"), 1);
    EXPECT_TRUE(files().RemoveWriter<NetWriter>());
}

// A refusal returns false. A repeated class is refused without a message, whereas a
// DefaultFileWriter gives an error and a writer without tags a warning.
TEST_F(FileLoggerTest, RegistrationRefusals) {
    ASSERT_TRUE(files().RegisterWriter<SaveFileWriter>());
    console.clear();
    EXPECT_FALSE(files().RegisterWriter<SaveFileWriter>()) << "one writer per class";
    EXPECT_TRUE(console.messages().empty());

    const auto generalFiles = [] {
        return std::count_if(
            fs::directory_iterator(engine::Paths::persistentDataPath()), fs::directory_iterator(),
            [](const auto& e) { return e.path().filename().string().starts_with("GENERAL_"); });
    };
    // Counted before the attempt, since the front end's own general log already lies in this
    // folder.
    const auto before = generalFiles();
    EXPECT_FALSE(files().RegisterWriter<DefaultFileWriter>());
    EXPECT_EQ(console.count(LogType::Error, "DefaultFileWriter cannot be registered"), 1);
    EXPECT_EQ(generalFiles(), before) << "a refused DefaultFileWriter opens no file";

    EXPECT_FALSE(files().RegisterWriter<UntaggedWriter>());
    EXPECT_EQ(console.count(LogType::Warning, "Custom file writers must have non null HandledTags"), 1);

    // A null setup must be refused before the factory is called, because the factory dereferences
    // it.
    std::shared_ptr<WriterSetup> missing;
    EXPECT_FALSE(files().RegisterWriter(
        missing, [](const std::shared_ptr<WriterSetup>& s) { return std::make_shared<TestWriter>(*s); }));
    auto given = std::make_shared<WriterSetup>();
    given->folder = engine::Paths::persistentDataPath();
    EXPECT_TRUE(files().RegisterWriter(
        given, [](const std::shared_ptr<WriterSetup>& s) { return std::make_shared<TestWriter>(*s); }));

    EXPECT_FALSE(files().RemoveWriter<NetWriter>());
    EXPECT_TRUE(files().RemoveWriter<SaveFileWriter>());
    EXPECT_TRUE(files().RemoveWriter<TestWriter>());
    // The writer was removed two lines above, so nothing is left to remove.
    EXPECT_FALSE(files().RemoveWriter<SaveFileWriter>());
}

TEST_F(FileLoggerTest, ExceptionsAreWrittenWithTypeAndNestedCause) {
    try {
        try {
            throw std::runtime_error("socket closed");
        } catch (...) {
            // Thrown inside the handler, so the socket error is the current exception and is
            // stored as the cause of the new one.
            std::throw_with_nested(std::logic_error("sync failed"));
        }
    } catch (const std::exception& e) {
        KAVOLogger::LogException(e, "NET");
    }
    const std::string general = generalLog();
    EXPECT_EQ(countOf(general, "][EXCEPTION][NET] "), 1) << general;
    // The cause follows on a line of its own with its type and message. For the outer exception
    // only the message is checked: throw_with_nested throws a type of the library's own that
    // derives from std::logic_error.
    EXPECT_NE(general.find("sync failed\n ---> std::runtime_error: socket closed\n"), std::string::npos)
        << general;
}

TEST_F(FileLoggerTest, FullDiskUnderTheGeneralLogDisablesItWithoutHanging) {
    ASSERT_TRUE(files().RegisterWriter<NetWriter>());  // takes warnings
    KAVOLogger::Log("before");
    // Only the general log is affected; the file of NetWriter keeps its own descriptor.
    fillDiskUnder(files().DefaultFileWriter->FullFilePath());
    console.clear();
    // The writer's warning goes to the console, is captured and comes back to the same writer.
    returnsInTime([] {
        KAVOLogger::Log("lost");
        KAVOLogger::LogError("lost too");
    });
    // The second message meets a writer that has already stopped, so the count below stays at one
    // warning for two lost messages.
    EXPECT_FALSE(files().DefaultFileWriter->IsUsable());
    EXPECT_EQ(
        console.count(LogType::Warning, "Error during file writing (GENERAL) - No space left on device"), 1);
    // Only the writer concerned stops: the other one still writes, the warning included.
    const std::string net = writerFile("NET");
    EXPECT_EQ(
        countOf(net, "][WARNING] Error during file writing (GENERAL) - No space left on device - lost\n"), 1);
    EXPECT_TRUE(files().RemoveWriter<NetWriter>());
}

namespace {
/// On each warning, checks from another thread whether a writer's lock is free at that moment.
class LockProbe : public RecordingLogger {
public:
    // Shares ownership of the writer, so that a probing thread that outlives the test still has a
    // valid object.
    explicit LockProbe(std::shared_ptr<LogFileWriter> writer) : writer_(std::move(writer)) {}
    using RecordingLogger::LogWarning;
    void LogWarning(const Tags& tags, std::string_view message) override {
        // A detached thread and not std::async, whose future would wait for the lock on destruction.
        auto done = std::make_shared<std::promise<void>>();
        auto probe = done->get_future();
        // FullFilePath has to wait for the writer's lock. If the reporting thread held it, it
        // would be stuck in this very call and could not let go, so the probe would run into the
        // two seconds.
        std::thread([w = writer_, done] {
            w->FullFilePath();
            done->set_value();
        }).detach();
        lockWasFree = probe.wait_for(std::chrono::seconds(2)) == std::future_status::ready;
        // Recorded only after the probe, so a test that finds the message knows that lockWasFree
        // has been set for it.
        RecordingLogger::LogWarning(tags, message);
    }
    // Starts as false, so a probe that never ran cannot pass for a free lock. Each further warning
    // overwrites it.
    std::atomic<bool> lockWasFree{false};

private:
    std::shared_ptr<LogFileWriter> writer_;
};
}  // namespace

TEST_F(FileLoggerTest, WriteErrorIsReportedWithTheWriterLockReleased) {
    auto writer = std::shared_ptr<LogFileWriter>(files().DefaultFileWriter);
    auto probe = std::make_shared<LockProbe>(writer);
    KAVOLogger::RegisterLogger(probe);
    // TearDown removes whatever is listed here; otherwise the probe would stay in the front end,
    // which lives on for later tests.
    extra.push_back(probe);
    fillDiskUnder(writer->FullFilePath());
    KAVOLogger::Log("lost");
    // The message must have reached the probe first, or the flag below would say nothing about
    // this report.
    ASSERT_EQ(
        probe->withMessage("Error during file writing (GENERAL) - No space left on device - lost").size(),
        1u);
    EXPECT_TRUE(probe->lockWasFree) << "the report must not be made while the writer's lock is held";
}

// The writer is accepted although it has no file, and the mistake shows at the first message. That
// report is an error itself and returns to the same writer, which must drop it: one logged error
// gives exactly one report, on the console and in the general log.
TEST_F(FileLoggerTest, WriterWithoutFileReportsOncePerMessage) {
    ASSERT_TRUE(files().RegisterWriter<UnopenedWriter>());
    console.clear();
    // Its own error report carries "ERROR", the tag it takes: it must not feed itself.
    returnsInTime([] { KAVOLogger::LogError("first"); });
    EXPECT_EQ(console.count(LogType::Error, "CreateFile should be called before Write (UNOPENED)"), 1);
    EXPECT_EQ(countOf(generalLog(), "][ERROR] CreateFile should be called before Write (UNOPENED)\n"), 1);
    EXPECT_TRUE(files().RemoveWriter<UnopenedWriter>());
}
