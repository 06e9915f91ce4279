/*
 * Runs table downloads against a local https server and checks what reaches the callback, the
 * cache file and the log. Serve scripts the answer for a language name, and Load then drives one
 * task to its end and returns what the callback reported. Request counts and the content of the
 * cache file tell whether a table came from the network or from disk. The answers and counts are
 * shared with the server's handler, so they are touched only under the mutex.
 */
#include "tavro/core/localization/LoadableLangText.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "engine/core/Platform.h"
#include "engine/io/Files.h"
#include "engine/net/Http.h"
#include "support/TlsTestServer.h"
#include "tavro/core/localization/LocalizationFixture.h"

namespace {

using Engine::LogLevel;
using Tavro::TextFormat;
using Tavro::Localization::LoadableLangText;
using Tavro::Localization::LocalizationText;

// Tables downloaded from a local https server whose answers each test scripts by language name.
class LoadableLangTextTest : public TavroTests::LocalizationTest {
protected:
    // The defaults also apply to a name that was never served: the map lookup in the handler
    // creates an entry with status 200 and an empty body.
    struct Answer {
        int status = 200;
        std::string body;
        bool stall = false;
    };
    struct Result {
        // Kept apart from successfully, so a callback that reports a failure can be told from one
        // that never came.
        bool called = false;
        bool successfully = false;
        std::shared_ptr<LocalizationText> table;
    };

    void SetUp() override {
        LocalizationTest::SetUp();
        // The version is part of the cache file's name, so it is fixed here: "english" is cached
        // as "english1.4.t".
        Engine::Platform::SetVersion("1.4");
        tls = std::make_unique<TestSupport::TlsTestServer>(dataDir + "/tls");
        tls->server().Get(R"(/text/(\w+)\.json)", [this](const httplib::Request& req, httplib::Response& res) {
            Answer answer;
            {
                // The answer is copied so that the lock is released before a possible stall. A
                // handler that held it while stalling would block Serve and Requests in the test.
                std::lock_guard<std::mutex> lock(mutex);
                ++requests[req.matches[1]];
                answer = answers[req.matches[1]];
            }
            if (answer.stall) tls->StallUntilStopped();
            res.status = answer.status;
            res.set_content(answer.body, "application/json");
        });
        tls->Start();
        Engine::Http::SetTrustedCertificates(tls->CertificateFile());
        // With no language listed as stored locally, the table is requested from the address set
        // below, where "/text/" plus "english" plus ".json" matches the handler's route.
        Settings().localized_local_storage.clear();
        Settings().localized_text_path = Tavro::PathInfo{tls->Url("/text/"), ""};
    }
    void TearDown() override {
        // The server must stop before the mutex and the maps are destroyed, because its handler
        // uses them. Members are destroyed in reverse order of declaration, so leaving this to the
        // destructor would take the maps away first.
        tls.reset();
        LocalizationTest::TearDown();
    }

    void Serve(const std::string& name, Answer answer) {
        std::lock_guard<std::mutex> lock(mutex);
        answers[name] = std::move(answer);
    }
    int Requests(const std::string& name) {
        std::lock_guard<std::mutex> lock(mutex);
        return requests[name];
    }
    std::filesystem::path CacheFile(const std::string& name) const {
        return Engine::Paths::TemporaryCachePath() + "/CachedText/" + name + "1.4.t";
    }

    // Runs the task until it is done, each frame first waiting up to waitSeconds for the server's news.
    Result Load(Language lang, TextFormat format = TextFormat::JsonSingleRoot, double waitSeconds = 10.0,
                int frames = 100000) {
        Result result;
        auto task = std::make_shared<LoadableLangText>(
            Settings().localized_text_path, format,
            [&result](std::shared_ptr<LocalizationText> table, bool successfully, Language) {
                result.called = true;
                result.successfully = successfully;
                result.table = std::move(table);
            },
            lang);
        task->LoadAsync();
        // Each frame can block for up to waitSeconds, so the longest run is about waitSeconds
        // times frames. The callback writes into the local result, which is why the task has to be
        // done before Load returns.
        EXPECT_TRUE(Runner().RunUntil(
            [&] {
                if (!task->isDone()) Engine::Http::WaitForTransport(waitSeconds);
                return task->isDone();
            },
            frames));
        return result;
    }

