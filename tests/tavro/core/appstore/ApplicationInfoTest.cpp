/*
 * Checks where the store description comes from and how it is refreshed. A read tries memory, then
 * the cache file, then the shipped resource; a refresh goes through a loader shared by concurrent
 * callers and reports by callback. The tests script the HTTP answers, step frames through the
 * runner until an answer is due, and then inspect the recorded callbacks, the log, the preferences
 * and the cache file. Time is pinned by the base fixture, so it moves only when a test advances
 * it.
 */
#include "tavro/core/appstore/ApplicationInfo.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/io/Files.h"
#include "engine/io/Prefs.h"
#include "tavro/core/Utils.h"
#include "tavro/core/appstore/AppStoreFixture.h"
#include "tavro/core/appstore/ApplicationInfoLoader.h"

namespace {

using Engine::HttpMethod;
using Engine::LogLevel;
using Engine::RuntimePlatform;
using Tavro::AppStore::ApplicationInfo;
using Tavro::AppStore::ApplicationInfoLoader;
using InfoPtr = std::shared_ptr<ApplicationInfo>;

// Both addresses are the English variants: English gives "en" on Android and "us" on iOS.
constexpr const char* kAndroidPage = "https://android-store.tavro.example/store/apps/details?id=com.tavro.moto&hl=en";
constexpr const char* kIosLookup = "https://ios-lookup.tavro.example/us/lookup?bundleId=com.tavro.moto";

// A store page with the parts the scraper reads.
std::string AndroidPage(const std::string& name = "Tavro Moto", const std::string& version = "1.4.2") {
    // The "=w240" in the image address is required, because the parser rejects a page without the
    // large icon.
    return "<html><img src=\"https://img.example/icon=w240\"><h1 itemprop=\"name\"><span>" + name +
           "</span></h1><div>Current Version</div><span>" + version + "</span></html>";
}

class ApplicationInfoTest : public TavroTests::AppStoreTest {
protected:
    // The platform is set after the base setup and decides which store a refresh asks; tests that
    // need iOS or the desktop switch it themselves before the call.
    void SetUp() override {
        AppStoreTest::SetUp();
        Engine::Platform::SetCurrent(RuntimePlatform::Android);
    }

    // Records what each callback was given; null entries for none.
    ApplicationInfo::Callback Recorder() {
        // The callback captures the fixture, so it must not run after the test has ended.
        return [this](InfoPtr info) { answers.push_back(std::move(info)); };
    }

