/*
 * Exercises the static RemoteConfig front end in its three situations: the placeholder used off
 * mobile, the placeholder used when a device has no registered service, and the real service that
 * reads a JSON document on a worker thread. Most device tests write remote_config.json, touch the
 * service to start the worker, wait for its end and then read values and the log. Others register
 * a gated service whose worker is held until the test releases it, which makes the time before
 * completion observable. Callbacks given before completion arrive through the main-thread queue
 * and so need a frame, while later ones run at once. Service, queue and platform are static state
 * and are reset around each test.
 */
#include "tavro/core/remoteconfig/RemoteConfig.h"
#include "tavro/core/scenemanagement/PendingLoadables.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "engine/core/Platform.h"
#include "engine/io/Log.h"
#include "support/EngineFixture.h"
#include "tavro/core/remoteconfig/ConfigService.h"
#include "tavro/core/remoteconfig/ServiceFactories.h"
#include "tavro/core/services/NextFrameCall.h"

namespace {

using Engine::LogLevel;
using Engine::RuntimePlatform;
using Tavro::Services::ConfigService;
using Tavro::Services::RemoteConfig;
using Tavro::Services::ServiceFactories;
using Json = nlohmann::ordered_json;
using Dictionary = RemoteConfig::Dictionary;

const std::string kTypeName(RemoteConfig::kServiceTypeName);

class RemoteConfigTest : public TestSupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Engine::Platform::ResetForTests();
        Tavro::NextFrameCall::ResetForTests();
        RemoteConfig::ResetForTests();
        // Register hands back the factory it replaces. Putting in an empty one for a moment is how
        // the current one is read, and the next line puts it back.
        original = ServiceFactories::Register(kTypeName, nullptr);
        ServiceFactories::Register(kTypeName, original);
    }
    void TearDown() override {
        // Must come before the reset: the reset joins the worker, and a worker still waiting at
        // the gate would never end.
        Release();
        RemoteConfig::ResetForTests();  // joins the worker
        // An empty factory means none was registered before, so the entry is removed instead of
        // being filled with an empty one.
        if (original)
            ServiceFactories::Register(kTypeName, original);
        else
            ServiceFactories::Unregister(kTypeName);
        Tavro::NextFrameCall::ResetForTests();
        Engine::Platform::ResetForTests();
        EngineTest::TearDown();
    }

    // The service's worker waits until Release, then answers these values.
    void UseGatedService(Json values) {
        gate = std::make_unique<std::promise<void>>();
        // A shared future can be copied, which the nested lambdas need, and it keeps the gate's
        // state alive after the promise is gone.
        std::shared_future<void> opened = gate->get_future().share();
        ServiceFactories::Register(kTypeName, [opened, values] {
            return std::make_shared<ConfigService>([opened, values] {
                opened.wait();
                return values;
            });
        });
    }
    void Release() {
        // Taking the promise out leaves the gate null, so the second call from TearDown does
        // nothing. Setting a promise twice would throw.
        if (gate) std::exchange(gate, nullptr)->set_value();
    }
    // The worker finishes by itself; only its end is awaited.
    static void WaitUntilDone() {
        // No frames run here, so callbacks queued for the main thread are still pending
        // afterwards. The bound turns a stuck worker into a failed test instead of a hang.
        for (int64_t i = 0; i < 100'000'000 && !RemoteConfig::IsUpdated(); ++i) std::this_thread::yield();
        ASSERT_TRUE(RemoteConfig::IsUpdated());
    }
    void WriteDocument(const std::string& text) {
        std::ofstream(std::filesystem::path(dataDir) / "remote_config.json", std::ios::binary) << text;
    }

    ServiceFactories::Factory original;
    // Null unless a gated service is in use and has not been released.
    std::unique_ptr<std::promise<void>> gate;
};