    std::unique_ptr<TestSupport::TlsTestServer> tls;
    std::mutex mutex;
    std::map<std::string, Answer> answers;
    std::map<std::string, int> requests;
};

TEST_F(LoadableLangTextTest, TheFirstLoadDownloadsAndCachesTheSecondMakesNoRequest) {
    const std::string table = Table({{"hello", "Hello"}});
    Serve("english", {200, table});
    Result first = Load(Language::English);
    ASSERT_TRUE(first.successfully);
    EXPECT_EQ(first.table->Get("hello", ""), "Hello");
    EXPECT_EQ(Requests("english"), 1);
    // The body is cached exactly as received, not written anew from the parsed table.
    EXPECT_EQ(Engine::Files::ReadAllText(CacheFile("english")), table);

    Result second = Load(Language::English);
    ASSERT_TRUE(second.successfully);
    EXPECT_EQ(second.table->Get("hello", ""), "Hello");
    // Still one request, so the second table came from the cache file.
    EXPECT_EQ(Requests("english"), 1);
}

TEST_F(LoadableLangTextTest, ACorruptCacheFileIsDeletedAndTheTableDownloadedAgain) {
    const std::string table = Table({{"hello", "Hello"}});
    Serve("english", {200, table});
    // A JSON text cut off in the middle. The file exists, so the loader tries it first and has to
    // notice that it cannot be parsed.
    ASSERT_TRUE(Engine::Files::WriteAllTextAtomic(CacheFile("english"), "{\"data\":[{\"key\":"));
    Result result = Load(Language::English);
    ASSERT_TRUE(result.successfully);
    EXPECT_EQ(result.table->Get("hello", ""), "Hello");
    EXPECT_EQ(Requests("english"), 1);
    EXPECT_EQ(Engine::Files::ReadAllText(CacheFile("english")), table);
    EXPECT_TRUE(Log().Contains(LogLevel::Warning, "is unreadable; it is deleted"));
}

TEST_F(LoadableLangTextTest, ACacheWriteThatFailsLeavesNoTornFile) {
    Serve("english", {200, Table({{"hello", "Hello"}})});
    Result result;
    {
        // The fault lasts for this block only, so the checks below work with normal file access. A
        // failed cache write does not fail the load, since the downloaded table is still handed
        // over.
        Engine::ScopedWriteFault fault(5);
        result = Load(Language::English);
    }
    EXPECT_TRUE(result.successfully);
    EXPECT_TRUE(Engine::Files::IsMissing(CacheFile("english")));
    EXPECT_TRUE(Log().Contains(LogLevel::Exception, "LoadableLangText: Write cache error:"));
}

TEST_F(LoadableLangTextTest, AFailedDownloadReportsFailureAndCachesNothing) {
    struct Case {
        const char* name;
        Answer answer;
    };
    // The 404 carries a valid table, so only its status can give it away. The last two have status
    // 200, so the body has to be checked before anything is cached.
    const Case cases[] = {
        {"not found, with a table as the error page", {404, Table({{"hello", "Error page"}})}},
        {"server error", {500, "{}"}},
        {"empty body", {200, ""}},
        {"malformed table", {200, "<html>"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // All cases use the same name. That works because none of them may leave a cache file,
        // which would otherwise answer the next case without a request.
        Serve("german", c.answer);
        Result result = Load(Language::German);
        EXPECT_TRUE(result.called);
        EXPECT_FALSE(result.successfully);
        EXPECT_EQ(result.table, nullptr);
        EXPECT_TRUE(Engine::Files::IsMissing(CacheFile("german")));
    }
}

TEST_F(LoadableLangTextTest, AStalledServerFailsByTheSettingsTimeOut) {
    Settings().asset_bundle_request_timeout = 1;
    // The scripted body is valid, so the failure below can only come from the time-out.
    Serve("french", {200, Table({{"hello", "Bonjour"}}), true});
    // Ten bounded waits of 2 s: well past the settings' 1 s, well short of a request's default 30 s.
    Result result = Load(Language::French, TextFormat::JsonSingleRoot, 2.0, 10);
    EXPECT_TRUE(result.called);
    EXPECT_FALSE(result.successfully);
    EXPECT_TRUE(Log().Contains(LogLevel::Warning, "timed out")) << "no time-out reported";
    EXPECT_TRUE(Engine::Files::IsMissing(CacheFile("french")));
}

TEST_F(LoadableLangTextTest, ARefusedFormatLoadsNothingAndCallsNobody) {
    Serve("english", {200, Table({{"hello", "Hello"}})});
    Result result = Load(Language::English, TextFormat::Obsolete);
    EXPECT_TRUE(Log().Contains(LogLevel::Error, "LoadableLangText are not supported text format Obsolete"));
    // The task still counts as done, or Load would have failed its own check; it ends without
    // running the callback.
    EXPECT_FALSE(result.called);
    EXPECT_EQ(Requests("english"), 0);
}

// Has no fixture to restore the platform, so it sets the version itself and resets it at the end.
// Of the whole address only the last segment, "english", goes into the file name.
TEST(LoadableLangTextCacheTest, TheCachePathIsTheLastSegmentAndTheVersion) {
    Engine::Platform::SetVersion("1.4");
    EXPECT_EQ(LoadableLangText::GetCachePath("https://example.test/text/english"),
              Engine::Paths::TemporaryCachePath() + "/CachedText/english1.4.t");
    Engine::Platform::ResetForTests();
}

}  // namespace
