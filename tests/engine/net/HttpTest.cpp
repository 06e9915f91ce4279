/*
 * Tests HTTP requests from sending to completion, over two transports. HttpServerTest talks to a
 * real server on the loopback address, where handlers run on other threads and a Gate holds them
 * at chosen points. HttpScriptedTest replaces the transport with canned answers counted in frames,
 * so no network is involved. In both, a request is sent from the test's thread and becomes done
 * only when a frame runs, so the tests step the runner before they look at the outcome.
 */
#include <gtest/gtest.h>
#include <httplib.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <condition_variable>
#include <mutex>
#include <thread>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/net/Http.h"
#include "engine/net/HttpRequest.h"
#include "engine/net/ScriptedHttpTransport.h"
#include "engine/routines/Routine.h"
#include "support/EngineFixture.h"

using namespace Engine;

namespace {

// A latch the server's handlers wait on until the test opens it; it also tells the test a handler got there.
class Gate {
public:
    // The arrival is counted and announced before the wait, under the same mutex, so a test thread
    // in WaitForWaiter cannot miss it. The wait releases the mutex, which lets Open take it.
    void WaitOpen() {
        std::unique_lock<std::mutex> lock(mutex_);
        ++waiting_;
        changed_.notify_all();
        changed_.wait(lock, [this] { return open_; });
    }
    // Passes at once if a handler has already arrived, because the count is kept and not just
    // signalled.
    void WaitForWaiter() {
        std::unique_lock<std::mutex> lock(mutex_);
        changed_.wait(lock, [this] { return waiting_ > 0; });
    }
    // The gate stays open from here on: handlers that arrive later do not block.
    void Open() {
        std::lock_guard<std::mutex> lock(mutex_);
        open_ = true;
        changed_.notify_all();
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    // Counts arrivals and is not lowered when a handler leaves.
    int waiting_ = 0;
    bool open_ = false;
};

// 1 << 20 is 1048576 bytes, sent by the server in two halves of 524288.
constexpr size_t kLargeSize = 1 << 20;
constexpr int kFrameLimit = 100000;

// Requests against a cpp-httplib server on 127.0.0.1, started per test.
class HttpServerTest : public TestSupport::EngineTest {
protected:
    // Handlers are registered before the server thread starts, so no request can meet a
    // half-filled table.
    void SetUp() override {
        EngineTest::SetUp();
        server_.Get("/hello", [this](const httplib::Request& req, httplib::Response& res) {
            {
                // The handler runs on a server thread while the test reads the string on its own,
                // so both take this mutex.
                std::lock_guard<std::mutex> lock(seenMutex_);
                seenUserAgent_ = req.get_header_value("User-Agent");
            }
            res.set_header("X-Answer", "42");
            res.set_content("hello", "text/plain");
        });
        server_.Post("/echo", [](const httplib::Request& req, httplib::Response& res) {
            // Body and content type come back joined by a bar, so one comparison checks both.
            res.set_content(req.body + "|" + req.get_header_value("Content-Type"), "text/plain");
        });
        server_.Get("/empty", [](const httplib::Request&, httplib::Response& res) { res.status = 204; });
        server_.Get("/missing", [](const httplib::Request&, httplib::Response& res) {
            res.status = 404;
            res.set_content("no such thing", "text/plain");
        });
        server_.Get("/stall", [this](const httplib::Request&, httplib::Response& res) {
            // Blocks the server's thread until the test, or TearDown, opens the gate.
            gate_.WaitOpen();
            res.set_content("late", "text/plain");
        });
        server_.Get("/large", [this](const httplib::Request&, httplib::Response& res) {
            // The library calls the provider again with a growing offset until the announced size
            // is sent. The call at offset 0 writes 524288 bytes at once; the call at offset 524288
            // waits at the gate first.
            res.set_content_provider(kLargeSize, "application/octet-stream",
                                     [this](size_t offset, size_t, httplib::DataSink& sink) {
                                         // Half, then the rest once the test has seen the progress.
                                         if (offset >= kLargeSize / 2) gate_.WaitOpen();
                                         std::string part(kLargeSize / 2, 'x');
                                         return sink.write(part.data(), part.size());
                                     });
        });
        // The system picks a free port, known before the thread starts, so Url can be used as soon
        // as SetUp returns.
        port_ = server_.bind_to_any_port("127.0.0.1");
        ASSERT_GT(port_, 0);
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        // A stop before the listener runs would be lost, and the join would never end.
        while (!server_.is_running()) std::this_thread::yield();
    }
    void TearDown() override {
        // The gate must open first: a handler still waiting in it would keep the server from
        // finishing, and the join would hang. The thread is joined before the members it uses are
        // destroyed.
        gate_.Open();
        server_.stop();
        thread_.join();
        EngineTest::TearDown();
    }

