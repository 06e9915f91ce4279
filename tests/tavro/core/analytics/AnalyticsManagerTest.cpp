/*
 * Checks the path of an analytics event from the various Log calls, through name checks and
 * conversion into typed fields, to the subscribed back ends. The fixture selects Android, because
 * other platforms do not forward events, and subscribes a back end that records what arrives in
 * sent. Further tests cover the text form of fields in both directions, screen views raised by
 * active scene changes, and failing or concurrently added handlers. Handlers, platform and debug
 * overrides are shared static state, so they are reset before and after each test.
 */
#include "tavro/core/analytics/AnalyticsManager.h"

#include <gtest/gtest.h>

#include <functional>
#include <locale>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Platform.h"
#include "engine/io/Log.h"
#include "engine/scenes/SceneManager.h"
#include "support/EngineFixture.h"
#include "tavro/core/utility/TavroDebugExtensions.h"

namespace {

using Engine::LogLevel;
using Engine::RuntimePlatform;
using Tavro::AnalyticsEvents;
using Tavro::AnalyticsManager;
using Fields = AnalyticsManager::Fields;
using FieldValue = AnalyticsManager::FieldValue;

// One event as a back end received it. The defaulted comparison treats absent fields and an empty
// field map as different, and the tests rely on that.
struct Sent {
    std::string name;
    std::optional<Fields> fields;
    bool operator==(const Sent&) const = default;
};

// The expected form of an event logged with a bare value: the value ends up in a single field
// called message.
Sent Message(std::string name, std::string message) { return {std::move(name), Fields{{"message", message}}}; }

enum class Garage { Bikes = 3 };
// Supplies the value-to-name table for Garage. With it the named enum case below expects the text
// Bikes rather than the number 3.
constexpr auto EnumEntries(Garage) {
    return std::to_array<std::pair<Garage, std::string_view>>({{Garage::Bikes, "Bikes"}});
}

class AnalyticsManagerTest : public TestSupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Engine::Platform::ResetForTests();
        Tavro::Utility::TavroDebugExtensions::ResetOverrides();
        AnalyticsManager::ResetForTests();
        Engine::Platform::SetCurrent(RuntimePlatform::Android);
        // Subscribed after the reset above, which would otherwise drop it again.
        AnalyticsManager::OnLogEvent() += backEnd;
    }
    void TearDown() override {
        // The recording back end captures this fixture, so it has to be unsubscribed before the
        // fixture is destroyed.
        AnalyticsManager::ResetForTests();
        Tavro::Utility::TavroDebugExtensions::ResetOverrides();
        Engine::Platform::ResetForTests();
        EngineTest::TearDown();
    }

    // Makes the scene active, coming from a scratch scene whose screen view is not kept.
    void Activate(const std::string& sceneName) {
        // The detour guarantees a real change even when the wanted scene is already active, as
        // with the two Garage rows that follow each other in the screen view test.
        Engine::SceneManager::SetActiveScene(SceneNamed("Scratch"));
        sent.clear();
        Engine::SceneManager::SetActiveScene(SceneNamed(sceneName));
    }
    static Engine::Scene SceneNamed(const std::string& name) {
        // Looks the scene up first, so that repeated activations reuse one scene instead of
        // creating several with the same name.
        Engine::Scene scene = Engine::SceneManager::GetSceneByName(name);
        return scene.IsValid() ? scene : Engine::SceneManager::CreateScene(name);
    }

    std::vector<Sent> sent;
    // Kept as a member so that a test can remove and add the very same handler.
    AnalyticsManager::EventHandler backEnd = [this](const std::string& name, const std::optional<Fields>& fields) {
        sent.push_back({name, fields});
    };
};

constexpr const char* kLengthError = "Invalid parameter name: Param names can be 1..40 characters long!";
constexpr const char* kCharacterError =
    "Invalid parameter name: Param names may only contain alphanumeric characters and underscores '_', and must "
    "start with an alphabetic character.\nName: ";