    // Entries stand in the order the callbacks ran, so a test can tell the first answer from the
    // second by index.
    std::vector<InfoPtr> answers;
};

TEST_F(ApplicationInfoTest, TheCurrentDescriptionComesFromMemoryThenTheCacheThenTheResource) {
    auto shipped = ApplicationInfo::GetCurrent();
    ASSERT_NE(shipped, nullptr);
    EXPECT_EQ(shipped->trackName, "Tavro Moto");
    EXPECT_EQ(shipped->bundleId, "com.tavro.moto");
    // Comparing pointers shows that the second read returned the object in memory and did not load
    // another.
    EXPECT_EQ(ApplicationInfo::GetCurrent(), shipped);

    // Without this reset the shipped description would still answer from memory and the cache file
    // would not be consulted.
    ApplicationInfo::ResetForTests();
    ASSERT_TRUE(Engine::Files::WriteAllTextAtomic(ApplicationInfo::CachePath(), R"({"trackName":"Cached"})"));
    ASSERT_NE(ApplicationInfo::GetCurrent(), nullptr);
    EXPECT_EQ(ApplicationInfo::GetCurrent()->trackName, "Cached");

    ApplicationInfo::ResetForTests();
    // A cache that does not parse is no failure for the caller: the read moves on to the shipped
    // resource.
    ASSERT_TRUE(Engine::Files::WriteAllTextAtomic(ApplicationInfo::CachePath(), "{not json"));
    ASSERT_NE(ApplicationInfo::GetCurrent(), nullptr);
    EXPECT_EQ(ApplicationInfo::GetCurrent()->trackName, "Tavro Moto");
    EXPECT_TRUE(Log().Contains("Read AppStore Info from Cache"));
}

TEST_F(ApplicationInfoTest, EachMobilePlatformHasItsShippedDescriptionAndTheDesktopNone) {
    auto ios = ApplicationInfo::GetCurrentFromResources(RuntimePlatform::IPhone);
    ASSERT_NE(ios, nullptr);
    EXPECT_EQ(ios->trackName, "Tavro Moto");
    EXPECT_FALSE(ios->trackId.empty());
    // Loading from the resources also makes the result the current description.
    EXPECT_EQ(ApplicationInfo::current(), ios);
    EXPECT_EQ(ApplicationInfo::GetCurrentFromResources(RuntimePlatform::Desktop), nullptr);
    Engine::Platform::SetCurrent(RuntimePlatform::Desktop);
    // Clears the iPhone description loaded above, so that memory cannot answer for the desktop.
    ApplicationInfo::ResetForTests();
    EXPECT_EQ(ApplicationInfo::GetCurrent(), nullptr);
}

TEST_F(ApplicationInfoTest, TheImageIsTheFirstScreenshot) {
    ApplicationInfo info;
    // With no screenshots the getter answers an empty string instead of reading a first element.
    EXPECT_EQ(info.imageURL(), "");
    info.ipadScreenshotUrls = {"a", "b"};
    EXPECT_EQ(info.imageURL(), "a");
    // The setter replaces the whole list: "a" and "b" are both gone afterwards.
    info.SetImageURL("c");
    EXPECT_EQ(info.ipadScreenshotUrls, std::vector<std::string>{"c"});
}

TEST_F(ApplicationInfoTest, WithinTwoDaysOfTheLastRefreshTheCurrentDescriptionAnswersAtOnce) {
    auto& script = Script();
    // The stamp is taken at the pinned time. Advancing by 2 * 86400 = 172800 seconds lands exactly
    // on the limit, which still counts as fresh; one more second makes it stale.
    Tavro::Utils::SetCurrentTimeToPref(ApplicationInfo::updateTimeStampPref);
    Engine::Clock::Advance(2 * 86400.0);
    // Null means that no loader was started. The callback has already run when the call returns,
    // as no frame is stepped here.
    EXPECT_EQ(ApplicationInfo::UpdateCurrent(Recorder(), false), nullptr);
    ASSERT_EQ(answers.size(), 1u);
    ASSERT_NE(answers[0], nullptr);
    EXPECT_EQ(answers[0]->trackName, "Tavro Moto");
    EXPECT_TRUE(script.Requests().empty());

    Engine::Clock::Advance(1.0);
    // Past the limit a loader is returned, and its request goes out before any frame runs.
    EXPECT_NE(ApplicationInfo::UpdateCurrent(Recorder(), false), nullptr);
    EXPECT_EQ(script.Requests().size(), 1u);
}

TEST_F(ApplicationInfoTest, ARefreshFetchesThePageOnceForEveryCallerAndCachesIt) {
    auto& script = Script();
    // The answer is due after two frames, which leaves time for a second caller to join the
    // running refresh.
    script.SetAnswer(HttpMethod::Get, kAndroidPage, {Ok(AndroidPage()), 2});
    auto first = ApplicationInfo::UpdateCurrent(Recorder(), false);
    auto second = ApplicationInfo::UpdateCurrent(Recorder(), false);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first, second);
    EXPECT_TRUE(answers.empty());
    Runner().RunFrames(2);

    ASSERT_EQ(script.Requests().size(), 1u);
    const auto& headers = script.Requests()[0].headers;
    // The user agent is the only header sent.
    ASSERT_EQ(headers.size(), 1u);
    EXPECT_EQ(headers[0].second, std::string(ApplicationInfoLoader::userAgent));
    ASSERT_EQ(answers.size(), 2u);
    ASSERT_NE(answers[0], nullptr);
    // Both callers receive the same object, not a copy each.
    EXPECT_EQ(answers[0], answers[1]);
    EXPECT_EQ(answers[0]->trackName, "Tavro Moto");
    EXPECT_EQ(answers[0]->version, "1.4.2");
    // The test page holds no bundle id, so this value must have been carried over into the
    // refreshed description.
    EXPECT_EQ(answers[0]->bundleId, "com.tavro.moto");
    EXPECT_EQ(ApplicationInfo::loader(), nullptr);
    EXPECT_EQ(ApplicationInfo::current(), answers[0]);
    EXPECT_TRUE(Engine::Prefs::HasKey(ApplicationInfo::updateTimeStampPref));
    auto cached = Engine::Files::ReadAllText(ApplicationInfo::CachePath());
    ASSERT_TRUE(cached.has_value());
    EXPECT_NE(cached->find("\"trackName\":\"Tavro Moto\""), std::string::npos);
}

TEST_F(ApplicationInfoTest, OnIosTheLookupAnswersTheFirstResult) {
    Engine::Platform::SetCurrent(RuntimePlatform::IPhone);
    auto& script = Script();
    // Two results are given to show that only the first is used and "Other" is ignored.
    script.SetAnswer(HttpMethod::Get, kIosLookup,
                     {Ok(R"({"resultCount":1,"results":[{"trackName":"Tavro Moto","trackId":"1600000000",)"
                         R"("bundleId":"com.tavro.moto"},{"trackName":"Other"}]})"),
                      1});
    ApplicationInfo::UpdateCurrent(Recorder(), true);
    Runner().Step();
    ASSERT_EQ(answers.size(), 1u);
    ASSERT_NE(answers[0], nullptr);
    EXPECT_EQ(answers[0]->trackId, "1600000000");

    // This is valid JSON without an entry, so the callback gets null and an error is logged.
    script.SetAnswer(HttpMethod::Get, kIosLookup, {Ok(R"({"results":[]})"), 1});
    ApplicationInfo::UpdateCurrent(Recorder(), true);
    Runner().Step();
    ASSERT_EQ(answers.size(), 2u);
    EXPECT_EQ(answers[1], nullptr);
    EXPECT_TRUE(Log().Contains(LogLevel::Error, "AppiOSLookup is empty"));
}