    std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }

    // Frames until the request is done; each frame first waits for the worker's news, so the outcome does
    // not depend on how fast this machine is.
    bool RunUntilDone(const HttpRequestPtr& request) {
        return Runner().RunUntil(
            [&] {
                // The wait is skipped once the request is done, since there may be no further news
                // to wait for.
                if (!request->IsDone()) Http::WaitForTransport(10.0);
                return request->IsDone();
            },
            kFrameLimit);
    }

    httplib::Server server_;
    Gate gate_;
    std::mutex seenMutex_;
    // Written by the /hello handler; guarded by seenMutex_.
    std::string seenUserAgent_;
    int port_ = 0;
    std::thread thread_;
};

TEST_F(HttpServerTest, GetSendsTheUserAgentAndReadsStatusHeadersAndBody) {
    auto request = HttpRequest::Get(Url("/hello"));
    request->SetUserAgent("TavroMoto/1.0 (test)");
    request->Send();
    ASSERT_TRUE(RunUntilDone(request));
    EXPECT_FALSE(request->IsError()) << request->ErrorText();
    EXPECT_EQ(request->Status(), 200);
    EXPECT_EQ(request->Body(), "hello");
    // The server sent the name as X-Answer, so the lookup has to ignore case.
    EXPECT_EQ(request->ResponseHeader("x-answer"), "42");
    std::lock_guard<std::mutex> lock(seenMutex_);
    EXPECT_EQ(seenUserAgent_, "TavroMoto/1.0 (test)");
}

TEST_F(HttpServerTest, PostSendsItsBodyAndContentType) {
    auto request = HttpRequest::Post(Url("/echo"), "{\"coins\":5}", "application/json");
    request->Send();
    ASSERT_TRUE(RunUntilDone(request));
    EXPECT_EQ(request->Status(), 200);
    EXPECT_EQ(request->Body(), "{\"coins\":5}|application/json");
}

// A 204 is a success with an empty body. A 404 is an error, yet its status and body are still
// readable.
TEST_F(HttpServerTest, OutcomesByPath) {
    struct Case {
        const char* path;
        int32_t status;
        HttpError error;
        const char* body;
    };
    for (Case c : {Case{"/empty", 204, HttpError::None, ""},
                   Case{"/missing", 404, HttpError::Status, "no such thing"}}) {
        SCOPED_TRACE(c.path);
        auto request = HttpRequest::Get(Url(c.path));
        request->Send();
        ASSERT_TRUE(RunUntilDone(request));
        EXPECT_EQ(request->Status(), c.status);
        EXPECT_EQ(request->Error(), c.error);
        EXPECT_EQ(request->IsError(), c.error != HttpError::None);
        EXPECT_EQ(request->Body(), c.body);
    }
}

TEST_F(HttpServerTest, ErrorTextOfAStatusNamesIt) {
    auto request = HttpRequest::Get(Url("/missing"));
    request->Send();
    ASSERT_TRUE(RunUntilDone(request));
    EXPECT_NE(request->ErrorText().find("404"), std::string::npos) << request->ErrorText();
}

TEST_F(HttpServerTest, ProgressOfALargeBody) {
    auto request = HttpRequest::Get(Url("/large"));
    request->Send();
    ASSERT_TRUE(Runner().RunUntil(
        [&] {
            // Waits for news only while less than half has arrived. The second half is held at the
            // gate, so a wait after that point would run to its limit.
            if (request->BytesReceived() < static_cast<int64_t>(kLargeSize / 2)) Http::WaitForTransport(10.0);
            return request->BytesReceived() >= static_cast<int64_t>(kLargeSize / 2);
        },
        kFrameLimit));
    EXPECT_FALSE(request->IsDone());
    EXPECT_EQ(request->BytesTotal(), static_cast<int64_t>(kLargeSize));
    // 524288 of 1048576 bytes is exactly one half; the gate keeps the count there while it is
    // checked.
    EXPECT_FLOAT_EQ(request->Progress(), 0.5f);

    // Releases the second half; without it the request could not finish.
    gate_.Open();
    ASSERT_TRUE(RunUntilDone(request));
    EXPECT_EQ(request->Body().size(), kLargeSize);
    EXPECT_EQ(request->BytesReceived(), static_cast<int64_t>(kLargeSize));
    EXPECT_FLOAT_EQ(request->Progress(), 1.0f);
}

TEST_F(HttpServerTest, AStalledServerFailsByTimeOut) {
    // The handler does not answer before TearDown opens the gate, so only the request's own time
    // limit can end it. No status line has arrived, so the status stays 0.
    auto request = HttpRequest::Get(Url("/stall"));
    request->SetTimeout(0.2);
    request->Send();
    ASSERT_TRUE(RunUntilDone(request));
    EXPECT_EQ(request->Error(), HttpError::Timeout) << request->ErrorText();
    EXPECT_EQ(request->Status(), 0);
}

TEST_F(HttpServerTest, AbortEndsARequestAtTheNextFrame) {
    auto request = HttpRequest::Get(Url("/stall"));
    request->Send();
    // Makes sure the request has reached the server, so the abort hits one in flight and not one
    // still waiting to be sent.
    gate_.WaitForWaiter();
    request->Abort();
    // Abort only asks for the end; the request turns done in the next frame, like every other
    // outcome in these tests.
    EXPECT_FALSE(request->IsDone());
    Runner().Step();
    EXPECT_TRUE(request->IsDone());
    EXPECT_EQ(request->Error(), HttpError::Aborted);
}

TEST_F(HttpServerTest, ConnectionRefused) {
    // A socket bound but not listening: connecting to its port is refused, and no one else can take it.
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // The port in the address is still 0, so the system assigns one, and getsockname below reads
    // it back.
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    socklen_t length = sizeof address;
    ASSERT_EQ(::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length), 0);

