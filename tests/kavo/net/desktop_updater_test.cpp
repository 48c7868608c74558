// The desktop update offer against the local publisher service: the question, the download with
// the app's own progress panel (drawn by the headless renderer), the folder shown at the end, and
// the message of every other way it ends.

#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>

#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/platform/Application.h"
#include "engine/platform/PreferenceStore.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UI.h"
#include "kavo/events/MouseEventProccessor.h"
#include "kavo/interface/CanvasProgressBar.h"
#include "kavo/interface/GrownUpGate.h"
#include "kavo/interface/InterfaceWidgets.h"
#include "kavo/interface/UpdateOfferPanel.h"
#include "kavo/interface/UpdateProgressPanel.h"
#include "kavo/net/CurlHelper.h"
#include "kavo/net/DesktopUpdater.h"
#include "kavo/net/net_fixture.h"
#include "kavo/sound/SoundManager.h"
#include "kavo/visual/NativeHelper.h"

namespace {

namespace fs = std::filesystem;
using KavoUtils::Interface::Standalone::DesktopUpdater;
using KavoUtils::Interface::Standalone::VersionCheck;
using KavoUtils::Interface::Standalone::VersionCheckState;
using KavoUtils::Visual::Native::AbstractNativeHelper;
using KavoUtils::Visual::Native::CanvasProgressBar;
using KavoUtils::Visual::Native::INativeProgressBar;
using KavoUtils::Visual::Native::UpdateProgressPanel;
using KavoUtils::Visual::Native::Helpers::NativeHelper;
using publisher::Behaviour;

// One dialog as the user would have seen it. The kind is "question", "yesno", "info" or "error";
// for a question the message holds instruction, content and checkbox text joined by "|".
struct Dialog {
    std::string kind, title, message;
};

/// The user at the dialogs: answers as told and remembers what was shown. The progress window
/// is the real one.
class ScriptedDialogs : public AbstractNativeHelper {
public:
    // Holds only a reference, so the real helper must outlive this object; the fixture keeps it in
    // its own member for that time.
    explicit ScriptedDialogs(AbstractNativeHelper& real) : real_(real) {}
    // The answer to the update question. openProductPage below answers the yes/no dialog that
    // follows a failed download, and its default of no keeps the product page closed.
    bool downloadNow = true;
    bool openProductPage = false;
    std::vector<Dialog> shown;

    // Leaves the checkbox clear, so an answer given here never asks to ignore the update for a
    // time. The ID and expiry are kept because a test checks which version the question is tied to
    // and for how long.
    bool ShowYesNoMessageBoxWithCheckbox(const std::string& ID, long expireAfter, const std::string& title,
                                         const std::string& instruction, const std::string& content,
                                         const std::string& checkboxText, bool& checked) override {
        shown.push_back({"question", title, instruction + "|" + content + "|" + checkboxText});
        lastID = ID;
        lastExpiry = expireAfter;
        checked = false;
        return downloadNow;
    }
    bool ShowYesNoDialog(const std::string& message, const std::string& title) override {
        shown.push_back({"yesno", title, message});
        return openProductPage;
    }
    void ShowInfoDialog(const std::string& message, const std::string& title) override {
        shown.push_back({"info", title, message});
    }
    void ShowErrorDialog(const std::string& message, const std::string& title) override {
        shown.push_back({"error", title, message});
    }
    // Passed on to the real helper, so the tests work with the panel the app shows, its buttons
    // and its drawn pixels.
    std::shared_ptr<INativeProgressBar> ShowProgressBar(const std::string& title, int total) override {
        return real_.ShowProgressBar(title, total);
    }
    // Also the real answer: the gate test silences the question through a stored preference and
    // expects the updater to notice.
    bool QuestionSilenced(const std::string& ID) override { return real_.QuestionSilenced(ID); }
    std::string lastID;
    long lastExpiry = 0;

private:
    AbstractNativeHelper& real_;
};

// The three texts in the joined form that ScriptedDialogs records, so one comparison covers
// instruction, content and checkbox.
constexpr const char* kQuestion =
    "Este disponibila o actualizare pentru aceasta aplicatie.|Doriti sa o descarcati acum?|Ignora "
    "actualizarea pentru 7 "
    "zile.";

class DesktopUpdaterTest : public kavotest::NetTest {
protected:
    void SetUp() override {
        NetTest::SetUp();
        KavoUtils::Visual::Native::CanvasProgressBar::install();
        KavoUtils::Visual::Native::UpdateOfferPanel::install();
        // The offer as it is without the grown-up gate; the gate's own test turns it on.
        config->grownUpGate = false;
        // The order matters: the real helper is moved out first, the scripted one is built around
        // it, and the raw pointer is taken before ownership passes to the singleton. From then on
        // the singleton owns the object that "dialogs" points to.
        auto& helper = NativeHelper::Instance();
        real = std::move(helper.Helper);
        auto scripted = std::make_unique<ScriptedDialogs>(*real);
        dialogs = scripted.get();
        helper.Helper = std::move(scripted);
        // The desktop's handler stand-in: writes the arguments it was given, opens nothing.
        std::ofstream(opener) << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done >> '"
                              << opened.string() << "'\n";
        // The opener is started as a program of its own, so the script needs the execute bit,
        // which a newly written file does not have.
        fs::permissions(opener, fs::perms::owner_all);
        engine::Application::setURLOpener({opener.string()});

        // The screenshots need a camera in the otherwise empty scene.
        auto* cameraObject = engine::Object::create("Main Camera");
        cameraObject->transform().setPosition({0, 0, -10});
        cameraObject->addComponent<engine::Camera>().background = engine::Color::black();
    }
    // Puts the real helper back before the base class tears down. The assignment destroys the
    // ScriptedDialogs, so "dialogs" must not be used after it; left in place, the singleton would
    // go on using a helper whose reference points into a dead fixture.
    void TearDown() override {
        NativeHelper::Instance().Helper = std::move(real);
        NetTest::TearDown();
    }

