/*
 * Feeds handmade store pages to the parser and checks the fields it extracts and the inputs it
 * turns down. The app page tests start from one template, fill in its description and version, and
 * then move, damage or pad parts of it. The account page test instead places a marker inside or
 * outside the stretch of the page that is searched. Unusable input has to come back as null or an
 * empty optional.
 */
#include "tavro/core/appstore/StorePageParser.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "engine/io/Files.h"
#include "engine/io/Paths.h"
#include "tavro/core/appstore/AppStoreFixture.h"

namespace {

using Engine::LogLevel;
using Tavro::AppStore::ApplicationInfo;
using Tavro::AppStore::StorePageParser;

// The small "=w64" badge stands before the icon, so taking the first image would be wrong. The "
// 2x" in the srcset must not end up in the screenshot address.
constexpr const char* kPage =
    "<html><head><meta itemprop=\"description\" content=\"%DESCRIPTION%\"></head><body>"
    "<img src=\"https://img.example/badge=w64\"><img src=\"https://img.example/icon=w240-h480\">"
    "<h1 itemprop=\"name\"><span>Tavro&#39;s Moto &amp; Co</span></h1>"
    "<a href=\"/store/apps/dev?id=5600000000000000000\">Tavro Games</a>"
    "<div data-screenshot-item-index=\"0\"><img srcset=\"https://img.example/shot-1=w526 2x\"></div>"
    "<div>Current Version</div><span class=\"value\">%VERSION%</span></body></html>";

std::string Page(std::string description, std::string version) {
    // The counts 13 and 9 are the lengths of the two placeholders with their percent signs; they
    // must change together with the placeholder text.
    std::string page = kPage;
    page.replace(page.find("%DESCRIPTION%"), 13, description);
    page.replace(page.find("%VERSION%"), 9, version);
    return page;
}

class StorePageParserTest : public TavroTests::AppStoreTest {};

TEST_F(StorePageParserTest, AnAndroidPageFillsTheDescription) {
    // The description moved after the name so the forward search reaches it.
    std::string page = Page("", "10.2.1");
    // This must match the template's tag with an empty description exactly, or find returns npos
    // and erase throws.
    const std::string meta = "<meta itemprop=\"description\" content=\"\">";
    page.erase(page.find(meta), meta.size());
    // 120 characters exceed the limit: the parser keeps 95 and appends three dots, 98 in all.
    const std::string description(120, 'd');
    page.insert(page.find("<div>Current"), "<meta itemprop=\"description\" content=\"" + description + "\">");
    auto given = std::make_shared<ApplicationInfo>();
    given->bundleId = "com.tavro.moto";

    auto info = StorePageParser::ParseAndroidAppPage(page, given);
    // The given object is filled in place and returned, which is why its bundle id survives.
    ASSERT_EQ(info, given);
    EXPECT_EQ(info->artworkUrl100, "https://img.example/icon=w240-h480");
    EXPECT_EQ(info->trackName, "Tavros Moto &amp; Co");  // numeric references are dropped, named ones kept
    // The link's leading slash is dropped.
    EXPECT_EQ(info->artistId, "store/apps/dev?id=5600000000000000000");
    EXPECT_EQ(info->imageURL(), "https://img.example/shot-1=w526");
    EXPECT_EQ(info->description, std::string(95, 'd') + "...");
    EXPECT_EQ(info->version, "10.2.1");
    EXPECT_EQ(info->bundleId, "com.tavro.moto");
}

TEST_F(StorePageParserTest, TheVersionKeepsItsWholeMajorNumber) {
    // One, two and three digits before the first dot: "10.2.1" must not shrink to "0.2.1".
    for (const char* version : {"1.0", "10.2.1", "123.45"}) {
        std::string page = Page("short", version);
        // With null passed in, the parser creates the description itself.
        auto info = StorePageParser::ParseAndroidAppPage(page, nullptr);
        ASSERT_NE(info, nullptr);
        EXPECT_EQ(info->version, version);
    }
}

TEST_F(StorePageParserTest, APageWithoutTheLargeIconIsRejectedAndKeptForDiagnosis) {
    std::string page = Page("short", "1.0");
    // Only the icon carries "=w240", so this leaves the page otherwise intact.
    page.replace(page.find("=w240"), 5, "=w120");
    EXPECT_EQ(StorePageParser::ParseAndroidAppPage(page, std::make_shared<ApplicationInfo>()), nullptr);
    EXPECT_TRUE(Log().Contains(LogLevel::Warning, "Parse wrong Applciation page"));
    auto kept = Engine::Files::ReadAllText(Engine::Paths::TemporaryCachePath() + "/LastPageAdContent.data");
    ASSERT_TRUE(kept.has_value());
    // The rejected page is stored whole and unchanged.
    EXPECT_EQ(*kept, page);
}

TEST_F(StorePageParserTest, PagesDecodeLossilyAlsoWhenTheirWindowStartsInsideACharacter) {
    // A large page is read from byte 350,000 on; a two-byte character straddles that offset.
    std::string large(StorePageParser::appPageWindowStart - 1, ' ');
    // The two bytes fall on offsets 349,999 and 350,000, so the window opens on the second one,
    // which is not valid UTF-8 by itself.
    large += "\xC3\xA9";
    large += Page("short", "2.0");
    // One byte over the limit is enough for the page to be read through the window.
    large.resize(StorePageParser::appPageLimit + 1, ' ');
    auto info = StorePageParser::ParseAndroidAppPage(large, nullptr);
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->trackName, "Tavros Moto &amp; Co");