TEST_F(RemoteConfigTest, OffMobileThePlaceholderAnswersDefaultsAndIsAlwaysUpdated) {
    for (RuntimePlatform platform : {RuntimePlatform::Editor, RuntimePlatform::Desktop}) {
        SCOPED_TRACE(Engine::Platform::Name(platform));
        RemoteConfig::ResetForTests();
        Engine::Platform::SetCurrent(platform);
        // Nothing has asked for the service yet. The first getter creates it, and the placeholder
        // is up to date from then on.
        EXPECT_FALSE(RemoteConfig::IsUpdated());
        EXPECT_EQ(RemoteConfig::GetInt("ads_depth", 5, false), 5);
        EXPECT_TRUE(RemoteConfig::IsUpdated());

        RemoteConfig::IService& service = RemoteConfig::GetService();
        EXPECT_EQ(service.identifier(), "RemoteConfig update");
        EXPECT_EQ(service.progress(), 1.0f);
        EXPECT_EQ(service.GetProgressBytesString(), "");
        EXPECT_FALSE(service.GetEnumerator().Valid());
        EXPECT_EQ(RemoteConfig::GetString("title", "fallback"), "fallback");
        EXPECT_TRUE(RemoteConfig::GetBool("flag", true));
        const auto fallback = std::make_shared<const Dictionary>(Dictionary{{"Revenue", 1}});
        // The same pointer comes back, so the caller's fallback is handed through and not rebuilt.
        EXPECT_EQ(RemoteConfig::GetDictionary("levels", fallback), fallback);
        try {
            // The last argument asks for an error instead of the default when no value can be
            // given.
            RemoteConfig::GetString("ads_depth", "", true);
            ADD_FAILURE() << "no key-not-found error";
        } catch (const std::out_of_range& e) {
            EXPECT_NE(std::string(e.what()).find("'ads_depth'"), std::string::npos) << e.what();
        }

        int calls = 0;
        RemoteConfig::Update([&calls] { ++calls; });
        // The placeholder has nothing to wait for, so the callback runs inside Update, without a
        // frame.
        EXPECT_EQ(calls, 1);
        EXPECT_NO_THROW(RemoteConfig::Update(Engine::Action<>()));
    }
    EXPECT_EQ(Log().Entries().size(), 0u);
}

TEST_F(RemoteConfigTest, AMissingServiceTypeOnADeviceIsLoggedOnceAndNeverRetried) {
    Engine::Platform::SetCurrent(RuntimePlatform::Android);
    // Without a factory the first getter fails to create the service, logs it and settles on the
    // placeholder.
    ServiceFactories::Unregister(kTypeName);
    EXPECT_EQ(RemoteConfig::GetInt("a", 3), 3);
    EXPECT_EQ(RemoteConfig::GetInt("b", 4), 4);
    // Registering a factory now comes too late: the placeholder stays, as the default "d" and the
    // identifier show.
    ServiceFactories::Register(kTypeName, [] { return std::make_shared<ConfigService>(); });
    EXPECT_EQ(RemoteConfig::GetString("c", "d"), "d");
    EXPECT_TRUE(RemoteConfig::IsUpdated());
    EXPECT_EQ(RemoteConfig::GetService().identifier(), "RemoteConfig update");
    ASSERT_EQ(Log().Count(LogLevel::Exception), 1u);
    EXPECT_TRUE(Log().Contains(LogLevel::Exception, "RemoteConfig"));
    EXPECT_TRUE(Log().Contains(
        LogLevel::Exception, "Could not load type 'Tavro.FirebaseServices.ConfigService, Tavro.FirebaseServices'."));
}