    auto request = HttpRequest::Get("http://127.0.0.1:" + std::to_string(ntohs(address.sin_port)) + "/");
    request->Send();
    // The result is kept until the socket is closed, because a failing assertion would return from
    // the test and leave the descriptor open.
    bool done = RunUntilDone(request);
    ::close(fd);
    ASSERT_TRUE(done);
    EXPECT_EQ(request->Error(), HttpError::Connection) << request->ErrorText();
}

// Separates the worker's finish from its delivery: after WaitForTransport the answer is there, but
// the request is not done and the callback has not run. Only the frames in RunUntilDone deliver
// it, once, on the test's own thread.
TEST_F(HttpServerTest, CompletionRunsOnTheMainThreadInTheFrameAfterTheWorkerFinished) {
    auto request = HttpRequest::Get(Url("/hello"));
    std::thread::id calledOn;
    bool inFrame = false;
    int calls = 0;
    request->SetOnDone([&](HttpRequest& done) {
        calledOn = std::this_thread::get_id();
        // Captured inside the callback, because the flag is only of interest while the callback
        // runs.
        inFrame = Application::IsInFrame();
        EXPECT_TRUE(done.IsDone());
        ++calls;
    });
    request->Send();
    ASSERT_TRUE(Http::WaitForTransport(10.0));
    EXPECT_FALSE(request->IsDone());
    EXPECT_EQ(calls, 0);
    ASSERT_TRUE(RunUntilDone(request));
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(calledOn, std::this_thread::get_id());
    EXPECT_TRUE(inFrame);
}

// An empty behaviour, needed only as an owner on which a routine can be started.
class Host : public Behaviour {};

// The request is a by-value parameter, so the coroutine keeps its own handle across the
// suspension. The status goes out through a reference, so the caller's variable must outlive the
// routine.
Routine AwaitRequest(HttpRequestPtr request, int& statusSeen) {
    co_await request;
    statusSeen = request->Status();
}

class HttpScriptedTest : public TestSupport::EngineTest {
protected:
    // The reference is taken before ownership moves to Http. It is valid only while that transport
    // stays installed, so it must not be used after a reset or another SetTransport.
    ScriptedHttpTransport& Script() {
        auto transport = std::make_unique<ScriptedHttpTransport>();
        auto& ref = *transport;
        Http::SetTransport(std::move(transport));
        return ref;
    }
};