TEST_F(ApplicationInfoTest, AFailedOrEmptyAnswerCallsBackWithNoneAndEndsTheRefresh) {
    auto& script = Script();
    Engine::HttpResponse missing;
    missing.status = 404;
    missing.error = Engine::HttpError::Status;
    missing.errorText = "404 Not Found";
    script.SetAnswer(HttpMethod::Get, kAndroidPage, {missing, 1});
    ApplicationInfo::UpdateCurrent(Recorder(), true);
    Runner().Step();
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0], nullptr);
    EXPECT_EQ(ApplicationInfo::loader(), nullptr);
    EXPECT_TRUE(Log().Contains(LogLevel::Warning, "Load Application Page error:404 Not Found"));

    // A 200 status with an empty body fails as well, but is logged as an error where the 404 was a
    // warning.
    script.SetAnswer(HttpMethod::Get, kAndroidPage, {Ok(""), 1});
    // A new loader can start only because the failed refresh let go of the old one.
    EXPECT_NE(ApplicationInfo::UpdateCurrent(Recorder(), true), nullptr);
    Runner().Step();
    ASSERT_EQ(answers.size(), 2u);
    EXPECT_EQ(answers[1], nullptr);
    EXPECT_TRUE(Log().Contains(LogLevel::Error, "Application info loaded empty data"));
    EXPECT_EQ(script.Requests().size(), 2u);
    // Neither failure writes the time stamp, so the next unforced call is not held back for two
    // days.
    EXPECT_FALSE(Engine::Prefs::HasKey(ApplicationInfo::updateTimeStampPref));
}

TEST_F(ApplicationInfoTest, AThrowingCallbackNeitherStopsTheOthersNorLeavesTheRefreshRunning) {
    auto& script = Script();
    script.SetAnswer(HttpMethod::Get, kAndroidPage, {Ok(AndroidPage()), 1});
    // The throwing callback is registered first, so the recorder is reached only if the exception
    // is caught for each callback on its own.
    ApplicationInfo::UpdateCurrent([](InfoPtr) { throw std::runtime_error("caller failed"); }, true);
    ApplicationInfo::UpdateCurrent(Recorder(), false);
    Runner().Step();

    ASSERT_EQ(answers.size(), 1u);
    EXPECT_NE(answers[0], nullptr);
    EXPECT_EQ(ApplicationInfo::loader(), nullptr);
    EXPECT_NE(ApplicationInfo::current(), nullptr);
    EXPECT_TRUE(Log().Contains("caller failed"));

    // The successful refresh has just written its time stamp; passing true asks for a new one all
    // the same, which makes the second request.
    EXPECT_NE(ApplicationInfo::UpdateCurrent(Recorder(), true), nullptr);
    Runner().Step();
    EXPECT_EQ(answers.size(), 2u);
    EXPECT_EQ(script.Requests().size(), 2u);
}

TEST_F(ApplicationInfoTest, StoreAddressesAndLanguageCodes) {
    using L = Languages::Language;
    EXPECT_EQ(ApplicationInfoLoader::GetAndroidAppInfoURL("com.tavro.moto", L::German),
              "https://android-store.tavro.example/store/apps/details?id=com.tavro.moto&hl=de");
    EXPECT_EQ(ApplicationInfoLoader::GetiOSAppInfoURL("com.tavro.moto", L::Japanese),
              "https://ios-lookup.tavro.example/jp/lookup?bundleId=com.tavro.moto");
    // A lookup by store id uses the "id" parameter in place of "bundleId". Hindi has no store of
    // its own here and falls back to "us".
    EXPECT_EQ(ApplicationInfoLoader::GetiOSAppInfoURLByiTunesId("1600000000", L::Hindi),
              "https://ios-lookup.tavro.example/us/lookup?id=1600000000");
    struct Case {
        L language;
        const char* android;
        const char* ios;
    };
    // Android takes language codes and iOS country codes, so the two differ for one language:
    // Swedish is "sv" but "se", Greek "el" but "gr". Ukrainian shows the fallback to English.
    for (const Case& c : {Case{L::Arabic, "ar", "bh"}, Case{L::Swedish, "sv", "se"}, Case{L::Greek, "el", "gr"},
                          Case{L::English, "en", "us"}, Case{L::Ukrainian, "en", "us"}}) {
        EXPECT_EQ(ApplicationInfoLoader::GetLanguageISO2(c.language, RuntimePlatform::Android), c.android);
        EXPECT_EQ(ApplicationInfoLoader::GetLanguageISO2(c.language, RuntimePlatform::IPhone), c.ios);
    }
}

}  // namespace