TEST_F(RemoteConfigTest, DeviceValuesComeFromTheDocumentAndKeysItLacksReadEmpty) {
    // "dict", "list" and "bad" are strings that hold JSON text, while "obj" is a real object. Both
    // forms can be read as a dictionary.
    WriteDocument(R"({"text":"abc","num":5,"big":5000000000,"neg":-7,"numtext":"42","float":1.5,"flag":true,)"
                  R"("flagtext":"TRUE","dict":"{\"r\":1,\"d\":0.5,\"s\":\"t\",\"u\":18446744073709551615}",)"
                  R"("obj":{"k":2},"list":"[1,2]","bad":"{oops"})");
    Engine::Platform::SetCurrent(RuntimePlatform::IPhone);
    EXPECT_EQ(RemoteConfig::GetService().identifier(), "Remote Config update");
    WaitUntilDone();
    EXPECT_EQ(RemoteConfig::GetService().progress(), 1.0f);

    const std::vector<std::pair<std::string, std::string>> strings = {
        {"text", "abc"}, {"num", "5"}, {"obj", R"({"k":2})"}, {"missing", ""}};
    for (const auto& [key, value] : strings) EXPECT_EQ(RemoteConfig::GetString(key, "default"), value) << key;

    // A missing key reads 0 and not the default 99, because the service answers with an empty
    // value. The default is for values that exist but do not convert: 5000000000 is above the
    // int32 limit of 2147483647.
    const std::vector<std::pair<std::string, int32_t>> ints = {
        {"num", 5}, {"neg", -7}, {"numtext", 42}, {"missing", 0},
        {"big", 99}, {"float", 99}, {"text", 99}, {"flag", 99},  // do not convert: the default
    };
    for (const auto& [key, value] : ints) EXPECT_EQ(RemoteConfig::GetInt(key, 99), value) << key;
    EXPECT_THROW(RemoteConfig::GetInt("big", 0, true), std::out_of_range);

    // The fallback differs from the expected value where the value must come from the service.
    // Thus "missing" gives false in spite of its fallback true, while "text" does not convert and
    // keeps its fallback.
    const std::vector<std::tuple<std::string, bool, bool>> bools = {
        {"flag", false, true}, {"flagtext", false, true}, {"missing", true, false}, {"text", true, true}};
    for (const auto& [key, fallback, value] : bools) EXPECT_EQ(RemoteConfig::GetBool(key, fallback), value) << key;

    const auto fallback = std::make_shared<const Dictionary>(Dictionary{{"x", 1}});
    auto dict = RemoteConfig::GetDictionary("dict", fallback);
    ASSERT_TRUE(dict);
    // 18446744073709551615 does not fit a signed 64-bit integer, so it is held as a double and
    // printed as 1.8446744073709552e+19.
    EXPECT_EQ(Json(*dict).dump(), R"({"r":1,"d":0.5,"s":"t","u":1.8446744073709552e+19})");
    EXPECT_TRUE(dict->at("r").is_number_integer());
    // The JSON library parses non-negative integers as unsigned, so a signed 1 shows that the
    // values were converted on the way in.
    EXPECT_FALSE(dict->at("r").is_number_unsigned());
    auto obj = RemoteConfig::GetDictionary("obj", fallback);
    ASSERT_TRUE(obj);
    EXPECT_EQ(*obj, (Dictionary{{"k", 2}}));
    EXPECT_FALSE(obj->at("k").is_number_unsigned());
    // Shared with the service, not copied.
    EXPECT_EQ(RemoteConfig::GetDictionary("obj").get(), obj.get());
    // An array, broken text, plain text and a missing key all give null, not the fallback.
    for (const char* key : {"list", "bad", "text", "missing"})
        EXPECT_EQ(RemoteConfig::GetDictionary(key, fallback), nullptr) << key;
}

TEST_F(RemoteConfigTest, AMissingOrUnreadableDocumentGivesNoValues) {
    Engine::Platform::SetCurrent(RuntimePlatform::Android);
    // The flag says whether a report is expected. No file at all and an empty object are normal
    // and stay quiet; an empty file is not valid JSON, and an array is not an object, so both are
    // logged.
    const std::vector<std::pair<std::optional<std::string>, bool>> documents = {
        {std::nullopt, false}, {"{}", false}, {"not json", true}, {"", true}, {"{\"a\":1", true}, {"[1,2]", true}};
    for (const auto& [document, logged] : documents) {
        SCOPED_TRACE(document.value_or("(none)"));
        // A new service is needed for each document, because the values are fetched once. The log
        // is cleared so that each count starts at zero.
        RemoteConfig::ResetForTests();
        Log().Clear();
        std::filesystem::remove(std::filesystem::path(dataDir) / "remote_config.json");
        if (document) WriteDocument(*document);
        RemoteConfig::GetService();
        WaitUntilDone();
        // The empty text instead of "default" shows that the real service answered, without
        // values, and not the placeholder.
        EXPECT_EQ(RemoteConfig::GetString("text", "default"), "");
        EXPECT_EQ(Log().Contains(LogLevel::Exception, "ConfigService fetch failed"), logged);
        // The report names the file.
        EXPECT_EQ(Log().Contains(LogLevel::Exception, "remote_config.json"), logged);
        EXPECT_EQ(Log().Count(LogLevel::Exception), logged ? 1u : 0u);
    }
}

TEST_F(RemoteConfigTest, UpdateCallsBackOnceOnTheMainThread) {
    Engine::Platform::SetCurrent(RuntimePlatform::Android);
    UseGatedService(Json{{"a", 1}});
    Runner().RunFrames(1);
    const auto mainThread = std::this_thread::get_id();
    int early = 0, removed = 0, late = 0;
    std::vector<std::thread::id> threads;
    RemoteConfig::Update([&] { ++early, threads.push_back(std::this_thread::get_id()); });
    // Kept in a variable because removal needs the same action that was given to Update.
    Engine::Action<> dropped = [&removed] { ++removed; };
    RemoteConfig::Update(dropped);
    RemoteConfig::GetService().RemoveOnUpdated(dropped);

    Runner().RunFrames(2);
    // Frames alone do not complete the service while its worker is held at the gate.
    EXPECT_FALSE(RemoteConfig::IsUpdated());
    // The service can also be yielded on by a routine, and its waiting state must agree with
    // IsUpdated.
    EXPECT_TRUE(dynamic_cast<Engine::YieldInstruction&>(RemoteConfig::GetService()).KeepWaiting());
    EXPECT_EQ(RemoteConfig::GetInt("a", 7), 0);  // nothing fetched yet: the service's empty value
    Release();
    WaitUntilDone();
    EXPECT_FALSE(dynamic_cast<Engine::YieldInstruction&>(RemoteConfig::GetService()).KeepWaiting());
    // The worker has ended, but no frame has run since, so the callback has not been called on the
    // worker's thread.
    EXPECT_EQ(early, 0);  // handed to the main-thread queue
    Runner().RunFrames(1);
    EXPECT_EQ(early, 1);
    EXPECT_EQ(threads, std::vector<std::thread::id>{mainThread});
    EXPECT_EQ(RemoteConfig::GetInt("a", 7), 1);

    RemoteConfig::Update([&late] { ++late; });
    // After completion the callback runs inside Update, before any further frame.
    EXPECT_EQ(late, 1);
    // More frames would reveal a callback that was queued twice or the removed one still firing.
    Runner().RunFrames(2);
    EXPECT_EQ(early, 1);
    EXPECT_EQ(late, 1);
    EXPECT_EQ(removed, 0);
}

TEST_F(RemoteConfigTest, UpdateWhileSceneLoadingMakesTheNextTransitionWaitForTheService) {
    using Tavro::SceneManagement::PendingLoadables;
    // The list of pending loadables is static too, and the fixture does not reset it, so this test
    // does so at both ends.
    PendingLoadables::ResetForTests();
    Engine::Platform::SetCurrent(RuntimePlatform::Android);
    UseGatedService(Json{{"a", 1}});
    Runner().RunFrames(1);
    RemoteConfig::UpdateWhileSceneLoading();
    EXPECT_TRUE(PendingLoadables::IsResourcesAreWaiting());
    // The service is registered under its own type, so a transition can find it.
    EXPECT_NE(PendingLoadables::FindLoadable<ConfigService>(), nullptr);
    Release();
    WaitUntilDone();
    // Completion alone ends the waiting; no frame has to run first.
    EXPECT_FALSE(PendingLoadables::IsResourcesAreWaiting());

    // Once done, nothing more is waited for.
    RemoteConfig::UpdateWhileSceneLoading();
    EXPECT_FALSE(PendingLoadables::IsResourcesAreWaiting());
    PendingLoadables::ResetForTests();
}

// Update calls race the worker's completion: each callback runs exactly once, on the main thread.
TEST_F(RemoteConfigTest, CallbacksGivenWhileTheServiceCompletesAreNeverLost) {
    Engine::Platform::SetCurrent(RuntimePlatform::Android);
    Runner().RunFrames(1);
    const auto mainThread = std::this_thread::get_id();
    constexpr int kRounds = 20;
    constexpr int kAfterDone = 200;
    constexpr int kLimit = 200'000;
    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE(round);
        // The reset can join the previous round's worker because its gate was opened during that
        // round.
        RemoteConfig::ResetForTests();
        UseGatedService(Json::object());
        std::vector<int> calls;
        // With room for the upper limit, adding an entry never moves the counters, even if a
        // faulty callback came from another thread.
        calls.reserve(kLimit);
        int offThread = 0, beforeDone = 0;
        auto give = [&] {
            // The counter is added before Update is called, since after completion the callback
            // runs inside that call.
            const size_t index = calls.size();
            calls.push_back(0);
            RemoteConfig::Update([&calls, &offThread, &beforeDone, index, mainThread] {
                ++calls[index];
                if (std::this_thread::get_id() != mainThread) ++offThread;
                if (!RemoteConfig::IsUpdated()) ++beforeDone;
            });
        };
        // The gate is still closed, so these ten certainly come before completion.
        for (int i = 0; i < 10; ++i) give();
        Release();
        int extra = 0;
        // Keeps giving callbacks across the moment of completion until 200 have been given with
        // the service done. The limit ends the loop if completion never comes.
        while (extra < kAfterDone && static_cast<int>(calls.size()) < kLimit) {
            give();
            if (RemoteConfig::IsUpdated()) ++extra;
        }
        WaitUntilDone();
        // Delivers the callbacks that were queued for the main thread.
        Runner().RunFrames(2);
        EXPECT_EQ(offThread, 0);
        EXPECT_EQ(beforeDone, 0);
        // A lost callback leaves a 0 and a repeated one a 2, so the number of ones must equal the
        // number given.
        EXPECT_EQ(std::count(calls.begin(), calls.end(), 1), static_cast<std::ptrdiff_t>(calls.size()));
    }
}