    /// The service offers `version` with `package` served slowly under its package name.
    std::string offer(const std::string& version, const std::string& package, std::size_t chunk, long delayMs,
                      std::int64_t announcedSize = -1) {
        // The path ends in the file name the package is expected to have in the Downloads folder.
        // The time a download takes follows from the arguments: package size divided by chunk
        // size, times the delay.
        const std::string path = "/downloads/KAVO_" + version + "_linux.tar.gz";
        publisher::Reply slow(Behaviour::Slow);
        slow.body = package;
        slow.chunkBytes = chunk;
        slow.chunkDelayMs = delayMs;
        service->setReply(path, slow);
        // A negative announced size means the package's true size. The failure test passes another
        // one to make the announcement and the bytes disagree.
        service->setServerVersion(
            version, service->httpsUrl(path),
            announcedSize >= 0 ? announcedSize : static_cast<std::int64_t>(package.size()));
        return path;
    }
    // Begins one update run whose end state is added to "finished". A run that ends in a ready
    // package adds nothing there, because the app closes instead.
    DesktopUpdater& start() {
        auto& updater = DesktopUpdater::Start([this](VersionCheckState s) { finished.push_back(s); }, 3.f);
        return updater;
    }
    // The two extra frames after DONE let objects that are on their way out, such as the progress
    // panel, disappear before a test looks for them.
    void stepUntilDone(DesktopUpdater& updater, long ms = 8000) {
        stepUntil([&] { return updater.step() == DesktopUpdater::Step::DONE; }, ms);
        runtime->stepFrames(2);
    }
    // The handler is a separate process and may write its file a little after the updater is done,
    // so this polls up to 200 times at 10 ms, about two seconds. An empty result means that
    // nothing was opened in that time.
    std::vector<std::string> openedArguments() const {
        std::vector<std::string> lines;
        for (int i = 0; i < 200 && lines.empty(); ++i) {
            std::ifstream in(opened);
            for (std::string line; std::getline(in, line);) lines.push_back(line);
            if (lines.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return lines;
    }
    std::vector<std::string> kinds() const {
        std::vector<std::string> k;
        for (const auto& d : dialogs->shown) k.push_back(d.kind);
        return k;
    }
    // Looks the panel up anew at each call and gives null once it is gone, so no test holds a
    // pointer to a destroyed panel.
    static UpdateProgressPanel* panel() {
        engine::Object* o = engine::Object::find(UpdateProgressPanel::OBJECT_NAME);
        return o ? o->getComponent<UpdateProgressPanel>() : nullptr;
    }
    std::string downloads() const { return dataRoot.str() + "/Downloads"; }
    // Repeatable bytes that are not all alike: byte 1 is 131, byte 2 is 262 % 251 = 11, and the
    // pattern starts over after 251 bytes.
    static std::string packageBytes(std::size_t n) {
        std::string s(n, '\0');
        for (std::size_t i = 0; i < n; ++i) s[i] = static_cast<char>(i * 131 % 251);
        return s;
    }

    // Owns the helper that ScriptedDialogs refers to between SetUp and TearDown.
    std::unique_ptr<AbstractNativeHelper> real;
    ScriptedDialogs* dialogs = nullptr;
    std::vector<VersionCheckState> finished;
    fs::path opener = dataRoot.path() / "opener.sh";
    fs::path opened = dataRoot.path() / "opened.txt";
};

TEST_F(DesktopUpdaterTest, NewerVersionDownloadsWithTheBarAndShowsTheFolder) {
    // At 8 KiB a chunk this makes 40 chunks, and at 36 ms each the download lasts about 1.44 s.
    const std::string package = packageBytes(320 * 1024);
    // About 1.5 s of download: the tool reports its progress a few times a second, so a shorter
    // one gives too few readings on a busy machine.
    offer("0.2.0", package, 8 * 1024, 36);
    auto& updater = start();
    stepUntil([&] { return updater.step() == DesktopUpdater::Step::DOWNLOADING; }, 4000);
    ASSERT_EQ(updater.step(), DesktopUpdater::Step::DOWNLOADING);
    ASSERT_EQ(kinds(), std::vector<std::string>{"question"});
    EXPECT_EQ(dialogs->shown[0].title, "Actualizare");
    EXPECT_EQ(dialogs->shown[0].message, kQuestion);
    EXPECT_EQ(dialogs->lastID, "UPDATE_0.2.0");
    // Seven days in seconds, 604800, the same span the checkbox text names.
    EXPECT_EQ(dialogs->lastExpiry, 7L * 24 * 3600);

    // Every frame of the download the panel is there; its fill follows the readings as they come.
    std::vector<int> percents;
    // Set once the bar has been looked at between 20 and 80 percent. It is checked after the loop,
    // because a download that skipped that range would otherwise pass with no pixel examined.
    bool drawnMidway = false;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(8);
    while (updater.step() == DesktopUpdater::Step::DOWNLOADING &&
           std::chrono::steady_clock::now() < deadline) {
        runtime->step();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        // The frame just run may have ended the download and taken the panel with it, so the step
        // is read again before the panel is required.
        if (updater.step() != DesktopUpdater::Step::DOWNLOADING) break;
        UpdateProgressPanel* p = panel();
        ASSERT_NE(p, nullptr) << "the panel lives through the download";
        const int percent = static_cast<int>(p->fill() * 100.f + 0.5f);
        // Only changes are stored, so the list holds the distinct readings in the order they came,
        // not one entry per frame.
        if (percents.empty() || percents.back() != percent) percents.push_back(percent);
        // One screenshot is enough, and inside this range both the filled and the empty part are
        // wide enough to sample.
        if (drawnMidway || percent < 20 || percent > 80) continue;
        drawnMidway = true;
        // The bar is drawn: filled up to its value, empty after it, with the percentage written.
        const std::string shot = dataRoot.str() + "/bar.png";
        ASSERT_TRUE(runtime->screenshot(shot));
        const auto image = kavotest::readPng(shot);
        const float fill = p->fill();
        auto* track = engine::Object::find("UpdateProgressTrack")->getComponent<engine::Image>();
        const engine::Rect r = track->canvasRect();
        // Takes a position along the track from 0 to 1 and reads the pixel there. Screen y runs
        // upwards while image rows count from the top, hence the flip: in an image 720 high, y = 0
        // is row 719.
        auto pixelAt = [&](float t) {
            const engine::Vec2 s = track->canvas()->canvasToScreen({r.x + r.w * t, r.y + r.h * 0.2f});
            return image.rgb(static_cast<int>(s.x), image.height - 1 - static_cast<int>(s.y));
        };
        // Samples the middle of each part: at a fill of 0.4 the points are 0.2, which must be
        // filled, and 0.7, which must be empty.
        EXPECT_EQ(pixelAt(fill * 0.5f), 0x2dc653u) << "filled part at " << fill;
        EXPECT_EQ(pixelAt(fill + (1 - fill) * 0.5f), 0xdee2e6u) << "empty part at " << fill;
        // The written percentage is cut, not rounded; the small addition keeps a value like
        // 28.99999, left by float arithmetic, from showing as 28. The readings collected above are
        // rounded instead, so the two can differ by one.
        EXPECT_EQ(p->percentText->text, std::to_string(static_cast<int>(fill * 100.f + 0.0001f)) + "%");
        EXPECT_EQ(p->titleText->text, "Se descarca actualizarea...");
        EXPECT_EQ(p->detailText->text.rfind("Timp ramas: ", 0), 0u) << p->detailText->text;
    }
    EXPECT_TRUE(drawnMidway);
    // The fill may stand still but must not run backwards.
    EXPECT_TRUE(std::is_sorted(percents.begin(), percents.end()));
    EXPECT_GE(std::count_if(percents.begin(), percents.end(), [](int v) { return v > 0 && v < 100; }), 3)
        << "readings arrive while the tool runs, not only at its end";

    stepUntilDone(updater);
    const std::string target = downloads() + "/KAVO_0.2.0_linux.tar.gz";
    EXPECT_EQ(DesktopUpdater::PackagePath(*KavoUtils::Data::VersionNumber::Parse("0.2.0")), target);
    ASSERT_TRUE(fs::exists(target));
    EXPECT_EQ(fs::file_size(target), package.size());
    EXPECT_EQ(fs::status(target).permissions() & fs::perms::owner_exec, fs::perms::none)
        << "never made runnable";
    // The script writes one line per argument, so a list of exactly one entry also shows that
    // nothing was passed besides the folder.
    EXPECT_EQ(openedArguments(), std::vector<std::string>{downloads()})
        << "the handler is given only the folder";
    ASSERT_EQ(kinds(), (std::vector<std::string>{"question", "info"}));
    EXPECT_EQ(dialogs->shown[1].title, "ATENTIE!");
    EXPECT_EQ(dialogs->shown[1].message.rfind("Aplicatia KAVO se va inchide si in scurt timp", 0), 0u);
    EXPECT_NE(dialogs->shown[1].message.find(target), std::string::npos) << "says where the package is";
    EXPECT_EQ(panel(), nullptr);
    EXPECT_TRUE(runtime->quitting()) << "the app closes, as the dialog says";
    // On success the callback is not called: the app quits, and there is no start-up left to go on
    // with.
    EXPECT_TRUE(finished.empty());
    EXPECT_EQ(console.count(engine::LogType::Error, ""), 0);
}

TEST_F(DesktopUpdaterTest, CancelFromTheBarRemovesThePartialFileAndTheBar) {
    auto& mouse = KavoUtils::Events::MouseEventProccessor::Instance();
    // A button of the scene's own interface, under the panel's dimmed screen.
    auto& behind =
        KavoUtils::Interface::Widgets::canvas(engine::SceneManager::activeScene(), "SceneCanvas", 100);
    // Counts clicks that get through to the scene's own button; it has to stay at zero while the
    // panel is up.
    int behindClicks = 0;
    KavoUtils::Interface::Widgets::button(&behind.object(), "SceneButton", "x", {-800, -450}, {240, 140},
                                          engine::Color::white())
        .onClick.add([&] { ++behindClicks; });
    runtime->step();

    // 100 chunks at 60 ms make about six seconds, long enough to wait for the time left and to
    // click twice while the download still runs.
    offer("0.2.0", packageBytes(400 * 1024), 4 * 1024, 60);
    auto& updater = start();
    const std::string target = downloads() + "/KAVO_0.2.0_linux.tar.gz";
    // The order of the conditions matters: file_size throws for a missing file, so existence is
    // tested first. Waiting for some bytes makes sure there is a partial file for the cancel to
    // remove.
    stepUntil([&] { return updater.curl() && fs::exists(target) && fs::file_size(target) > 0; }, 4000);
    ASSERT_EQ(updater.step(), DesktopUpdater::Step::DOWNLOADING);
    ASSERT_NE(panel(), nullptr);
    EXPECT_FALSE(mouse.captureEvents()) << "the scene's pointer events are off under the panel";
    // After a second of readings the detail line tells the time left.
    EXPECT_EQ(panel()->detailText->text, "Timp ramas: se calculeaza...");
    stepUntil([&] { return panel()->detailText->text != "Timp ramas: se calculeaza..."; }, 3000);
    // Hours may have one digit, minutes and seconds have two, as in 0:00:05.
    EXPECT_TRUE(std::regex_match(panel()->detailText->text, std::regex("Timp ramas: \\d{1,2}:\\d{2}:\\d{2}")))
        << panel()->detailText->text;

    // Move, press and release each get a frame of their own, so the interface sees them as
    // separate changes. A press and release injected within one frame could cancel out before it
    // is read.
    auto clickAt = [&](engine::Vec2 screen) {
        engine::Input::injectMousePosition(screen);
        runtime->step();
        engine::Input::injectMouseButton(0, true);
        runtime->step();
        engine::Input::injectMouseButton(0, false);
        runtime->step();
    };
    engine::Vec2 point;
    ASSERT_TRUE(engine::UI::screenPointOf(*engine::Object::find("SceneButton"), point));
    clickAt(point);
    EXPECT_EQ(behindClicks, 0) << "the panel takes the press";
    // A press beside the panel's buttons must not end the download either.
    EXPECT_EQ(updater.step(), DesktopUpdater::Step::DOWNLOADING);

    ASSERT_TRUE(engine::UI::screenPointOf(*engine::Object::find("UpdateProgressCancel"), point));
    clickAt(point);
    // Checked straight after the click with no extra waiting: the cancel takes effect within the
    // frames of the click itself.
    EXPECT_EQ(updater.step(), DesktopUpdater::Step::DONE);
    EXPECT_FALSE(fs::exists(target)) << "the partial file is removed";
    // The tool must have stopped too; if it were still running, it could go on writing after the
    // file was removed.
    EXPECT_FALSE(updater.curl()->IsBusy());
    runtime->stepFrames(2);
    EXPECT_EQ(panel(), nullptr);
    // The panel switched the scene's pointer events off, and its end has to give them back, or the
    // scene would stay deaf to the mouse.
    EXPECT_TRUE(mouse.captureEvents());
    ASSERT_EQ(kinds(), (std::vector<std::string>{"question", "info"}));
    EXPECT_EQ(dialogs->shown[1].message, "Descarcarea a fost anulata de utilizator.");
    // A cancelled update still reports its end, so whoever started the check can carry on; the
    // state says that a newer version exists, not that something failed.
    EXPECT_EQ(finished, std::vector<VersionCheckState>{VersionCheckState::NEWER_ON_SERVER});
    EXPECT_FALSE(runtime->quitting());
    EXPECT_EQ(console.count(engine::LogType::Error, ""), 0) << "a cancel is no failure";
}

TEST_F(DesktopUpdaterTest, ASilentServerIsNamedOnThePanelWithRetryAndCancel) {
    // Shortened for the test; the app waits 20 s.
    DesktopUpdater::stallSeconds = 1.0;
    struct Case {
        const char* press;
        bool serverWakesUp;  // answers the second try
        std::vector<std::string> dialogs;
    };
    // Both rounds show the same kinds of dialog, but the closing one differs: after a retry it
    // tells of the ready package, after a cancel it says that the user stopped the download.
    for (const Case& c : {Case{"UpdateProgressRetry", true, {"question", "info"}},
                          Case{"UpdateProgressCancel", false, {"question", "info"}}}) {
        SCOPED_TRACE(c.press);
        dialogs->shown.clear();
        finished.clear();
        console.clear();
        // The retry round ends with the app quitting, and that state must not carry over into the
        // cancel round.
        engine::Application::reset();
        const std::string package = packageBytes(64 * 1024);
        const std::string path = offer("0.2.0", package, 8 * 1024, 5);
        // Takes the connection and sends nothing.
        service->setReply(path, publisher::Reply(Behaviour::Stall));
        auto& updater = start();
        stepUntil([&] { return updater.stalled(); }, 6000);
        ASSERT_TRUE(updater.stalled());
        ASSERT_EQ(updater.step(), DesktopUpdater::Step::DOWNLOADING);
        ASSERT_NE(panel(), nullptr);
        // The message names the app's normal 20 seconds even though the wait is cut to one second
        // here.
        EXPECT_EQ(panel()->detailText->text,
                  "Serverul nu a trimis nimic de 20 de secunde. Incercati din nou sau anulati.");
        EXPECT_EQ(panel()->percentText->text, "0%");
        ASSERT_TRUE(engine::Object::find("UpdateProgressRetry")->activeInHierarchy());
        // One warning for the whole stall, not one for each frame it lasts.
        EXPECT_EQ(console.count(engine::LogType::Warning, "No byte of the package"), 1);

        // Replaces the stalled reply with a working one, and has to do so before the button is
        // pressed, since the retry asks again at once.
        if (c.serverWakesUp) offer("0.2.0", package, 8 * 1024, 5);
        const std::size_t requestsBefore = service->requests().size();
        engine::Vec2 point;
        ASSERT_TRUE(engine::UI::screenPointOf(*engine::Object::find(c.press), point));
        engine::Input::injectMousePosition(point);
        runtime->step();
        engine::Input::injectMouseButton(0, true);
        runtime->step();
        engine::Input::injectMouseButton(0, false);
        runtime->step();
        // After a cancel the updater may be done already, in which case this adds little more than
        // the two closing frames.
        stepUntilDone(updater);
        EXPECT_EQ(updater.step(), DesktopUpdater::Step::DONE);
        EXPECT_EQ(kinds(), c.dialogs);
        const std::string target = downloads() + "/KAVO_0.2.0_linux.tar.gz";
        if (c.serverWakesUp) {
            EXPECT_GT(service->requests().size(), requestsBefore) << "asked again";
            ASSERT_TRUE(fs::exists(target));
            EXPECT_EQ(fs::file_size(target), package.size());
            EXPECT_TRUE(runtime->quitting()) << "the package is ready";
        } else {
            EXPECT_FALSE(fs::exists(target));
            EXPECT_EQ(dialogs->shown[1].message, "Descarcarea a fost anulata de utilizator.");
            EXPECT_EQ(finished, std::vector<VersionCheckState>{VersionCheckState::NEWER_ON_SERVER});
        }
        // Each round starts an updater of its own, so the old one is removed first. The package
        // goes as well: left over from the retry round, it would break the cancel round's check
        // that no file exists.
        engine::Object::destroy(&updater.object());
        runtime->stepFrames(2);
        fs::remove(target);
    }
}

TEST_F(DesktopUpdaterTest, QuittingDuringTheDownloadLeavesNoPartialPackage) {
    offer("0.2.0", packageBytes(400 * 1024), 4 * 1024, 60);
    auto& updater = start();
    const std::string target = downloads() + "/KAVO_0.2.0_linux.tar.gz";
    // Waits until bytes are on disk, so that quitting has something to clean up.
    stepUntil([&] { return updater.curl() && fs::exists(target) && fs::file_size(target) > 0; }, 4000);
    ASSERT_EQ(updater.step(), DesktopUpdater::Step::DOWNLOADING);
    engine::Application::quit();
    // No frame runs between quit() and this check, so the partial file has to be removed by the
    // quit itself and not by a later update.
    EXPECT_FALSE(fs::exists(target)) << "no cut file under the package's name";
    runtime->step();
    EXPECT_EQ(panel(), nullptr);
}

TEST_F(DesktopUpdaterTest, FailuresEndWithTheirMessage) {
    struct Case {
        const char* name;
        // Called at the start of its round, not when the table is built, so each service setup
        // replaces the one before it just in time.
        std::function<void()> serve;
        std::vector<std::string> dialogs;
        std::string errorPart;  // in the error dialog's text
        // Whether the service should see a request under /downloads/. It does not when the address
        // leads to an unused port, nor when the update stops before downloading.
        bool asksForPackage;
    };
    const std::string package = packageBytes(64 * 1024);
    // Curl's own codes appear in the first two texts: 7 is a failed connection, 22 an HTTP error
    // status. The third case announces 64 * 1024 + 1 = 65537 bytes for a package of 65536, and
    // that number must be in the message. The last announces 2^60 bytes, more than the disk can
    // hold, and has to end before any request is made.
    const Case cases[] = {
        {"nothing listens where the package is",
         [&] {
             service->setServerVersion(
                 "0.2.0",
                 "https://127.0.0.1:" + std::to_string(publisher::unusedPort()) + "/downloads/p.tar.gz",
                 4096);
         },
         {"question", "error", "yesno"},
         "Eroarea primita: curl: (7)",
         false},
        {"the package is missing",
         [&] { service->setServerVersion("0.2.0", service->httpsUrl("/downloads/missing.tar.gz"), 4096); },
         {"question", "error", "yesno"},
         "Eroarea primita: curl: (22)",
         true},
        {"the package is not the size announced",
         [&] { offer("0.2.0", package, 64 * 1024, 0, package.size() + 1); },
         {"question", "error", "yesno"},
         "65537",
         true},
        {"no room for the package",
         [&] { offer("0.2.0", package, 64 * 1024, 0, std::int64_t{1} << 60); },
         {"question", "error"},
         "pentru a descarca actualizarea",
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts the request records anew, so the count below belongs to this round alone.
        service->clearRecords();
        dialogs->shown.clear();
        finished.clear();
        c.serve();
        auto& updater = start();
        stepUntilDone(updater);
        EXPECT_EQ(kinds(), c.dialogs);
        // Stops here if the error dialog is missing, since the next lines read the second entry.
        ASSERT_GE(dialogs->shown.size(), 2u);
        EXPECT_EQ(dialogs->shown[1].title, "Eroare");
        EXPECT_NE(dialogs->shown[1].message.find(c.errorPart), std::string::npos)
            << dialogs->shown[1].message;
        // Failed downloads add a fixed opening line and then ask whether to open the product page.
        // Lack of room ends with the error alone, as its two dialogs show.
        if (c.dialogs.size() > 2) {
            EXPECT_EQ(dialogs->shown[1].message.rfind("Descarcarea actualizarii a esuat.\n", 0), 0u);
            EXPECT_EQ(dialogs->shown[2].title, "Eroare la actualizarea automata");
        }
        int packageRequests = 0;
        // Adds one for each path that starts with /downloads/. Only none against some is compared,
        // so the exact number of tries is left open.
        for (const auto& r : service->requests()) packageRequests += r.path.rfind("/downloads/", 0) == 0;
        EXPECT_EQ(packageRequests > 0, c.asksForPackage);
        // Either is fine: the folder was never made, or it was made and is empty again.
        EXPECT_TRUE(!fs::exists(downloads()) || fs::is_empty(downloads())) << "nothing is left behind";
        EXPECT_EQ(panel(), nullptr);
        EXPECT_EQ(finished, std::vector<VersionCheckState>{VersionCheckState::NEWER_ON_SERVER});
        // A failed update must not close the app; the user goes on with the installed version.
        EXPECT_FALSE(runtime->quitting());
        engine::Object::destroy(&updater.object());
        runtime->step();
    }
    // The opener script creates this file on its first run, so its absence after all the rounds
    // means the opener was never started.
    EXPECT_FALSE(fs::exists(opened)) << "no product page was opened: the answer was no";
}

TEST_F(DesktopUpdaterTest, NoAnswerNoOfferNoChange) {
    struct Case {
        const char* name;
        std::function<void()> serve;
        bool downloadNow;
        VersionCheckState state;
        // Whether the question is shown at all. Only the first case asks: the others have nothing
        // newer, nothing to download or no readable answer.
        bool asked;
    };
    const std::string package = packageBytes(16 * 1024);
    // The running app counts as 0.1.0, so 0.2.0 is newer, 0.0.9 is older, and the same number
    // gives OK. A newer version without a package still reports NEWER_ON_SERVER but brings no
    // question, and a reply cut off in the middle of its JSON gives ERROR.
    const Case cases[] = {
        {"the user says no", [&] { offer("0.2.0", package, 16 * 1024, 0); }, false,
         VersionCheckState::NEWER_ON_SERVER, true},
        {"the same version", [&] { offer("0.1.0", package, 16 * 1024, 0); }, true, VersionCheckState::OK,
         false},
        {"an older version", [&] { offer("0.0.9", package, 16 * 1024, 0); }, true, VersionCheckState::OK,
         false},
        {"newer, but no package named",
         [&] { service->setVersionReply(R"({"Status":0,"Message":"OK","Data":{"Version":"0.2.0"}})"); }, true,
         VersionCheckState::NEWER_ON_SERVER, false},
        {"no valid answer", [&] { service->setVersionReply("{\"Status\":"); }, true, VersionCheckState::ERROR,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        service->clearRecords();
        dialogs->shown.clear();
        finished.clear();
        dialogs->downloadNow = c.downloadNow;
        c.serve();
        auto& updater = start();
        stepUntilDone(updater, 4000);
        // Each of these endings calls the callback exactly once, whichever state it brings.
        EXPECT_EQ(finished, std::vector<VersionCheckState>{c.state});
        EXPECT_EQ(kinds(), c.asked ? std::vector<std::string>{"question"} : std::vector<std::string>{});
        for (const auto& r : service->requests())
            EXPECT_EQ(r.path.rfind("/downloads/", 0), std::string::npos) << r.path;
        // Not even the folder is created when nothing is to be downloaded.
        EXPECT_FALSE(fs::exists(downloads()));
        // The download tool's wrapper is made only when a download begins, so it must still be
        // null here.
        EXPECT_EQ(updater.curl(), nullptr);
        EXPECT_EQ(panel(), nullptr);
        engine::Object::destroy(&updater.object());
        runtime->step();
    }
}

TEST_F(DesktopUpdaterTest, WithTheGateOnOnlyAGrownUpsHoldLeadsToTheQuestion) {
    // SetUp turned the gate off for the other tests, so it is turned on before start().
    config->grownUpGate = true;
    dialogs->downloadNow = false;  // the question's answer is not what this is about
    const std::string package = packageBytes(16 * 1024);
    offer("0.2.0", package, 16 * 1024, 0);
    // Holds a named button for a given time and then lets go. The time passes on the runtime's
    // clock through stepSeconds, between the press and the release; with zero seconds it is a
    // plain tap.
    auto press = [&](const char* name, float seconds) {
        engine::Vec2 point;
        ASSERT_TRUE(engine::UI::screenPointOf(*engine::Object::find(name), point)) << name;
        engine::Input::injectMousePosition(point);
        runtime->step();
        engine::Input::injectMouseButton(0, true);
        runtime->step();
        runtime->stepSeconds(seconds);
        engine::Input::injectMouseButton(0, false);
        runtime->stepFrames(2);
    };

    auto& updater = start();
    // The panel appears only after the service has answered the version check, so it has to be
    // waited for.
    stepUntil([&] { return updater.offerPanel() != nullptr; }, 4000);
    ASSERT_NE(updater.offerPanel(), nullptr);
    EXPECT_TRUE(kinds().empty()) << "nothing is asked before a grown-up holds the button";
    press("UpdateOfferContinue", 0);     // a child's tap
    press("UpdateOfferContinue", 0.8f);  // a child's press, let go early
    // One line for the tap and one for the press of 0.8 s: each refusal is logged by itself, and
    // neither gets as far as the question.
    EXPECT_EQ(console.count(engine::LogType::Log, "GrownUpGate: ask a grown-up (UpdateOfferContinue)"), 2);
    EXPECT_FALSE(KavoUtils::Sound::SoundManager::getInstance()
                     ->getAudibleSoundByName(KavoUtils::Interface::GrownUpGate::ASK_VOICE)
                     .empty())
        << "the refusal is said, before any interface screen loaded its voices";
    EXPECT_TRUE(kinds().empty());
    ASSERT_NE(updater.offerPanel(), nullptr);
    // A refusal leaves the offer open, so the grown-up can still take it.
    EXPECT_EQ(updater.step(), DesktopUpdater::Step::ASKING);
    // A hold of 2.2 s is long enough for the gate, where 0.8 s was not. The panel closes before
    // the question is shown.
    press("UpdateOfferContinue", 2.2f);
    EXPECT_EQ(updater.offerPanel(), nullptr);
    EXPECT_EQ(engine::Object::find(KavoUtils::Visual::Native::UpdateOfferPanel::OBJECT_NAME), nullptr);
    EXPECT_EQ(kinds(), std::vector<std::string>{"question"}) << "the held button leads to the question";
    // The scripted answer to the question is no, so the run ends here without a download.
    EXPECT_EQ(finished, std::vector<VersionCheckState>{VersionCheckState::NEWER_ON_SERVER});
    engine::Object::destroy(&updater.object());
    runtime->step();

    // "Not now" is a child's choice too: the offer goes, nothing is asked or downloaded.
    dialogs->shown.clear();
    finished.clear();
    console.clear();
    auto& again = start();
    stepUntil([&] { return again.offerPanel() != nullptr; }, 4000);
    ASSERT_NE(again.offerPanel(), nullptr);
    // A tap is enough for this button: declining is not guarded, only going on is.
    press("UpdateOfferNotNow", 0);
    EXPECT_EQ(again.offerPanel(), nullptr);
    EXPECT_TRUE(kinds().empty());
    EXPECT_EQ(finished, std::vector<VersionCheckState>{VersionCheckState::NEWER_ON_SERVER});
    EXPECT_EQ(console.count(engine::LogType::Log, "[UPDATE]The update was declined"), 1);
    EXPECT_FALSE(fs::exists(downloads()));
    engine::Object::destroy(&again.object());
    runtime->step();

    // An update a grown-up chose to ignore for now brings no panel either.
    engine::PreferenceStore::setString("NATIVE_QUESTION_UPDATE_0.2.0",
                                       std::to_string(std::time(nullptr) + 3600));
    // The preference just written holds a time one hour ahead. The real helper, asked through
    // QuestionSilenced, then reports the question for 0.2.0 as silenced, so the run ends with
    // neither panel nor question.
    finished.clear();
    auto& ignored = start();
    stepUntilDone(ignored, 4000);
    EXPECT_EQ(engine::Object::find(KavoUtils::Visual::Native::UpdateOfferPanel::OBJECT_NAME), nullptr);
    EXPECT_EQ(finished, std::vector<VersionCheckState>{VersionCheckState::NEWER_ON_SERVER});
    // Taken away again so that the silence does not outlast this test.
    engine::PreferenceStore::deleteKey("NATIVE_QUESTION_UPDATE_0.2.0");
    engine::Object::destroy(&ignored.object());
    runtime->step();
}

}  // namespace

namespace {

// The application itself, pointed at the local service: start-up asks before the logo, and
// with the headless default answer (yes) downloads, shows the folder and closes.
TEST(DesktopUpdaterAppTest, StartUpOffersTheNewerVersionAndClosesWhenItIsReady) {
    // Unlike the tests above, this one runs the whole app as a separate process and judges it from
    // outside: by its exit code, its log, the file it leaves and a screenshot. The service
    // therefore has to be running, and the product file and script written, before the app starts.
    kavotest::TempDir dir, content;
    publisher::ServiceConfig sc;
    sc.certificates = publisher::testCertificates();
    sc.httpPort = -1;
    publisher::PublisherService service(sc);
    std::string error;
    ASSERT_TRUE(service.start(error)) << error;
    // 1 MiB in chunks of 16 KiB is 64 chunks, at 20 ms each about 1.3 s, which leaves time to take
    // a picture in the middle.
    const std::string package(1024 * 1024, 'k');
    publisher::Reply slow(publisher::Behaviour::Slow);
    slow.body = package;
    slow.chunkBytes = 16 * 1024;
    slow.chunkDelayMs = 20;
    service.setReply("/downloads/KAVO_0.2.0_linux.tar.gz", slow);
    service.setServerVersion("0.2.0", service.httpsUrl("/downloads/KAVO_0.2.0_linux.tar.gz"),
                             static_cast<std::int64_t>(package.size()));

    // The demo product with the start-up check turned on, as a product that wants it ships.
    std::ifstream demo(std::string(KAVO_SOURCE_DIR) + "/assets/product/product.json");
    std::string text((std::istreambuf_iterator<char>(demo)), std::istreambuf_iterator<char>());
    const std::string off = "\"checkForUpdatesAtStartup\": false";
    // Has to hold before the replacement: with the text missing, find() would give npos and
    // replace() would throw instead of failing with a clear message.
    ASSERT_NE(text.find(off), std::string::npos);
    text.replace(text.find(off), off.size(), "\"checkForUpdatesAtStartup\": true");
    const std::string product = dir.str() + "/product.json";
    // The temporary stream is closed at the end of the statement, so the file is complete when the
    // app reads it.
    std::ofstream(product) << text;

    // The picture's path is written into the script, so the app saves it where this test later
    // reads it.
    const std::string shot = dir.str() + "/mid.png", script = dir.str() + "/script.txt";
    // The demo product keeps the offer for a grown-up: a tap is refused, a two-second hold goes on.
    std::ofstream(script) << "expect-log \"Server version: 0.2.0\" 10\n"
                             "frames 5\n"
                             "click UpdateOfferContinue\n"
                             "expect-log \"ask a grown-up .UpdateOfferContinue.\" 2\n"
                             "wait 0.6\n"
                             "down UpdateOfferContinue\n"
                             "wait 2.3\n"
                             "up 0 0\n"
                             "expect-log \"PROGRESS: Se descarca actualizarea...: [1-8]0/100\" 10\n"
                             "screenshot "
                          << shot
                          << "\n"
                             "wait 10\n";
    // The script taps once and expects the refusal, then holds for 2.3 s to pass the gate. It
    // takes the picture at a progress line between 10 and 80 percent, when the bar is partly
    // filled. The final wait gives the download time to finish and the app time to close by
    // itself.
    const auto r = kavotest::runKavo({"--headless", "--data-root", dir.str(), "--product", product,
                                      "--publisher-url", service.httpsUrl(""), "--ca-file",
                                      sc.certificates.caFile, "--script", script, "--log-stdout"});
    EXPECT_EQ(r.exitCode, 0) << r.output;
    for (const std::string& said : std::vector<std::string>{
             "[UPDATE]Server version: 0.2.0", "MESSAGE_BOX: Actualizare: Este disponibila o actualizare",
             "APPLICATION: showing the folder " + dir.str() +
                 "/Downloads (headless: no file explorer started)",
             "MESSAGE_BOX: ATENTIE!: Aplicatia KAVO se va inchide"})
        EXPECT_NE(r.output.find(said), std::string::npos) << said << "\n" << r.output;
    // The logo's video must not start: the app closes from the update and does not continue its
    // start-up.
    EXPECT_EQ(r.output.find("Loading:VideoPlayer"), std::string::npos)
        << "closes instead of going on to the logo";
    const fs::path target = dir.path() / "Downloads" / "KAVO_0.2.0_linux.tar.gz";
    ASSERT_TRUE(fs::exists(target));
    EXPECT_EQ(fs::file_size(target), package.size());

    // Mid-download the panel covers the first scene: the bar's start filled, its end not yet.
    const auto image = kavotest::readPng(shot);
    // The sample points below are fixed pixels, so they hold only for a picture of this width.
    ASSERT_EQ(image.width, 1280);
    // The two points lie at equal distances from the left and right edges, 246 and 1280 - 1034 =
    // 246, near the two ends of the bar. The colours are the ones the panel test checks for the
    // filled and the empty part.
    EXPECT_EQ(image.rgb(246, 320), 0x2dc653u);
    EXPECT_EQ(image.rgb(1034, 320), 0xdee2e6u);
}

}  // namespace
