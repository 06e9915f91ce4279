/*
 * Tests the registry through which code adds its own pages to the hidden menu. A page enters the
 * list when it is constructed and leaves when it is destroyed, so the tests register pages simply
 * by declaring locals. Pages are grouped by kind, called from the highest priority down, and a
 * throwing page is logged while the rest still run. The later cases build the framework's own
 * pages into a row and tap their toggles to see the setting behind each one change.
 */
#include "tavro/core/utility/HiddenMenuPages.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/io/Prefs.h"
#include "tavro/core/audio/AudioControllerBase.h"
#include "tavro/core/gui/GuiFixture.h"

namespace {

using Engine::LogLevel;
using Engine::RectTransform;
using Tavro::CanvasConstructor;
using Tavro::TavroSettings;
using Tavro::Utility::HiddenMenuExtension;
using Tavro::Utility::HiddenMenuPage;
using Tavro::Utility::HiddenMenuPages;
using Tavro::Utility::TavroDebug;
using Tavro::Utility::TavroDebugExtensions;

// Full names of pages that the framework registers itself. They are in the Utility list beside
// whatever pages a test adds, so expected lists must include them.
constexpr const char* kDebugPage = "Tavro::Utility::TavroDebugExtensions::AddDebugToggleToHiddenMenu";
constexpr const char* kUnlockPage = "Tavro::TavroSettings::AddUnlockProgressToHiddenMenu";
constexpr const char* kMusicPage = "Tavro::Audio::AudioControllerBase::AddMuteMusicToHiddenMenu";

class HiddenMenuPagesTest : public TavroTests::GuiTest {
protected:
    void SetUp() override {
        GuiTest::SetUp();
        Tavro::Audio::AudioControllerBase::ResetForTests();
    }
    void TearDown() override {
        // The audio state is cleared before the GUI goes down, the reverse of the set-up order.
        Tavro::Audio::AudioControllerBase::ResetForTests();
        GuiTest::TearDown();
    }
    static std::vector<std::string> Names(HiddenMenuExtension type) {
        std::vector<std::string> names;
        // Keeps the order in which Pages returns them, which is also the order of the calls.
        for (const auto* page : HiddenMenuPages::Pages(type)) names.push_back(page->FullName());
        return names;
    }
    std::vector<std::string> Failures() {
        std::vector<std::string> out;
        // The message names the page and its kind, while the stack trace field carries the
        // exception's type and text, so both are joined for one comparison.
        for (const auto& e : Log().Entries(LogLevel::Exception)) out.push_back(e.message + " | " + e.stackTrace);
        return out;
    }
    HiddenMenuPage::ControlMethod Record(const std::string& name) {
        // Logs the name of the parent object too, so a test can see which row or page the control
        // was given.
        return [this, name](RectTransform* parent) { calls.push_back(name + "@" + parent->gameObject()->Name()); };
    }
    // The registered page of that name, built into a fresh row of a page.
    Engine::Toggle* BuildPage(const std::string& fullName) {
        // A fresh row makes the child count below meaningful: one child means that the page built
        // exactly one control. An unknown name builds nothing, fails that check and gives back
        // null.
        RectTransform* row = CanvasConstructor::AddHorizontal(Page());
        for (const auto* page : HiddenMenuPages::Pages(HiddenMenuExtension::Utility)) {
            if (page->FullName() != fullName) continue;
            EXPECT_TRUE(HiddenMenuPages::CallControl(*page, row));
        }
        EXPECT_EQ(row->transform()->ChildCount(), 1u);
        auto* toggle = row->gameObject()->GetComponentInChildren<Engine::Toggle>();
        // The new toggle goes through one frame before a test taps it.
        if (toggle) Runner().Step();
        return toggle;
    }
    static std::string Label(Engine::Toggle* toggle) {
        return toggle->gameObject()->GetComponentInChildren<Engine::Text>()->GetText();
    }