TEST_F(HttpScriptedTest, CannedAnswersArriveAfterTheirFrames) {
    auto& script = Script();
    auto& runner = Runner();
    HttpResponse ok;
    ok.status = 200;
    ok.body = "{\"version\":3}";
    // The number beside the response is the count of frames until it arrives: 3 for the config, 1
    // for the events.
    script.SetAnswer(HttpMethod::Get, "https://example.test/config", {ok, 3});
    HttpResponse down;
    down.error = HttpError::Timeout;
    down.errorText = "timed out";
    script.SetAnswer(HttpMethod::Post, "https://example.test/events", {down, 1});

    auto config = HttpRequest::Get("https://example.test/config");
    config->SetUserAgent("TavroMoto/1.0");
    config->Send();
    auto events = HttpRequest::Post("https://example.test/events", "e", "text/plain");
    events->Send();
    auto unknown = HttpRequest::Get("https://example.test/other");
    unknown->Send();

    // The first frame ends the events request and also the unknown one, which has no canned answer
    // and so fails as a connection error. The config needs two more frames, 1 + 2 = 3.
    runner.Step();
    EXPECT_TRUE(events->IsDone());
    EXPECT_EQ(events->Error(), HttpError::Timeout);
    EXPECT_TRUE(unknown->IsDone());
    EXPECT_EQ(unknown->Error(), HttpError::Connection);
    EXPECT_FALSE(config->IsDone());
    runner.RunFrames(2);
    ASSERT_TRUE(config->IsDone());
    EXPECT_FALSE(config->IsError());
    EXPECT_EQ(config->Body(), "{\"version\":3}");

    // Requests are recorded in the order sent, and the one without an answer is recorded too.
    ASSERT_EQ(script.Requests().size(), 3u);
    EXPECT_EQ(script.Requests()[0].headers, (HttpHeaders{{"User-Agent", "TavroMoto/1.0"}}));
    EXPECT_EQ(script.Requests()[1].body, "e");
}

// The canned response sets no error of its own; the request derives one from the status 404.
TEST_F(HttpScriptedTest, ACannedStatusOf400OrMoreIsAnErrorWithItsBody) {
    auto& script = Script();
    HttpResponse missing;
    missing.status = 404;
    missing.body = "gone";
    script.SetAnswer(HttpMethod::Get, "https://example.test/a", {missing, 1});
    auto request = HttpRequest::Get("https://example.test/a");
    request->Send();
    Runner().Step();
    ASSERT_TRUE(request->IsDone());
    EXPECT_EQ(request->Error(), HttpError::Status);
    EXPECT_EQ(request->Status(), 404);
    EXPECT_EQ(request->Body(), "gone");
}

TEST_F(HttpScriptedTest, AbortBeforeTheAnswer) {
    auto& script = Script();
    // The answer is due in frame 5, but the abort comes after frame 1, so frame 2 ends the request
    // and the canned 200 is not seen.
    script.SetAnswer(HttpMethod::Get, "https://example.test/a", {HttpResponse{200}, 5});
    auto request = HttpRequest::Get("https://example.test/a");
    request->Send();
    Runner().Step();
    request->Abort();
    Runner().Step();
    ASSERT_TRUE(request->IsDone());
    EXPECT_EQ(request->Error(), HttpError::Aborted);
    EXPECT_EQ(request->Status(), 0);
}

TEST_F(HttpScriptedTest, ARoutineAwaitsARequest) {
    auto& script = Script();
    script.SetAnswer(HttpMethod::Get, "https://example.test/a", {HttpResponse{201}, 2});
    auto& runner = Runner();
    auto request = HttpRequest::Get("https://example.test/a");
    request->Send();
    int statusSeen = 0;
    // The routine starts with the request pending and suspends at its await. The answer is due in
    // frame 2, so the status is still 0 after one step.
    GameObject::Create("host")->AddComponent<Host>()->StartRoutine(AwaitRequest(request, statusSeen));
    runner.Step();
    EXPECT_EQ(statusSeen, 0);
    ASSERT_TRUE(runner.RunUntil([&] { return statusSeen != 0; }, 5));
    EXPECT_EQ(statusSeen, 201);
}

// The transport is process-wide state, so without this reset a script would leak into later tests.
// The cast gives null when another kind of transport is in place.
TEST_F(HttpScriptedTest, AResetDropsTheScriptedTransport) {
    Script();
    Application::ResetForTests();
    EXPECT_EQ(dynamic_cast<ScriptedHttpTransport*>(&Http::Transport()), nullptr);
}

}  // namespace
