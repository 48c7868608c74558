/*
 * Checks the logging front end by what comes out at its observable ends: recorders registered as
 * loggers, the captured console and the general log file. One group of tests sends messages into
 * KAVOLogger directly or through engine::Console, then compares level, tags and number of copies
 * at these ends. The same group covers adding and removing loggers and file writers, where misuse
 * shows up as console messages or exceptions. The remaining tests build a logger on its own and
 * ask which tags it accepts or how it writes them.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <thread>

#include "LoggingFixture.h"
#include "engine/core/Object.h"
#include "kavo/logging/CaptureGuard.h"
#include "kavo/logging/CommonTags.h"
#include "kavo/logging/ExceptionInfo.h"
#include "kavo/logging/FilteredLogger.h"

using namespace kavotest;
using namespace KavoUtils::Common::Logging;
using engine::LogType;

namespace {

// Gives the logging overrides empty bodies so that the filter can be built and tested alone: what
// counts here is what the base class decides in CanHandle from its set of handled tags.
class TagLogger : public FilteredLogger {
public:
    using FilteredLogger::FilteredLogger;
    void LogError(const Tags&, std::string_view) override {}
    void LogError(const Tags&, std::string_view, const engine::Object*) override {}
    void LogException(const Tags&, std::exception_ptr) override {}
    void LogException(const Tags&, std::exception_ptr, const engine::Object*) override {}
    void LogWarning(const Tags&, std::string_view) override {}
    void LogWarning(const Tags&, std::string_view, const engine::Object*) override {}
    void Log(const Tags&, std::string_view) override {}
    void Log(const Tags&, std::string_view, const engine::Object*) override {}
};

class KAVOLoggerTest : public FrontEndTest {};

}  // namespace

TEST_F(KAVOLoggerTest, ConsoleMessagesFromFourThreadsReachEveryLoggerOnce) {
    auto first = addRecorder();
    auto second = addRecorder();
    constexpr int kThreads = 4, kEach = 60;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        // t is captured by value because the loop goes on changing it while the threads run; a
        // reference would give them wrong or dangling numbers.
        threads.emplace_back([t] {
            for (int i = 0; i < kEach; ++i) {
                const std::string text = "t" + std::to_string(t) + "-" + std::to_string(i);
                // The kind follows from i % 4, so each thread sends 15 messages of each kind. The
                // case order must match byKind below, which is indexed the same way.
                switch (i % 4) {
                    case 0:
                        engine::Console::error(text);
                        break;
                    case 1:
                        engine::Console::warning(text);
                        break;
                    case 2:
                        engine::Console::log(text);
                        break;
                    case 3:
                        engine::Console::assertion(text);
                        break;
                }
            }
        });
    }
    // All writers must have ended before the recorders, the console and the file are read, or
    // messages still on their way would count as lost.
    for (auto& th : threads) th.join();

    struct Expected {
        const char* level;
        Tags tags;
        // Can differ from tags: an assertion reaches the recorders with ASSERT alone, while the
        // file puts the level in front and writes "[ERROR][ASSERT] ". An error already tagged
        // ERROR gets that tag only once.
        const char* fileTags;  // how the general log file tags it
    };
    const Expected byKind[4] = {{"error", {"ERROR"}, "[ERROR] "},
                                {"warning", {"WARNING"}, "[WARNING] "},
                                {"log", {}, ""},
                                {"error", {"ASSERT"}, "[ERROR][ASSERT] "}};
    const std::string file = generalLog();
    for (int t = 0; t < kThreads; ++t) {
        for (int i = 0; i < kEach; ++i) {
            const std::string text = "t" + std::to_string(t) + "-" + std::to_string(i);
            const Expected& want = byKind[i % 4];
            for (const auto& recorder : {first, second}) {
                const auto got = recorder->withMessage(text);
                // Has to be an ASSERT, since the next lines read got[0], which does not exist if
                // the message was lost.
                ASSERT_EQ(got.size(), 1u) << text;
                EXPECT_EQ(got[0].level, want.level) << text;
                EXPECT_EQ(got[0].tags, want.tags) << text;
            }
            // Once on the console (the default logger refuses captures) and once in the file.
            int onConsole = 0;
            // The comparison adds 1 for an exact match and 0 otherwise, so "t1-1" is not counted
            // when the text is "t1-10".
            for (const auto& m : console.messages()) onConsole += m.text == text;
            EXPECT_EQ(onConsole, 1) << text;
            // The leading "]" and the closing line break pin down the whole end of the line.
            // Without the line break, a search for "t1-1" would also find "t1-10" to "t1-19".
            EXPECT_EQ(countOf(file, "]" + std::string(want.fileTags) + text + "\n"), 1) << text;
        }
    }
}

TEST_F(KAVOLoggerTest, FrontEndMessagesAreShownOnceAndNotCapturedAgain) {
    auto recorder = addRecorder();
    KAVOLogger::LogError("disk is full", CommonTags::FILE_TAG);
    KAVOLogger::LogWarning("slow frame");
    KAVOLogger::Log("hello", {"A", "B"});

    // The recorder sees each once, from the direct call, not a second time from the console.
    ASSERT_EQ(recorder->entries().size(), 3u);
    EXPECT_EQ(recorder->withMessage("disk is full")[0].tags, (Tags{"SAVE_FILE"}));

    const auto messages = console.messages();
    ASSERT_EQ(messages.size(), 3u);
    // On the console the level is carried by the message type, not by the text, so only the tags
    // given by the caller appear in brackets. The file lines checked further down do spell out
    // ERROR and WARNING.
    EXPECT_EQ(messages[0].text, "[SAVE_FILE] disk is full");
    EXPECT_EQ(messages[0].type, LogType::Error);
    EXPECT_EQ(messages[1].text, "slow frame");
    EXPECT_EQ(messages[1].type, LogType::Warning);
    EXPECT_EQ(messages[2].text, "[A][B] hello");
    EXPECT_EQ(messages[2].type, LogType::Log);

    const std::string file = generalLog();
    EXPECT_EQ(countOf(file, "][ERROR][SAVE_FILE] disk is full\n"), 1);
    EXPECT_EQ(countOf(file, "][WARNING] slow frame\n"), 1);
    EXPECT_EQ(countOf(file, "][A][B] hello\n"), 1);
    // Searches for the bare text as well, because a second copy written with other tags would slip
    // past the fuller pattern above.
    EXPECT_EQ(countOf(file, "disk is full"), 1);
}

TEST_F(KAVOLoggerTest, ContextOverloadsReachTheContextVariants) {
    auto recorder = addRecorder();
    KAVOLogger::Log("plain");
    // The cast gives the null the type of a context object, so this two-argument call picks the
    // context overload and not one that takes tags.
    KAVOLogger::Log("with context", static_cast<const engine::Object*>(nullptr));
    KAVOLogger::LogWarning("tagged with context", nullptr, "NET");
    KAVOLogger::LogError("tags with context", nullptr, Tags{"X", "Y"});
    EXPECT_FALSE(recorder->withMessage("plain")[0].withContext);
    // withContext tells which variant was called, not whether an object was present: it is true
    // here although the context is null.
    EXPECT_TRUE(recorder->withMessage("with context")[0].withContext);
    EXPECT_EQ(recorder->withMessage("tagged with context")[0].tags, (Tags{"NET"}));
    EXPECT_TRUE(recorder->withMessage("tags with context")[0].withContext);
    EXPECT_EQ(recorder->withMessage("tags with context")[0].tags, (Tags{"X", "Y"}));
}

TEST_F(KAVOLoggerTest, CaptureGuardIsPerThread) {
    auto recorder = addRecorder();
    CaptureGuard::IgnoreCapture(true);
    engine::Console::log("ignored here");
    // Runs while the guard is still set on the test's own thread. With one flag for the whole
    // process, the worker would read true and its message would be missing from the recorder.
    std::thread([] {
        EXPECT_FALSE(CaptureGuard::IgnoreCapture());
        engine::Console::log("captured there");
    }).join();
    // The flag belongs to the thread and not to this test, so it is put back before the thread
    // goes on to other work.
    CaptureGuard::IgnoreCapture(false);
    EXPECT_TRUE(recorder->withMessage("ignored here").empty());
    EXPECT_EQ(recorder->withMessage("captured there").size(), 1u);
}

TEST_F(KAVOLoggerTest, EngineExceptionIsCapturedAsAnError) {
    auto recorder = addRecorder();
    engine::Console::exception(std::runtime_error("boom"));
    const auto got = recorder->withMessage("std::runtime_error: boom");
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].level, "error");
    EXPECT_EQ(got[0].tags, (Tags{"EXCEPTION"}));
    // An exception reported by the engine is filed as level ERROR plus the tag EXCEPTION. One
    // passed to LogException, as in the next test, is filed under EXCEPTION with the caller's tags
    // and without ERROR.
    EXPECT_EQ(countOf(generalLog(), "][ERROR][EXCEPTION] std::runtime_error: boom\n"), 1);
}

TEST_F(KAVOLoggerTest, LoggedExceptionKeepsItsTypeAndTags) {
    auto recorder = addRecorder();
    try {
        throw std::out_of_range("index 7");
    } catch (const std::exception& e) {
        // e is declared as plain std::exception, so the type name expected below has to come from
        // the object that was thrown, not from the parameter's type.
        KAVOLogger::LogException(e, CommonTags::CRITICAL);
    }
    const auto entries = recorder->entries();
    ASSERT_EQ(entries.size(), 1u);
    ASSERT_TRUE(entries[0].exception);
    EXPECT_EQ(ExceptionInfo::TypeName(entries[0].exception), "std::out_of_range");
    // The tags are read back from the exception pointer itself, so they travel with the exception
    // to whoever receives it.
    EXPECT_EQ(ExceptionInfo::GetTags(entries[0].exception), (Tags{"CRITICAL"}));
    // The console shows the exception once, in the engine's own form.
    ASSERT_EQ(console.messages().size(), 1u);
    EXPECT_EQ(console.messages()[0].text, "std::out_of_range: index 7");
    EXPECT_EQ(console.messages()[0].type, LogType::Exception);
    EXPECT_EQ(countOf(generalLog(), "][EXCEPTION][CRITICAL] std::out_of_range: index 7\n"), 1);

    KAVOLogger::LogException(std::exception_ptr());
    EXPECT_EQ(console.messages().size(), 1u) << "a missing exception writes nothing";
}

TEST_F(KAVOLoggerTest, RegistrationErrorsAreReportedAndChangeNothing) {
    auto recorder = addRecorder();
    // A copy of the list, so later calls cannot change it and both failed operations can be
    // compared with the same starting state.
    const auto before = KAVOLogger::Instance().Loggers();

    KAVOLogger::RegisterLogger(recorder);
    EXPECT_EQ(console.count(LogType::Error, "Logger already registered"), 1);
    EXPECT_EQ(KAVOLogger::Instance().Loggers(), before);

    auto stranger = std::make_shared<RecordingLogger>();
    KAVOLogger::RemoveLogger(stranger);
    EXPECT_EQ(console.count(LogType::Warning, "Logger not registered"), 1);
    EXPECT_EQ(KAVOLogger::Instance().Loggers(), before);

    // A null logger is a caller's error and throws, unlike a duplicate or unknown logger, which is
    // only reported on the console.
    EXPECT_THROW(KAVOLogger::RemoveLogger(std::shared_ptr<AbstractLogger>()), std::invalid_argument);
    EXPECT_THROW(KAVOLogger::RegisterLogger(nullptr), std::invalid_argument);

    // The reports themselves were captured like any console message.
    EXPECT_EQ(recorder->withMessage("Logger already registered").size(), 1u);
}

TEST_F(KAVOLoggerTest, RemovingTheDefaultLoggerWarnsAndRemovesIt) {
    // This copy keeps the removed logger alive and preserves the old size for the comparison after
    // the removal.
    const auto loggers = KAVOLogger::Instance().Loggers();
    ASSERT_TRUE(dynamic_cast<DefaultLogger*>(loggers.front().get()));
    KAVOLogger::RemoveLogger(loggers.front());
    EXPECT_EQ(console.count(LogType::Warning, "Removing default logger"), 1);
    EXPECT_EQ(KAVOLogger::Instance().Loggers().size(), loggers.size() - 1);

    console.clear();
    // The default logger is what shows front-end messages on the console. With it gone, the call
    // still succeeds but leaves nothing there.
    KAVOLogger::Log("nobody shows this");
    EXPECT_FALSE(console.contains("nobody shows this"));

    // Two separate objects of the same class are both accepted, since a duplicate means the same
    // object registered twice. Both are needed for the count below: 1 for the class + 2 for the
    // loggers = 3.
    KAVOLogger::RegisterLogger(std::make_shared<DefaultLogger>());
    KAVOLogger::RegisterLogger(std::make_shared<DefaultLogger>());
    console.clear();
    KAVOLogger::RemoveLogger<DefaultLogger>();
    // Once for the class, once for each logger removed.
    EXPECT_EQ(console.count(LogType::Warning, "Removing default logger"), 3);
    for (const auto& l : KAVOLogger::Instance().Loggers())
        EXPECT_FALSE(dynamic_cast<DefaultLogger*>(l.get()));
}

TEST_F(KAVOLoggerTest, FileWriterRegistrationErrorsAreReported) {
    // The refused registration leaves two reports, one for the refusal and one for the writer that
    // is therefore not registered.
    KAVOLogger::RegisterFileWriter<File::DefaultFileWriter>();
    EXPECT_EQ(console.count(LogType::Error, "DefaultFileWriter cannot be registered"), 1);
    EXPECT_EQ(console.count(LogType::Error, "File writer not registered"), 1);
    // Without clearing, the second report from the registration would still be there and the count
    // after the removal would be 2.
    console.clear();
    EXPECT_FALSE(KAVOLogger::RemoveFileWriter<File::DefaultFileWriter>());
    EXPECT_EQ(console.count(LogType::Error, "File writer not registered"), 1);
}

TEST(FilteredLoggerTest, WithoutTagsItReportsAndHandlesNothing) {
    engine::Console::setOutput(engine::ConsoleOutput::None);
    // Must exist before the logger is built, because the report is made by the constructor.
    ConsoleCapture console;
    TagLogger logger(Tags{});
    EXPECT_EQ(console.count(LogType::Error, "You created a FilteredLogger that can handle no tags!"), 1);
    EXPECT_FALSE(logger.CanHandle({"SAVE_FILE"}, false));
    // Empty tags on both sides still do not match: a shared tag is required, not merely equal
    // sets.
    EXPECT_FALSE(logger.CanHandle({}, true));
}

TEST(FilteredLoggerTest, HandlesMessagesSharingATag) {
    TagLogger logger(Tags{"SAVE_FILE", "NET"});
    struct Case {
        Tags tags;
        bool capture;
        // One common tag is enough: {"ERROR", "NET"} is handled through NET although ERROR is not
        // in the set. The capture flag does not stop a match.
        bool handled;
    } cases[] = {
        {{"SAVE_FILE"}, false, true},  {{"ERROR", "NET"}, true, true},
        {{"save_file"}, false, false},  // case-sensitive
        {{"ERROR"}, false, false},     {{}, false, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(logger.CanHandle(c.tags, c.capture), c.handled) << ::testing::PrintToString(c.tags);
    // The handled tags can be changed after construction; ERROR, refused in the table above, is
    // accepted from here on.
    logger.HandledTags(Tags{"ERROR"});
    EXPECT_TRUE(logger.CanHandle({"ERROR"}, false));
}

TEST(AbstractLoggerTest, WriteTag) {
    DefaultLogger logger;
    struct Case {
        Tags tags;
        // A plain pointer so that the table can hold a null message, which is written as "null".
        // The space after the brackets appears only if there are tags.
        const char* message;
        std::string expected;
    } cases[] = {
        {{}, "x", "x"},
        {{"ERROR"}, "x", "[ERROR] x"},
        {{"ERROR", "SAVE_FILE"}, "x", "[ERROR][SAVE_FILE] x"},
        {{"lower"}, "x", "[lower] x"},  // kept as written; only log files upper-case tags
        {{"A"}, "", "[A] "},
        {{}, nullptr, "null"},
        {{"A"}, nullptr, "[A] null"},
    };
    for (const Case& c : cases) EXPECT_EQ(logger.WriteTag(c.tags, c.message), c.expected);
}

TEST(DefaultLoggerTest, RefusesCapturesOnly) {
    DefaultLogger logger;
    EXPECT_TRUE(logger.CanHandle({"ERROR"}, false));
    // Only the capture flag differs from the call above. A captured message is already on the
    // console, so accepting it would show it twice.
    EXPECT_FALSE(logger.CanHandle({"ERROR"}, true));
}
