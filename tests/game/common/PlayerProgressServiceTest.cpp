/*
 * Checks how the saved progress text under the PlayerProgress key is read at start-up and when it
 * is written back. A test puts text in Prefs, or leaves the key out, and then calls Boot, which
 * builds the objects. It then inspects the service's Progress, the log and the store. The stored
 * text must be in place before Boot, because the loading result is examined straight after it.
 * Later saves come from scene changes, focus loss and quitting, and are counted through
 * Prefs::SaveCount.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/io/JsonFields.h"
#include "engine/io/Prefs.h"
#include "engine/scenes/SceneManager.h"
#include "engine/scenes/SceneRegistry.h"
#include "game/common/GameContext.h"
#include "game/common/playerprogress/PlayerProgressService.h"
#include "game/gamequestsmodule/DailyQuestsEntryPoint.h"
#include "support/EngineFixture.h"

using namespace Engine;
using Game::GameQuestsModule::Scripts::DailyQuestsEntryPoint;
using Game::Scripts::Common::GameContext;
using Game::Scripts::Common::PlayerProgress::PlayerProgressSE;
using Game::Scripts::Common::PlayerProgress::PlayerProgressService;

namespace {

class PlayerProgressServiceTest : public TestSupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        SceneRegistry::Clear();
        // Empty builders are enough, because the tests need only the change of scene and not its
        // contents.
        SceneRegistry::RegisterBuilder("A", [](Scene) {});
        SceneRegistry::RegisterBuilder("B", [](Scene) {});
        SceneRegistry::SetBuildList({"A", "B"});
        // Noon on 7 March is fixed so that the daily reset is predictable: a reset due at 00:00
        // that day has passed, and the next one falls at 00:00 on 8 March.
        Clock::SetFixed(DateTime(2026, 3, 7, 12, 0, 0));
    }
    void TearDown() override {
        EngineTest::TearDown();
        // The registry and the clock are static state, so they are put back here for the tests
        // that follow.
        SceneRegistry::Clear();
        Clock::UseSystem();
    }
    // The context with its progress service and daily-quest entry point, as the boot template wires them.
    PlayerProgressService* Boot() {
        // The scope object lives until Boot returns, so it closes only after all three components
        // exist and the context points to the other two.
        Application::BuildScope scope;
        auto* go = GameObject::Create("Systems");
        auto* context = go->AddComponent<GameContext>();
        auto* service = go->AddComponent<PlayerProgressService>();
        auto* quests = go->AddComponent<DailyQuestsEntryPoint>();
        context->m_playerProgressService = service;
        context->m_dailyQuestsEntryPoint = quests;
        // Keeps the service alive across Load, since tests read it again after a scene change.
        Object::DontDestroyOnLoad(go);
        return service;
    }
    void Load(const char* scene) {
        SceneManager::LoadScene(scene);
        Runner().RunFrames(1);
    }
};

TEST_F(PlayerProgressServiceTest, FirstStartHasDefaultsAndWritesOnlyAtTheFirstSceneChange) {
    auto* service = Boot();
    ASSERT_NE(service->Progress(), nullptr);
    EXPECT_FALSE(service->LoadedFromStore());
    EXPECT_EQ(service->Progress()->GameSettings.TrafficMultiplier, 0.5f);
    EXPECT_FALSE(Prefs::HasKey("PlayerProgress"));
    // The count is taken after Boot, so the checks below measure only the flushes made by scene
    // changes.
    int flushes = Prefs::SaveCount();
    Load("A");
    ASSERT_TRUE(Prefs::HasKey("PlayerProgress"));
    EXPECT_EQ(Prefs::GetString("PlayerProgress"), JsonFields::ToJson(*service->Progress()));
    EXPECT_EQ(Prefs::SaveCount(), flushes + 1);
    Load("B");
    EXPECT_EQ(Prefs::SaveCount(), flushes + 2);  // every scene change writes and flushes
}

TEST_F(PlayerProgressServiceTest, StoredDocumentReadsBack) {
    PlayerProgressSE stored;
    stored.SelectedMap = "Level_3";
    stored.SelectedBike = "bike_2";
    Prefs::SetString("PlayerProgress", JsonFields::ToJson(stored));
    auto* service = Boot();
    EXPECT_TRUE(service->LoadedFromStore());
    EXPECT_EQ(service->Progress()->SelectedMap, "Level_3");
    EXPECT_EQ(service->Progress()->SelectedBike, "bike_2");
}

TEST_F(PlayerProgressServiceTest, FocusLossAndQuitSaveRegainingFocusDoesNot) {
    auto* service = Boot();
    Runner().RunFrames(1);
    // A baseline, since the checks below look at differences and not at totals.
    int flushes = Prefs::SaveCount();
    Application::SetFocused(true);
    EXPECT_FALSE(Prefs::HasKey("PlayerProgress"));
    EXPECT_EQ(Prefs::SaveCount(), flushes);
    // Each save is preceded by a different SelectedMap, so the stored text shows which save wrote
    // it.
    service->Progress()->SelectedMap = "Level_1";
    Application::SetFocused(false);
    EXPECT_EQ(Prefs::SaveCount(), flushes + 1);
    EXPECT_NE(Prefs::GetString("PlayerProgress").find("\"SelectedMap\":\"Level_1\""), std::string::npos);
    service->Progress()->SelectedMap = "Level_2";
    Runner().Quit();
    EXPECT_EQ(Prefs::SaveCount(), flushes + 2);
    Prefs::Load();  // what reached the disk
    EXPECT_NE(Prefs::GetString("PlayerProgress").find("\"SelectedMap\":\"Level_2\""), std::string::npos);
}

TEST_F(PlayerProgressServiceTest, UnreadableDocumentIsKeptAsideAndDefaultsAreUsed) {
    // Covers several ways to be unreadable: an object cut off in the middle, text that is not
    // JSON, and valid JSON whose root is an array instead of an object.
    for (std::string garbage : {"{\"Version\":", "not json", "[1,2]", ""}) {
        // Every round needs a fresh engine and store. The framework also runs SetUp before the
        // body and TearDown after it, so both must bear being called twice in a row.
        SetUp();
        Prefs::SetString("PlayerProgress", garbage);
        auto* service = Boot();
        ASSERT_NE(service->Progress(), nullptr) << garbage;
        EXPECT_FALSE(service->LoadedFromStore());
        // The copy must equal the stored text exactly, so nothing the player had is lost when
        // defaults take over.
        EXPECT_EQ(Prefs::GetString("PlayerProgress.unreadable"), garbage);
        EXPECT_TRUE(Log().Contains(LogLevel::Error, "PlayerProgress")) << garbage;
        // The daily quests still came up after the fallback.
        EXPECT_TRUE(GameContext::Instance()->m_dailyQuestsEntryPoint->IsInitialized());
        TearDown();
    }
}

TEST_F(PlayerProgressServiceTest, DailyQuestsSeeTheLoadedDocument) {
    PlayerProgressSE stored;
    stored.DailyQuestsSaveData.SetResetDateTime(DateTime(2026, 3, 7, 0, 0, 0));  // due: now is noon
    // One claimed quest is put in so that the reset has something to clear. The last check expects
    // an empty list.
    JsonFields::FromJsonOverwrite("{\"_save\":[{\"ID\":3,\"CurrentScore\":5,\"Claimed\":true}]}",
                                  stored.DailyQuestsSaveData.QuestsSave);
    Prefs::SetString("PlayerProgress", JsonFields::ToJson(stored));
    auto* service = Boot();
    auto& daily = service->Progress()->DailyQuestsSaveData;
    // The stored reset at 00:00 on 7 March lies before the fixed noon, so booting moves it on to
    // the next midnight.
    EXPECT_EQ(daily.ResetDateTime(), DateTime(2026, 3, 8, 0, 0, 0));
    EXPECT_EQ(JsonFields::ToJson(daily.QuestsSave), "{\"_save\":[]}");
}

// The defaults replace members of the wrong type at the next save: they are named, and the stored text is
// kept aside before that save.
TEST_F(PlayerProgressServiceTest, WrongTypedMembersAreNamedAndTheStoredTextKeptAside) {
    PlayerProgressSE stored;
    stored.SelectedBike = "bike_2";
    std::string text = JsonFields::ToJson(stored);
    // The first two edits give a member the wrong type. The third writes the number 1 in exponent
    // form, which is valid JSON, so Version must read as 1 and must not be named in the error. The
    // first pair is spelled out in full so that the list's element type can be deduced.
    for (auto [from, to] : {std::pair<std::string, std::string>{"\"SelectedMap\":\"\"", "\"SelectedMap\":5"},
                            {"\"TrafficMultiplier\":0.5", "\"TrafficMultiplier\":\"fast\""},
                            {"\"Version\":0", "\"Version\":1e-0"}}) {
        const auto at = text.find(from);
        // The edits rely on how the defaults are written as text. A missing pattern stops here,
        // before replace would throw on npos.
        ASSERT_NE(at, std::string::npos) << from;
        text.replace(at, from.size(), to);
    }
    Prefs::SetString("PlayerProgress", text);
    auto* service = Boot();
    // A document with some bad members still counts as loaded: SelectedBike survives, while the
    // two bad members keep their defaults.
    EXPECT_TRUE(service->LoadedFromStore());
    EXPECT_EQ(service->Progress()->Version, 1);
    EXPECT_EQ(service->Progress()->SelectedBike, "bike_2");
    EXPECT_EQ(service->Progress()->SelectedMap, "");
    EXPECT_EQ(service->Progress()->GameSettings.TrafficMultiplier, 0.5f);
    // One error covers both members, with the nested one given as a dotted path. The same message
    // names the key that holds the copy.
    auto errors = Log().Entries(LogLevel::Error);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].message.find("SelectedMap, GameSettings.TrafficMultiplier"), std::string::npos)
        << errors[0].message;
    EXPECT_NE(errors[0].message.find("PlayerProgress.unreadable"), std::string::npos) << errors[0].message;
    EXPECT_EQ(Prefs::GetString("PlayerProgress.unreadable"), text);

    // This save overwrites the main key with the defaults filled in, so from here on the
    // wrong-typed values exist only in the copy.
    Load("A");
    EXPECT_EQ(Prefs::GetString("PlayerProgress"), JsonFields::ToJson(*service->Progress()));
    Prefs::Load();  // what reached the disk
    EXPECT_EQ(Prefs::GetString("PlayerProgress.unreadable"), text);
}

}  // namespace