// Length is counted in UTF-16 units, not bytes or code points. Forty accented letters take 80
// bytes but 40 units and pass. Twenty emoji make 20 x 2 = 40 units and pass, and one more letter
// makes 41 and fails. A refused name is dropped with an error in the log.
TEST_F(AnalyticsManagerTest, NamesOfOneToFortyCharactersAreForwarded) {
    struct Case {
        std::string name;
        bool forwarded;
    };
    std::string smile;
    for (int i = 0; i < 20; ++i) smile += "\xF0\x9F\x98\x80";  // two UTF-16 units each
    const std::vector<Case> cases = {
        {"a", true},
        {std::string(40, 'a'), true},
        {std::string(41, 'a'), false},
        {"", false},
        {[] { std::string s; for (int i = 0; i < 40; ++i) s += "\xC3\xA9"; return s; }(), true},
        {smile, true},
        {smile + "a", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sent.clear();
        Log().Clear();
        // Passing no fields leaves the event name as the only thing that can be refused.
        AnalyticsManager::Log(c.name, std::optional<Fields>());
        EXPECT_EQ(sent.size(), c.forwarded ? 1u : 0u);
        EXPECT_EQ(Log().Contains(LogLevel::Error, std::string("Tavro Analytics \u25BA ") + kLengthError),
                  !c.forwarded);
    }
}

TEST_F(AnalyticsManagerTest, OnlyMobilePlatformsReachTheBackEnds) {
    const std::vector<std::pair<RuntimePlatform, bool>> cases = {
        {RuntimePlatform::Android, true},
        {RuntimePlatform::IPhone, true},
        {RuntimePlatform::Desktop, false},
        {RuntimePlatform::Editor, false},
    };
    for (auto [platform, forwarded] : cases) {
        SCOPED_TRACE(Engine::Platform::Name(platform));
        sent.clear();
        Engine::Platform::SetCurrent(platform);
        AnalyticsManager::Log("level_end", "done");
        EXPECT_EQ(sent.size(), forwarded ? 1u : 0u);
    }
}

TEST_F(AnalyticsManagerTest, TheEditorLogsEventsAndRefusesDotsColonsAndBlanksInNames) {
    Engine::Platform::SetCurrent(RuntimePlatform::Editor);
    // Turns on the analytics debug output, whose line is the event name, a blank and the fields
    // joined as text.
    Tavro::Utility::TavroDebugExtensions::SetEnabled(Tavro::Utility::TavroDebug::Analytics, true);
    AnalyticsManager::Log("race_end", Fields{{"level", 3}, {"time", 12.5f}});
    EXPECT_TRUE(Log().Contains(LogLevel::Info, "race_end level:3;time:12.5"));

    // The last row has a valid event name and a valid first field, so it shows that later field
    // names are checked too.
    const std::vector<std::pair<std::string, Fields>> bad = {
        {"race.end", Fields{}},
        {"race end", Fields{}},
        {"race:end", Fields{}},
        {"race_end", Fields{{"ok", 1}, {"lap.time", 2}}},
    };
    for (const auto& [name, fields] : bad) {
        SCOPED_TRACE(name);
        Log().Clear();
        // Set again on each pass, because the second half of the loop body leaves the platform on
        // Android.
        Engine::Platform::SetCurrent(RuntimePlatform::Editor);
        AnalyticsManager::Log(name, fields);
        // The error quotes the name that failed, which for the last row is the field and not the
        // event.
        const std::string offending = name == "race_end" ? "lap.time" : name;
        EXPECT_TRUE(Log().Contains(LogLevel::Error, kCharacterError + offending));

        // On a device there is no check.
        sent.clear();
        Engine::Platform::SetCurrent(RuntimePlatform::Android);
        AnalyticsManager::Log(name, fields);
        // The empty map of the first three rows arrives as an empty map, not as absent fields.
        EXPECT_EQ(sent, (std::vector<Sent>{{name, fields}}));
    }
}

// Each row goes through one call form and must yield exactly one event. An empty value gives no
// fields at all, and an enum value without a name is sent as its number, here 5. The long value 1
// << 40 does not fit 32 bits, so it must stay 64 bits wide.
TEST_F(AnalyticsManagerTest, CallFormsBecomeANameAndFields) {
    struct Case {
        const char* what;
        std::function<void()> call;
        Sent expected;
    };
    const std::vector<Case> cases = {
        {"bare value", [] { AnalyticsManager::Log("shop", "opened"); }, Message("shop", "opened")},
        {"empty value", [] { AnalyticsManager::Log("shop", ""); }, {"shop", std::nullopt}},
        {"enum and value", [] { AnalyticsManager::Log(AnalyticsEvents::LogScreen, "Garage"); },
         Message("LogScreen", "Garage")},
        {"unnamed enum value", [] { AnalyticsManager::Log(static_cast<AnalyticsEvents>(5), "x"); }, Message("5", "x")},
        {"enum, field and text",
         [] { AnalyticsManager::Log(AnalyticsEvents::DownloadFromServer, "asset_bundle", "Change server"); },
         {"DownloadFromServer", Fields{{"asset_bundle", "Change server"}}}},
        {"int", [] { AnalyticsManager::Log("e", "n", 3); }, {"e", Fields{{"n", int32_t{3}}}}},
        {"long", [] { AnalyticsManager::Log("e", "n", int64_t{1} << 40); }, {"e", Fields{{"n", int64_t{1} << 40}}}},
        {"float", [] { AnalyticsManager::Log("e", "n", 2.5f); }, {"e", Fields{{"n", 2.5f}}}},
        {"double", [] { AnalyticsManager::Log("e", "n", 2.5); }, {"e", Fields{{"n", 2.5}}}},
        {"named enum", [] { AnalyticsManager::Log("e", "scene", Garage::Bikes); }, {"e", Fields{{"scene", "Bikes"}}}},
        {"field map", [] { AnalyticsManager::Log("e", Fields{{"b", 1}, {"a", "x"}}); },
         {"e", Fields{{"b", 1}, {"a", "x"}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        sent.clear();
        c.call();
        EXPECT_EQ(sent, std::vector<Sent>{c.expected});
    }
}

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
// The text is parsed before sending, so level:3;hello gives an int field and a message, and empty
// text gives no fields. The parse error for x;y reaches the caller, unlike an exception thrown by
// a back end.
TEST_F(AnalyticsManagerTest, ObsoleteLogEventParsesTheTextFormAndPassesItsErrorOn) {
    AnalyticsManager::LogEvent("race", "level:3;hello");
    AnalyticsManager::LogEvent(AnalyticsEvents::Promo, "");
    EXPECT_EQ(sent, (std::vector<Sent>{{"race", Fields{{"level", 3}, {"message", "hello"}}}, {"Promo", std::nullopt}}));
    EXPECT_THROW(AnalyticsManager::LogEvent("race", "x;y"), std::invalid_argument);
}
#pragma GCC diagnostic pop

// Digits alone become an int if they fit 32 bits, and digits with a single point become a float.
// Everything else stays text, including signed numbers, exponents and a lone point. So 2147483647
// is an int while 2147483648 is kept as text.
TEST_F(AnalyticsManagerTest, TextFormIsTypedByItsCharacters) {
    struct Case {
        std::string text;
        Fields expected;
    };
    // Pairs are split at semicolons and their parts at colons, with empty pieces skipped. Thus
    // a::b is a pair, :bare: is a lone value stored as message, and a:1:2 ignores the third part.
    // Blanks around a number are tolerated, but blanks in names and text values are kept.
    const std::vector<Case> cases = {
        {"level:3;time:12.5;name:abc;hello",
         Fields{{"level", 3}, {"time", 12.5f}, {"name", "abc"}, {"message", "hello"}}},
        {"v:-5", Fields{{"v", "-5"}}},
        {"v:1.2.3", Fields{{"v", "1.2.3"}}},
        {"v: 7 ", Fields{{"v", 7}}},
        {"v:007", Fields{{"v", 7}}},
        {"v:2147483647", Fields{{"v", 2147483647}}},
        {"v:2147483648", Fields{{"v", "2147483648"}}},
        {"v:99999999999999999999", Fields{{"v", "99999999999999999999"}}},
        {"v:5.", Fields{{"v", 5.0f}}},
        {"v:.5", Fields{{"v", 0.5f}}},
        {"v:.", Fields{{"v", "."}}},
        {"v:1e5", Fields{{"v", "1e5"}}},
        {"v:+1", Fields{{"v", "+1"}}},
        {";;a:1;;", Fields{{"a", 1}}},
        {"a::b", Fields{{"a", "b"}}},
        {"a:1:2", Fields{{"a", 1}}},
        {"name :v", Fields{{"name ", "v"}}},
        {":bare:", Fields{{"message", "bare"}}},
        {"  spaced  ", Fields{{"message", "  spaced  "}}},
        {"", Fields{}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(AnalyticsManager::ConvertStringToFieldss(c.text), c.expected);
    }
    // A repeated field name is an error. Two bare values collide because both would become
    // message, and so does a bare value next to an explicit message field.
    for (const char* text : {"x;y", "a:1;a:2", "message:1;z"}) {
        SCOPED_TRACE(text);
        EXPECT_THROW(AnalyticsManager::ConvertStringToFieldss(text), std::invalid_argument);
    }
}

// The output follows insertion order, not name order. An empty value still prints its name and
// colon, and a bool prints as True. Parsing the text again need not restore the types: i:-3 would
// come back as text.
TEST_F(AnalyticsManagerTest, FieldTextJoinsPairsInOrder) {
    EXPECT_EQ(AnalyticsManager::ConvertFieldsToString(std::nullopt), "");
    EXPECT_EQ(AnalyticsManager::ConvertFieldsToString(Fields{}), "");
    const Fields fields{{"time", 12.5f}, {"d", 0.25},          {"i", -3}, {"l", int64_t{-9000000000}},
                        {"b", true},     {"n", std::monostate{}}, {"s", "x y"}};
    EXPECT_EQ(AnalyticsManager::ConvertFieldsToString(fields), "time:12.5;d:0.25;i:-3;l:-9000000000;b:True;n:;s:x y");
}

// A device whose locale writes decimals with ',' and groups thousands with '.'.
struct CommaDecimals : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
    char do_thousands_sep() const override { return '.'; }
    std::string do_grouping() const override { return "\3"; }
};

TEST_F(AnalyticsManagerTest, NumbersUseAPointWhateverTheDeviceLocale) {
    // The locale object takes ownership of the facet, so it needs no delete. The previous global
    // locale is kept for restoring.
    const std::locale previous = std::locale::global(std::locale(std::locale::classic(), new CommaDecimals));
    Engine::Platform::SetDeviceLocale("de-DE");
    const Fields parsed = AnalyticsManager::ConvertStringToFieldss("time:12.5;count:1000");
    const std::string printed = AnalyticsManager::ConvertFieldsToString(parsed);
    // The value has four digits before the point, so that a thousands separator would show as well
    // as a decimal comma.
    const std::string printedDouble = AnalyticsManager::ConvertFieldsToString(Fields{{"d", 1234.75}});
    // All conversions have run by now. Restoring before the checks keeps the changed locale out of
    // any failure output and later tests.
    std::locale::global(previous);

    EXPECT_EQ(parsed, (Fields{{"time", 12.5f}, {"count", 1000}}));
    EXPECT_EQ(printed, "time:12.5;count:1000");
    EXPECT_EQ(printedDouble, "d:1234.75");
}

// A game mode of 2 is appended to the scene name, giving Garage_2, while 0 and -1 add nothing. A
// scene called None gives no screen view, whatever the mode.
TEST_F(AnalyticsManagerTest, ActiveSceneChangesAreScreenViews) {
    struct Case {
        std::string scene;
        int32_t gameMode;
        std::vector<Sent> expected;
    };
    const std::vector<Case> cases = {
        {"Garage", 0, {Message("LogScreen", "Garage")}},
        {"Garage", 2, {Message("LogScreen", "Garage_2")}},
        {"Level_3", -1, {Message("LogScreen", "Level_3")}},
        {"None", 0, {}},
        {"None", 2, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scene + " " + std::to_string(c.gameMode));
        sent.clear();
        AnalyticsManager::game_mode = c.gameMode;
        Activate(c.scene);
        EXPECT_EQ(sent, c.expected);
    }
}

TEST_F(AnalyticsManagerTest, ScreenViewObserversMayRenameOrSilenceAndFailuresAreLogged) {
    // The name is passed by reference, so an observer can replace it before the event is sent;
    // leaving it empty suppresses the event.
    AnalyticsManager::ScreenViewHandler rename = [](std::string& name, Engine::Scene scene) {
        if (scene.Name() == "Garage") name = "Workshop";
        if (scene.Name() == "ShopScene") name.clear();
    };
    AnalyticsManager::OnScreenViewLog() += rename;
    Activate("Garage");
    EXPECT_EQ(sent, std::vector<Sent>{Message("LogScreen", "Workshop")});
    Activate("ShopScene");
    EXPECT_TRUE(sent.empty());
    AnalyticsManager::OnScreenViewLog() -= rename;

    // A throwing observer does not cancel the screen view: the exception is logged and the event
    // still goes out under the scene name.
    AnalyticsManager::OnScreenViewLog() += [](std::string&, Engine::Scene) { throw std::runtime_error("observer"); };
    Activate("Level_1");
    EXPECT_TRUE(Log().Contains(LogLevel::Exception, "Tavro Analytics \u25BA OnScreenViewLog"));
    EXPECT_EQ(sent, std::vector<Sent>{Message("LogScreen", "Level_1")});
}

TEST_F(AnalyticsManagerTest, BackEndFailuresAreLoggedAndKeptFromTheCaller) {
    // Joins the recording back end, which must still receive the event. The log has to hold both
    // the context and the text of the exception, since the caller sees neither.
    AnalyticsManager::OnLogEvent() += [](const std::string&, const std::optional<Fields>&) {
        throw std::runtime_error("network down");
    };
    EXPECT_NO_THROW(AnalyticsManager::Log("race", "x"));
    EXPECT_EQ(sent.size(), 1u);
    EXPECT_TRUE(Log().Contains(LogLevel::Exception, "Tavro Analytics \u25BA Log Event"));
    EXPECT_TRUE(Log().Contains(LogLevel::Exception, "network down"));
}

// The first removal takes away the subscription made in SetUp, so after three rounds one is left
// and the event arrives once.
TEST_F(AnalyticsManagerTest, RemoveThenAddSubscribesExactlyOnce) {
    for (int i = 0; i < 3; ++i) {
        AnalyticsManager::OnLogEvent() -= backEnd;
        AnalyticsManager::OnLogEvent() += backEnd;
    }
    AnalyticsManager::Log("race", "x");
    EXPECT_EQ(sent.size(), 1u);
}

TEST_F(AnalyticsManagerTest, HandlersAddedFromManyThreadsAreAllKept) {
    constexpr int kThreads = 4;
    constexpr int kPerThread = 200;
    std::atomic<int> calls{0};
    // Filled completely before the threads start. Each thread then reads only its own list, so the
    // lists need no lock.
    std::vector<std::vector<AnalyticsManager::EventHandler>> handlers(kThreads);
    for (auto& list : handlers)
        for (int i = 0; i < kPerThread; ++i)
            list.emplace_back([&calls](const std::string&, const std::optional<Fields>&) { ++calls; });
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&handlers, t] {
            // Every second handler is added, removed and added again.
            for (size_t i = 0; i < handlers[static_cast<size_t>(t)].size(); ++i) {
                const auto& h = handlers[static_cast<size_t>(t)][i];
                AnalyticsManager::OnLogEvent() += h;
                if (i % 2 == 0) {
                    AnalyticsManager::OnLogEvent() -= h;
                    AnalyticsManager::OnLogEvent() += h;
                }
            }
        });
    // Only the main thread raises events, so the recording back end can append to sent without a
    // lock. How many handlers run here depends on timing.
    for (int i = 0; i < 50; ++i) AnalyticsManager::Log("race", "x");  // the main thread raises meanwhile
    for (auto& t : threads) t.join();
    // Discards the calls counted while threads were still adding. After the joins one event must
    // reach each handler once, 4 x 200 = 800 calls, including those removed and added again.
    calls = 0;
    AnalyticsManager::Log("race", "x");
    EXPECT_EQ(calls.load(), kThreads * kPerThread);
}

}  // namespace
