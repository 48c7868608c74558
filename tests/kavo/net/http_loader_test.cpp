// The HTTP loader, the certificate decision and the standalone routine host.

#include "engine/core/Time.h"
#include "kavo/common/StandaloneRoutineHost.h"
#include "kavo/net/CertHandlerManager.h"
#include "kavo/net/HTTPLoader.h"
#include "kavo/net/net_fixture.h"

namespace {

using KavoUtils::Common::StandaloneRoutineHost;
using KavoUtils::Data::HTTPLoader;
using KavoUtils::Data::CertHandler::CertHandlerManager;
using publisher::Behaviour;

// Runs the loader, the certificate decision and the routine host against the fixture's local
// service. A loader only makes progress while frames are stepped, so load() starts its routine on
// a new object and steps until the LoadComplete listener has copied the result out. Several
// switches outlive a single loader: forceNoCache, the command line and the CertHandlerManager
// instance. A test that changes the arguments or the product therefore calls Reset() before it
// looks at the decision again.
class Runner : public engine::Component {};

class HTTPLoaderTest : public kavotest::NetTest {
protected:
    /// Runs the loader's routine on a component of its own until LoadComplete; false on timeout.
    bool load(const std::shared_ptr<HTTPLoader>& loader, HTTPLoader::HTTPResult& result) {
        bool done = false;
        // Added before the routine starts, so a completion cannot be missed. The result is copied
        // because the listener only gets a reference to it.
        loader->LoadComplete.add([&](HTTPLoader&, const HTTPLoader::HTTPResult& r) {
            result = r;
            done = true;
        });
        engine::Object::create("loader")->addComponent<Runner>().startRoutine(loader->load());
        stepUntil([&] { return done; });
        // The flag is returned, not the time from stepUntil, because only the flag tells a
        // completed load from one that ran into the 5000 ms limit.
        return done;
    }
};

TEST_F(HTTPLoaderTest, SuccessAndHttpErrors) {
    HTTPLoader::HTTPResult ok;
    ASSERT_TRUE(load(std::make_shared<HTTPLoader>(service->httpsUrl("/uploads/LOGGER")), ok));
    EXPECT_EQ(ok.content, "1");
    EXPECT_EQ(ok.error, "");
    EXPECT_EQ(ok.bytes.size(), 1u);

    service->setReply("/missing", {Behaviour::Status, 404, "no such file"});
    HTTPLoader::HTTPResult notFound;
    ASSERT_TRUE(load(std::make_shared<HTTPLoader>(service->httpsUrl("/missing")), notFound));
    EXPECT_EQ(notFound.content, "");
    // On an HTTP error the body is withheld from content but stays readable in bytes, and the
    // status code appears in the error text.
    EXPECT_NE(notFound.error.find("404"), std::string::npos);
    EXPECT_EQ(std::string(notFound.bytes.begin(), notFound.bytes.end()), "no such file");
}

TEST_F(HTTPLoaderTest, FormIsPosted) {
    KavoUtils::Data::WebForm form;
    form.AddField("name", "a b&c");
    HTTPLoader::HTTPResult result;
    ASSERT_TRUE(load(std::make_shared<HTTPLoader>(service->httpUrl("/form"), form), result));
    auto requests = service->requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].method, "POST");
    EXPECT_EQ(requests[0].contentType, "application/x-www-form-urlencoded");
    // The service records the size of the body, not its text. The escaped form has 14 characters;
    // a space sent as "+" would make it 12, and a bare "&" would split the field in two.
    EXPECT_EQ(requests[0].bodySize, std::string("name=a%20b%26c").size());
}

TEST_F(HTTPLoaderTest, ForceNoCacheAddsARandomParameter) {
    // A static switch that affects every loader built from here on, so it is turned off again
    // below, where a plain address must stay as given.
    HTTPLoader::forceNoCache = true;
    // The number is random, so many draws are made to give a value outside the range a chance to
    // show.
    for (int i = 0; i < 50; ++i) {
        for (const std::string base : {"https://h/list.json", "https://h/list.json?a=1"}) {
            const HTTPLoader loader(base);
            const std::string prefix = base + (base.find('?') == std::string::npos ? "?r=" : "&r=");
            ASSERT_EQ(loader.address().rfind(prefix, 0), 0u) << loader.address();
            const int n = std::stoi(loader.address().substr(prefix.size()));
            EXPECT_GE(n, 1);
            EXPECT_LE(n, 9999);
        }
    }
    HTTPLoader::forceNoCache = false;
    EXPECT_EQ(HTTPLoader("https://h/x").address(), "https://h/x");
}

TEST_F(HTTPLoaderTest, DispatchWithoutListenersWarns) {
    HTTPLoader loader(service->httpsUrl("/VERSIONS/CHECKER"));
    // The request is sent by hand instead of through load(), which would add a listener. The
    // loader is then given a finished request with nobody to tell.
    auto request = engine::WebRequest::get(loader.address());
    request->send();
    stepUntil([&] { return request->isDone(); });
    loader.dispatchEvent(*request);
    EXPECT_EQ(console.count(engine::LogType::Warning, "HTTPLoeader will not dispatch event, no listeners!"),
              1);
}

