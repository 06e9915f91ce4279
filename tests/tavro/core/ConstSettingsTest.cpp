/*
 * Checks the values derived from the application's identity: a numeric version, store and campaign
 * links, the store alias and the path of a cached icon. Most results depend on the current
 * platform, which the tests switch by hand. On iOS they also depend on a shared application
 * description that KnowIosApp replaces, because the alias there is a store id and not the bundle
 * id. Failures show as an empty text or an absent path, in some cases with a log entry.
 */
#include "tavro/core/ConstSettings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "engine/core/Browser.h"
#include "engine/io/Paths.h"
#include "tavro/core/appstore/AppStoreFixture.h"
#include "tavro/core/appstore/ApplicationInfo.h"

namespace {

using Engine::LogLevel;
using Engine::RuntimePlatform;
using Tavro::ConstSettings;
using Tavro::AppStore::ApplicationInfo;

class ConstSettingsTest : public TavroTests::AppStoreTest {
protected:
    // A known iOS description of this app, as the store's lookup answers it.
    static void KnowIosApp(std::string trackId) {
        // The bundle id must equal the running application's, otherwise the alias lookup treats
        // the description as that of another app.
        auto info = std::make_shared<ApplicationInfo>();
        info->bundleId = Engine::Platform::ApplicationId();
        info->trackId = std::move(trackId);
        ApplicationInfo::current() = info;
    }
};

// The dots are dropped and the digits read as one number, so "1.2.10" gives 1210 and "ver 2.0.15"
// gives 2015. The limit is 32 bits: 4294967295 still fits, one more falls back to 1. "0.0" is a
// real number and gives 0, not the fallback.
TEST_F(ConstSettingsTest, VersionNumbersJoinTheDigitsAndAreOneWithoutAFittingNumber) {
    struct Case {
        const char* text;
        uint32_t number;
    };
    for (const Case& c : {Case{"1.2.10", 1210}, Case{"ver 2.0.15", 2015}, Case{"7.10.0", 7100}, Case{"", 1},
                          Case{"abc", 1}, Case{"99999999999", 1}, Case{"4294967295", 4294967295u},
                          Case{"4294967296", 1}, Case{"0.0", 0}})
        EXPECT_EQ(ConstSettings::GetVersionNumber(c.text), c.number) << c.text;
    // Without an argument the platform's version is used. 1.21.0 also gives 1210, so different
    // versions can share a number.
    Engine::Platform::SetVersion("1.21.0");
    EXPECT_EQ(ConstSettings::GetVersionNumber(), 1210u);
}

// Android packs the campaign fields into one percent-encoded referrer, with %3D for = and %26 for
// &; iOS wraps the store page in a link with plain parameters. Desktop has no store, and the
// editor gives the Android page without campaign fields. The application links carry no
// utm_campaign.
TEST_F(ConstSettingsTest, StoreLinksPerPlatform) {
    struct Case {
        RuntimePlatform platform;
        const char* market;       // GetMarketURL("com.tavro.moto")
        const char* utm;          // GetUTMLink("com.tavro.moto", "src", "med", "camp", "bundle")
        const char* application;  // GetApplicationMarketURL()
    };
    const Case cases[] = {
        {RuntimePlatform::Android, "market://details?id=com.tavro.moto",
         "market://details?id=com.tavro.moto&referrer=utm_source%3Dsrc%26utm_medium%3Dmed%26utm_campaign%3Dcamp",
         "market://details?id=com.tavro.moto&referrer=utm_source%3DOpenSelf%26utm_medium%3Dtavro_referral"},
        {RuntimePlatform::IPhone, "https://ios-link.tavro.example/us/app/idcom.tavro.moto",
         "https://tavrocom.tavro.moto.links.tavro.example/?link=https://ios-store.tavro.example/app/apple-store/"
         "idcom.tavro.moto&ibi=bundle&isi=com.tavro.moto&utm_source=src&utm_medium=med&utm_campaign=camp&efr=1",
         "https://tavro1600000000.links.tavro.example/?link=https://ios-store.tavro.example/app/apple-store/"
         "id1600000000&ibi=1600000000&isi=1600000000&utm_source=OpenSelf&utm_medium=tavro_referral&efr=1"},
        {RuntimePlatform::Desktop, "", "", ""},
        {RuntimePlatform::Editor, "market://details?id=com.tavro.moto", "market://details?id=com.tavro.moto",
         "market://details?id=com.tavro.moto"},
    };
    for (const Case& c : cases) {
        Engine::Platform::SetCurrent(c.platform);
        // Set again for each row, after the platform switch, so no row depends on the one before.
        KnowIosApp("1600000000");
        const char* name = Engine::Platform::Name(c.platform);
        EXPECT_EQ(ConstSettings::GetMarketURL("com.tavro.moto"), c.market) << name;
        EXPECT_EQ(ConstSettings::GetUTMLink("com.tavro.moto", "src", "med", "camp", "bundle"), c.utm) << name;
        // An empty source drops the whole campaign part and leaves the plain store page.
        EXPECT_EQ(ConstSettings::GetUTMLink("com.tavro.moto", "", "med", "camp", "bundle"), c.market) << name;
        EXPECT_EQ(ConstSettings::GetApplicationMarketURL(), c.application) << name;
    }
    // Desktop's empty links are a normal answer and log no error.
    EXPECT_EQ(Log().Count(LogLevel::Error), 0u);
}

// One character counts as empty, so the call logs an error and both links come back empty, even
// with a campaign source given.
TEST_F(ConstSettingsTest, AOneCharacterAliasLogsAnErrorAndHasNoStorePage) {
    Engine::Platform::SetCurrent(RuntimePlatform::Android);
    EXPECT_EQ(ConstSettings::GetMarketURL("x"), "");
    EXPECT_EQ(ConstSettings::GetUTMLink("x", "OpenSelf", "", "", ""), "");
    EXPECT_TRUE(Log().Contains(LogLevel::Error, "ConstSettings: GetMarketURL( app_alias ) is empty"));
}

// Asking for Android explicitly gives the bundle id even while the current platform is iOS.
// Without an argument the store id is returned as long as the description belongs to this app; a
// foreign bundle id or an empty store id gives an empty alias, and with it an empty store link.
TEST_F(ConstSettingsTest, OnIosTheAliasIsTheKnownStoreIdOfThisAppOnly) {
    Engine::Platform::SetCurrent(RuntimePlatform::IPhone);
    EXPECT_EQ(ConstSettings::GetApplicationAlias(RuntimePlatform::Android), "com.tavro.moto");
    KnowIosApp("1600000000");
    EXPECT_EQ(ConstSettings::GetApplicationAlias(), "1600000000");
    ApplicationInfo::current()->bundleId = "com.other.app";
    EXPECT_EQ(ConstSettings::GetApplicationAlias(), "");
    KnowIosApp("");
    EXPECT_EQ(ConstSettings::GetApplicationAlias(), "");
    EXPECT_EQ(ConstSettings::GetApplicationMarketURL(), "");
}

// An empty alias gives no path and leaves the folder uncreated; the first usable alias creates it.
// Cutting at the slash keeps the icon directly in that folder: "com.tavro.moto/extra/part" becomes
// com.tavro.moto.png.
TEST_F(ConstSettingsTest, TheIconPathIsNamedAfterTheAliasUpToItsFirstSlash) {
    const std::string folder = Engine::Paths::PersistentDataPath() + "/TavroPromo/";
    EXPECT_EQ(ConstSettings::GetStorageIconPath(""), std::nullopt);
    EXPECT_FALSE(std::filesystem::exists(folder));
    EXPECT_EQ(ConstSettings::GetStorageIconPath("com.tavro.moto/extra/part"), folder + "com.tavro.moto.png");
    EXPECT_TRUE(std::filesystem::is_directory(folder));
    EXPECT_EQ(ConstSettings::GetStorageIconPath("1600000000"), folder + "1600000000.png");
    EXPECT_EQ(Log().Count(LogLevel::Exception), 0u);
}

TEST_F(ConstSettingsTest, AnIconFolderThatCannotBeMadeIsLoggedAndGivesNoPath) {
    // A regular file already holds the folder's name, so the directory can't be created. The
    // temporary stream closes at the end of the statement, which puts the file on disk before the
    // call.
    std::ofstream(Engine::Paths::PersistentDataPath() + "/TavroPromo") << "a file in the way";
    EXPECT_EQ(ConstSettings::GetStorageIconPath("com.tavro.moto"), std::nullopt);
    EXPECT_TRUE(Log().Contains("Create storage icon"));
}

}  // namespace