    std::vector<std::string> calls;
};

TEST_F(HiddenMenuPagesTest, UtilityPagesRunHighestPriorityFirstAndAFailingOneIsLoggedWhileTheOthersRun) {
    // Registered lowest first, so the expected order can come from the priorities alone and not
    // from the order of registration.
    HiddenMenuPage low({.type = HiddenMenuExtension::Utility, .priority = -10}, "Tests::Low", Record("low"));
    HiddenMenuPage high({.type = HiddenMenuExtension::Utility, .priority = 200}, "Tests::High", Record("high"));
    HiddenMenuPage failing({.type = HiddenMenuExtension::Utility, .priority = 150}, "Tests::Failing",
                           HiddenMenuPage::ControlMethod([this](RectTransform*) {
                               // Recorded before the throw, to show that the page was really
                               // reached in its turn.
                               calls.push_back("failing");
                               throw std::runtime_error("no row");
                           }));
    // It has the highest priority of all but belongs to another kind, so it must not turn up among
    // the Utility pages.
    HiddenMenuPage line({.type = HiddenMenuExtension::GUILine, .priority = 500}, "Tests::Line", Record("line"));
    EXPECT_EQ(Names(HiddenMenuExtension::Utility),
              (std::vector<std::string>{"Tests::High", "Tests::Failing", kDebugPage, kUnlockPage, kMusicPage,
                                        "Tests::Low"}));

    RectTransform* area = Page();
    std::vector<RectTransform*> rows;
    // The callback supplies a row for each page as its turn comes. The failing page uses up Row1
    // all the same, so with six pages "low" ends in Row5.
    HiddenMenuPages::CallUtility([&](int32_t index) {
        rows.push_back(CanvasConstructor::AddHorizontal(area));
        rows.back()->gameObject()->SetName("Row" + std::to_string(index));
        return rows.back();
    });
    EXPECT_EQ(calls, (std::vector<std::string>{"high@Row0", "failing", "low@Row5"}));
    ASSERT_EQ(rows.size(), 6u);
    // The built-in pages come third to fifth, after the two high-priority test pages, hence rows 2
    // to 4.
    EXPECT_EQ(Label(rows[2]->gameObject()->GetComponentInChildren<Engine::Toggle>()), "Debug Tavro");
    EXPECT_EQ(Label(rows[3]->gameObject()->GetComponentInChildren<Engine::Toggle>()), "Unlock progress");
    EXPECT_EQ(Label(rows[4]->gameObject()->GetComponentInChildren<Engine::Toggle>()), "Enable Music");
    EXPECT_EQ(Failures(), (std::vector<std::string>{
                              "Hidden menu attach Utility extension failed. Target: Tests::Failing | "
                              "runtime_error - no row",
                          }));
}

TEST_F(HiddenMenuPagesTest, EachKindIsCalledWithItsOwnArgumentsAndBlocksChainTheirHeights) {
    std::string builder = "Build 7\n";
    // The page meant to write second is registered first, so the text proves the sort. Both append
    // to the same string, behind what the caller put there.
    HiddenMenuPage info2({.type = HiddenMenuExtension::BuildInfo, .priority = 1}, "Tests::Info2",
                         HiddenMenuPage::BuildInfoMethod([](std::string& b) { b += "second\n"; }));
    HiddenMenuPage info1({.type = HiddenMenuExtension::BuildInfo, .priority = 2}, "Tests::Info1",
                         HiddenMenuPage::BuildInfoMethod([](std::string& b) { b += "first\n"; }));
    // Each block receives the height reached so far and returns the new one. Starting at 100, A
    // returns 150, B throws and leaves it at 150, and C turns that into 175.
    HiddenMenuPage blockA({.type = HiddenMenuExtension::GUIBlock, .priority = 10}, "Tests::BlockA",
                          HiddenMenuPage::BlockMethod([this](RectTransform*, float h) {
                              calls.push_back("A@" + std::to_string(static_cast<int>(h)));
                              return h + 50.0f;
                          }));
    HiddenMenuPage blockB({.type = HiddenMenuExtension::GUIBlock, .priority = 5}, "Tests::BlockB",
                          HiddenMenuPage::BlockMethod([this](RectTransform*, float) -> float {
                              // Recorded without a height, then it throws. Its failure must
                              // neither stop C nor change the height passed on.
                              calls.push_back("B");
                              throw std::logic_error("half built");
                          }));
    // No priority is given, and the default sorts below B's 5, so C comes last.
    HiddenMenuPage blockC(
        {.type = HiddenMenuExtension::GUIBlock}, "Tests::BlockC",
        HiddenMenuPage::BlockMethod([this](RectTransform* parent, float h) {
            calls.push_back("C@" + std::to_string(static_cast<int>(h)) + " in " + parent->gameObject()->Name());
            return h + 25.0f;
        }));
    HiddenMenuPage line({.type = HiddenMenuExtension::GUILine}, "Tests::Line", Record("line"));
    // Its priority puts it ahead of the other closing page, so "closed" in the list shows that the
    // failure did not end the round.
    HiddenMenuPage closedFailing({.type = HiddenMenuExtension::OnClosed, .priority = 1}, "Tests::ClosedFailing",
                                 HiddenMenuPage::ClosedMethod([] { throw std::runtime_error("gone"); }));
    HiddenMenuPage closed({.type = HiddenMenuExtension::OnClosed}, "Tests::Closed",
                          HiddenMenuPage::ClosedMethod([this] { calls.push_back("closed"); }));

    HiddenMenuPages::CallBuildInfo(builder);
    EXPECT_EQ(builder, "Build 7\nfirst\nsecond\n");
    RectTransform* content = Page();
    // One call runs the whole chain, and the result is the height after the last block that
    // succeeded.
    EXPECT_FLOAT_EQ(HiddenMenuPages::CallGUIBlock(content, 100.0f), 175.0f);
    HiddenMenuPages::CallGUILine(content);
    HiddenMenuPages::CallOnClosed();
    EXPECT_EQ(calls, (std::vector<std::string>{"A@100", "B", "C@150 in Page", "line@Page", "closed"}));
    EXPECT_EQ(Failures(), (std::vector<std::string>{
                              "Hidden menu attach GUIBlock extension failed. Target: Tests::BlockB | "
                              "logic_error - half built",
                              "Hidden menu attach OnClosed extension failed. Target: Tests::ClosedFailing | "
                              "runtime_error - gone",
                          }));
}

TEST_F(HiddenMenuPagesTest, EqualPrioritiesKeepTheirRegistrationOrderAndAnEndedPageLeavesTheList) {
    HiddenMenuPage first({.type = HiddenMenuExtension::GUILine}, "Tests::First", Record("first"));
    // Held by pointer so that this page can end in the middle of the test while its neighbours
    // stay registered.
    auto second = std::make_unique<HiddenMenuPage>(
        Tavro::Utility::HiddenMenuExtensionAttribute{.type = HiddenMenuExtension::GUILine}, "Tests::Second",
        Record("second"));
    HiddenMenuPage third({.type = HiddenMenuExtension::GUILine}, "Tests::Third", Record("third"));
    EXPECT_EQ(Names(HiddenMenuExtension::GUILine),
              (std::vector<std::string>{"Tests::First", "Tests::Second", "Tests::Third"}));
    // Destroying the page is all it takes to remove it, and the others keep their order.
    second.reset();
    EXPECT_EQ(Names(HiddenMenuExtension::GUILine), (std::vector<std::string>{"Tests::First", "Tests::Third"}));
    // A kind without pages gives an empty list. It also shows that the build info pages of another
    // test do not linger.
    EXPECT_TRUE(Names(HiddenMenuExtension::BuildInfo).empty());
}

TEST_F(HiddenMenuPagesTest, UnlockProgressPageShowsAndSwitchesTheFlag) {
    Engine::Toggle* toggle = BuildPage(kUnlockPage);
    ASSERT_NE(toggle, nullptr);
    EXPECT_EQ(Label(toggle), "Unlock progress");
    EXPECT_FALSE(toggle->isOn());
    // The toggle writes straight to the static flag, so each tap can be checked there without
    // running a menu.
    TapOn(toggle->gameObject()->GetComponent<RectTransform>());
    EXPECT_TRUE(TavroSettings::isUnlockedProgress);
    TapOn(toggle->gameObject()->GetComponent<RectTransform>());
    EXPECT_FALSE(TavroSettings::isUnlockedProgress);

    // The flag is set before the page is built, because a toggle takes its first state from the
    // flag at that moment.
    TavroSettings::isUnlockedProgress = true;
    Engine::Toggle* shown = BuildPage(kUnlockPage);
    ASSERT_NE(shown, nullptr);
    EXPECT_TRUE(shown->isOn());
}

TEST_F(HiddenMenuPagesTest, MusicPageMutesTheMusicGroupWithoutSaving) {
    using Tavro::Audio::AudioControllerBase;
    using Tavro::Audio::AudioGroupSettings;
    Engine::Toggle* toggle = BuildPage(kMusicPage);
    ASSERT_NE(toggle, nullptr);
    EXPECT_EQ(Label(toggle), "Enable Music");
    // The label speaks of enabling, so the toggle is the inverse of the mute flag: on means not
    // muted, and the first tap mutes.
    EXPECT_TRUE(toggle->isOn());
    TapOn(toggle->gameObject()->GetComponent<RectTransform>());
    EXPECT_TRUE(AudioControllerBase::GetGroup(AudioGroupSettings::MUSIC).IsMuted());
    // Muting from this page lasts for the session only. A stored key would mean that a debugging
    // choice had reached the player's preferences.
    EXPECT_FALSE(Engine::Prefs::HasKey("tavrogroupmutedMUSIC"));
    TapOn(toggle->gameObject()->GetComponent<RectTransform>());
    EXPECT_FALSE(AudioControllerBase::GetGroup(AudioGroupSettings::MUSIC).IsMuted());
}

TEST_F(HiddenMenuPagesTest, DebugTogglePageForcesEveryChannelOnAndThenBackToItsDefault) {
    auto data = std::make_unique<Tavro::TavroSettingsData>();
    // The settings say on while the override below says off. The two differ so that the test can
    // tell a return to the settings from a return to the last override.
    data->audio_controller_debug = true;
    TavroSettings::ReplaceForTests(std::move(data));
    TavroDebugExtensions::SetEnabled(TavroDebug::Audio, false);

    Engine::Toggle* toggle = BuildPage(kDebugPage);
    ASSERT_NE(toggle, nullptr);
    EXPECT_EQ(Label(toggle), "Debug Tavro");
    // Starts off, and the first tap has to lift even the Audio channel that was forced off above.
    EXPECT_FALSE(toggle->isOn());
    TapOn(toggle->gameObject()->GetComponent<RectTransform>());
    EXPECT_TRUE(toggle->isOn());
    for (auto channel : {TavroDebug::Game, TavroDebug::Audio, TavroDebug::Analytics, TavroDebug::Localization})
        EXPECT_TRUE(TavroDebugExtensions::IsEnabled(channel)) << static_cast<int>(channel);

    // The second tap drops the overrides instead of forcing every channel off, so each channel
    // falls back to its own default and the results differ.
    TapOn(toggle->gameObject()->GetComponent<RectTransform>());
    EXPECT_TRUE(TavroDebugExtensions::IsEnabled(TavroDebug::Audio));          // the settings flag again, not forced off
    EXPECT_FALSE(TavroDebugExtensions::IsEnabled(TavroDebug::Localization));  // a release build
    // Audio is enabled at this point, yet the toggle counts as off, so one channel that is on by
    // its settings is not enough.
    EXPECT_FALSE(TavroDebugExtensions::DebugToggleIsOn());

    // Switching on the Game channel from code is enough for a newly built page to show its toggle
    // as on.
    TavroDebugExtensions::SetEnabled(TavroDebug::Game, true);
    Engine::Toggle* shown = BuildPage(kDebugPage);
    ASSERT_NE(shown, nullptr);
    EXPECT_TRUE(shown->isOn());
}

}  // namespace