    std::string invalid = Page("short", "2.0");
    // The 11 replaced characters are "Tavro&#39;s". 0xFF is never valid in UTF-8 and 0xC3 lacks
    // its second byte, so each becomes one replacement character, EF BF BD, and the space after
    // them is kept.
    invalid.replace(invalid.find("Tavro&#39;s"), 11, "Tavro\xFF\xC3");
    info = StorePageParser::ParseAndroidAppPage(invalid, nullptr);
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->trackName, "Tavro\xEF\xBF\xBD\xEF\xBF\xBD Moto &amp; Co");
}

TEST_F(StorePageParserTest, AccountPagesOutsideTheirWindowsAnswerNone) {
    // The start and tail fields are the byte counts left out at the front and the end of a page.
    struct Case {
        const char* name;
        std::optional<std::string> (*parse)(std::string_view);
        size_t start;
        size_t tail;
        std::string marker;
    };
    const Case cases[] = {
        {"Android", &StorePageParser::ParseAndroidAccountPage, StorePageParser::androidAccountStart,
         StorePageParser::androidAccountTail, "<a href=\"/store/apps/details?id=com.tavro.moto\">"},
        {"iOS", &StorePageParser::ParseiOSAccountPage, StorePageParser::iosAccountStart,
         StorePageParser::iosAccountTail,
         "https://ios-store.tavro.example/us/app/tavro-moto/id1600000000 &quot;targetId&quot;:&quot;1600000000&quot;"},
    };
    for (const Case& c : cases) {
        // The marker begins one byte after the window opens, and the padding behind it equals the
        // tail, so it lies wholly inside.
        std::string page(c.start + 1, ' ');
        page += c.marker;
        page += std::string(c.tail, ' ');
        const char* expected = std::string(c.name) == "Android" ? "com.tavro.moto" : "1600000000";
        EXPECT_EQ(c.parse(page), std::optional<std::string>(expected)) << c.name;
        // A length of exactly start + tail leaves an empty window.
        EXPECT_EQ(c.parse(std::string(c.start + c.tail, ' ')), std::nullopt) << c.name;
        // Too short for the window: the marker lies in the part left out at the end.
        std::string shortPage(c.start + 1, ' ');
        shortPage += c.marker;
        // One byte less than start + tail puts the window's end before its beginning, where an
        // unsigned subtraction would wrap around.
        shortPage.resize(c.start + c.tail - 1, ' ');
        EXPECT_EQ(c.parse(shortPage), std::nullopt) << c.name;
        for (size_t size : {size_t{0}, size_t{1000}, c.start + c.tail - 1})
            EXPECT_EQ(c.parse(std::string(size, 'x')), std::nullopt) << c.name << " " << size;
    }
}

TEST_F(StorePageParserTest, AnUnreadableLookupIsLoggedAndAnswersNone) {
    // HTML in place of JSON must give null and a log entry, not an exception.
    EXPECT_EQ(StorePageParser::ParseiOSLookup("<html>"), nullptr);
    EXPECT_TRUE(Log().Contains("Parse AppiOSLookup"));
}

}  // namespace