// Documents that cannot serve: each is logged by path and gives no values. The deep one would overflow the
// stack as soon as a getter copied or printed it.
TEST_F(RemoteConfigTest, ADocumentThatCannotServeIsLoggedByPathAndGivesNoValues) {
    Engine::Platform::SetCurrent(RuntimePlatform::Android);
    const auto path = std::filesystem::path(dataDir) / "remote_config.json";
    // 60,000 nested arrays are far beyond the limit of 512 that the report names.
    const std::string deep = "{\"deep\":" + std::string(60'000, '[') + std::string(60'000, ']') + "}";
    // The closing quote is missing, so the broken token is a million characters long. The report
    // must shorten it, which the "qqqq..." and the size check below confirm.
    const std::string unterminated = "{\"text\":\"" + std::string(1'000'000, 'q');
    struct Case {
        const char* name;
        std::function<void()> make;
        const char* says;
    };
    const Case cases[] = {
        {"deep", [&] { WriteDocument(deep); }, "nested deeper than 512"},
        {"huge token", [&] { WriteDocument(unterminated); }, "qqqq..."},
        {"folder", [&] { std::filesystem::create_directories(path / "inside"); }, "cannot be read"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RemoteConfig::ResetForTests();
        Log().Clear();
        // Also clears a folder with contents, which a plain remove would refuse.
        std::filesystem::remove_all(path);
        c.make();
        RemoteConfig::GetService();
        WaitUntilDone();
        EXPECT_EQ(RemoteConfig::GetString("deep", "default"), "");
        EXPECT_EQ(RemoteConfig::GetDictionary("deep"), nullptr);
        auto entries = Log().Entries(LogLevel::Exception);
        ASSERT_EQ(entries.size(), 1u);
        // Only the start of the message is printed on failure, in case the shortening itself is
        // what broke.
        EXPECT_NE(entries[0].message.find(path.string()), std::string::npos) << entries[0].message.substr(0, 600);
        EXPECT_NE(entries[0].message.find(c.says), std::string::npos) << entries[0].message.substr(0, 600);
        EXPECT_LT(entries[0].message.size(), 600u);
    }
}

TEST_F(RemoteConfigTest, ADocumentWithoutReadPermissionIsLoggedByPath) {
    // Root ignores file permissions, so the read would succeed and there would be nothing to
    // check.
    if (::geteuid() == 0) GTEST_SKIP() << "root reads a file without read permission";
    Engine::Platform::SetCurrent(RuntimePlatform::Android);
    const auto path = std::filesystem::path(dataDir) / "remote_config.json";
    WriteDocument("{\"a\":1}");
    std::filesystem::permissions(path, std::filesystem::perms::none);
    RemoteConfig::GetService();
    WaitUntilDone();
    // The file holds 1 and the default is 5. Reading 0 shows that the service runs but has no
    // values.
    EXPECT_EQ(RemoteConfig::GetInt("a", 5), 0);
    EXPECT_TRUE(Log().Contains(LogLevel::Exception, path.string()));
}

// Values nested up to the limit are served, in place.
TEST_F(RemoteConfigTest, DeepButAllowedValuesAreServed) {
    Engine::Platform::SetCurrent(RuntimePlatform::Android);
    // 500 nested arrays stay under the limit of 512 even at their deepest place here: with the
    // document and "obj" around them they make 502 levels.
    const std::string value = std::string(500, '[') + std::string(500, ']');
    WriteDocument("{\"deep\":" + value + ",\"obj\":{\"deep\":" + value + "}}");
    RemoteConfig::GetService();
    WaitUntilDone();
    // A value that is not a string reads as its compact JSON text, so the brackets come back
    // unchanged.
    EXPECT_EQ(RemoteConfig::GetString("deep"), value);
    auto obj = RemoteConfig::GetDictionary("obj");
    ASSERT_TRUE(obj);
    EXPECT_EQ(obj->at("deep").dump(), value);
    EXPECT_EQ(Log().Entries().size(), 0u);
}

}  // namespace