TEST_F(HTTPLoaderTest, DisableSslOnlyInDebugRuns) {
    publisher::ServiceConfig sc;
    sc.httpPort = -1;
    sc.certificates = publisher::untrustedTestCertificates();
    publisher::PublisherService untrusted(sc);
    std::string error;
    ASSERT_TRUE(untrusted.start(error)) << error;
    auto fetch = [&] {
        HTTPLoader::HTTPResult r;
        // This checks only that the load ended. A refused certificate also raises LoadComplete,
        // with the reason in error, so callers look at error or content themselves.
        EXPECT_TRUE(load(std::make_shared<HTTPLoader>(untrusted.httpsUrl("/VERSIONS/CHECKER")), r));
        return r;
    };
    // Without the switch every request to a server with an invalid certificate fails.
    EXPECT_TRUE(CertHandlerManager::Instance().UseSsl);
    EXPECT_FALSE(fetch().error.empty());

    // The arguments have to be in place before Reset(), since the decision is taken afresh after
    // it.
    engine::CommandLine::set({"kavo", "disable_ssl"});
#ifdef NDEBUG
    // A release build with a release product refuses the switch.
    CertHandlerManager::Reset();
    EXPECT_TRUE(CertHandlerManager::Instance().UseSsl);
    EXPECT_EQ(
        console.count(engine::LogType::Warning,
                      "\"disable_ssl\" is ignored in a release build whose product's isDebugConfig is false"),
        1);
    EXPECT_FALSE(fetch().error.empty());
    // Covers both fetches so far: the connection was given up before any HTTP request was sent.
    EXPECT_EQ(untrusted.requests().size(), 0u);
#endif
    // A debug product accepts it, says so, and then reaches the server.
    console.clear();
    config->setDebugConfig(true);
    CertHandlerManager::Reset();
    // The arguments are the same as before; only the product's flag has changed.
    EXPECT_FALSE(CertHandlerManager::Instance().UseSsl);
    EXPECT_TRUE(console.contains("Disable SSL verification (Arg)!"));
    EXPECT_EQ(console.count(engine::LogType::Warning, "NOT verified"), 1);
#ifdef NDEBUG
    // The product decided, and the message says so rather than speaking of a release build.
    EXPECT_EQ(console.count(engine::LogType::Warning, "honoured because the product's isDebugConfig is true"),
              1);
    EXPECT_FALSE(console.contains("ignored")) << "the switch was honoured";
#else
    EXPECT_EQ(console.count(engine::LogType::Warning, "honoured in a debug build"), 1);
#endif
    // The body proves that the transfer went through with the certificate that made the first
    // fetch fail.
    EXPECT_EQ(fetch().content, "OK");
}

// Notes the frame number at each of its three steps. The routine holds only the pointer, so the
// vector must outlive it.
engine::Routine stepsOnEveryFrame(std::vector<std::uint64_t>* frames) {
    frames->push_back(engine::Time::frameCount());
    co_await engine::seconds(5.f);  // ignored by the host: it advances a step each frame
    frames->push_back(engine::Time::frameCount());
    co_await engine::realtime(5.f);
    frames->push_back(engine::Time::frameCount());
}

engine::Routine fails() {
    // Waits a frame first, so the exception is thrown while the host is stepping and not inside
    // StartRoutine.
    co_await engine::nextFrame();
    throw std::runtime_error("routine failed");
}

TEST_F(HTTPLoaderTest, StandaloneHostStepsOncePerFrameAndCleansUp) {
    std::vector<std::uint64_t> frames;
    StandaloneRoutineHost::StartRoutine(stepsOnEveryFrame(&frames), "HOST",
                                        StandaloneRoutineHost::DestroyMode::DELAYED, true);
    // The first step runs inside StartRoutine, before any frame. Two more frames bring the second
    // and third entries, and the routine ends with the third.
    ASSERT_EQ(frames.size(), 1u);
    runtime->step();
    runtime->step();
    ASSERT_EQ(frames.size(), 3u);
    EXPECT_EQ(frames[1], frames[0] + 1);
    EXPECT_EQ(frames[2], frames[1] + 1);
    EXPECT_NE(engine::Object::find("HOST"), nullptr);  // one more frame after the end
    runtime->step();
    EXPECT_EQ(engine::Object::find("HOST"), nullptr);

    StandaloneRoutineHost::StartRoutine(stepsOnEveryFrame(&frames), "KEPT",
                                        StandaloneRoutineHost::DestroyMode::NONE, false);
    // Five frames are more than the routine needs to end, so the object is still there because of
    // the NONE mode and not because work is left.
    runtime->stepFrames(5);
    EXPECT_NE(engine::Object::find("KEPT"), nullptr);

    StandaloneRoutineHost::StartRoutine(fails(), "FAILS", StandaloneRoutineHost::DestroyMode::IMMIDIATE,
                                        false);
    // The exception must not escape from stepping: the host logs its text and still removes the
    // object.
    runtime->stepFrames(2);
    EXPECT_EQ(engine::Object::find("FAILS"), nullptr);
    EXPECT_TRUE(console.contains("routine failed"));
}

}  // namespace
