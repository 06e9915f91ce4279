/*
 * Tests the wallet that keeps the player's currencies, from reading its stored keys to the moment
 * its changes reach the disk. Coins have a balance and a total of earnings, each mirrored in a
 * Prefs integer; a change updates the wallet, then the keys, then calls the listeners. Writing the
 * Prefs file is a separate, later step, done at the next scene change or by ForceSave and only
 * when something has changed. The tests therefore watch three places: the wallet in memory, the
 * Prefs values, and the file itself.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/io/Files.h"
#include "engine/io/Prefs.h"
#include "engine/scenes/SceneManager.h"
#include "engine/scenes/SceneRegistry.h"
#include "game/currency/CurrencyManager.h"
#include "support/EngineFixture.h"

using namespace Engine;
using Game::Scripts::Currency::CurrencyManager;
using Game::Scripts::Currency::CurrencyRecord;
using Game::Scripts::Currency::CurrencyType;

namespace {

// The keys a wallet uses when its editor fields are left alone. They are spelled out here so that
// renaming them in the wallet, which would orphan existing saves, fails the tests.
constexpr const char* kCoinsKey = "Currency/Coins";
constexpr const char* kEarningsKey = "Currency/TotalEarnings";
constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
constexpr int32_t kMin = std::numeric_limits<int32_t>::min();

// One call of currencyChanged. The defaulted comparison lets whole lists of events be compared at
// once.
struct Change {
    CurrencyType type;
    int32_t from;
    int32_t to;
    friend bool operator==(const Change&, const Change&) = default;
};

// GoogleTest finds this through the namespace of Change, so it must stay beside the struct.
// Without it, failures would print raw bytes.
void PrintTo(const Change& c, std::ostream* os) {
    *os << "(" << static_cast<int>(c.type) << ", " << c.from << ", " << c.to << ")";
}

// Supplies a wallet that outlives scene changes, two empty scenes to switch between, a list of the
// events heard, and a direct view of the file on disk.
class CurrencyManagerTest : public TestSupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The registry is static and outlives a single test, so it is emptied before and after.
        // The scenes have empty builders, because only the act of changing scenes matters here.
        SceneRegistry::Clear();
        SceneRegistry::RegisterBuilder("A", [](Scene) {});
        SceneRegistry::RegisterBuilder("B", [](Scene) {});
        SceneRegistry::SetBuildList({"A", "B"});
    }
    void TearDown() override {
        EngineTest::TearDown();
        SceneRegistry::Clear();
    }

    // A persistent wallet as the boot template holds it; `editor` sets its editor fields before it wakes.
    CurrencyManager* CreateWallet(const std::function<void(CurrencyManager&)>& editor = {}) {
        // Must be open before the object is created: the editor fields are set after AddComponent,
        // yet have to be in place when the wallet wakes and reads its keys. It closes when the
        // function returns.
        Application::BuildScope scope;
        auto* go = GameObject::Create("Systems");
        auto* wallet = go->AddComponent<CurrencyManager>();
        if (editor) editor(*wallet);
        // Without this the wallet would go away with the scene, and no test could watch it across
        // ChangeScene.
        Object::DontDestroyOnLoad(go);
        // Added before a test can add listeners of its own, so events still records a change when
        // a later listener throws.
        wallet->currencyChanged.Add(
            [this](CurrencyType type, int32_t from, int32_t to) { events.push_back({type, from, to}); });
        return wallet;
    }
    // Alternates between the two scenes, starting with A, so each call loads a scene other than
    // the one before. The single frame lets the load take effect, and callers check the flush
    // count right afterwards.
    void ChangeScene() {
        SceneManager::LoadScene(m_nextIsA ? "A" : "B");
        m_nextIsA = !m_nextIsA;
        Runner().RunFrames(1);
    }
    // The integer under `key` in the store's file on disk.
    std::optional<int32_t> OnDisk(const std::string& key) {
        // Reads the file and not Prefs, because Prefs already shows a new value before it is
        // flushed. A missing file and a missing key both give nullopt, while a file without an
        // "int" section makes at() throw.
        auto text = Files::ReadAllText(Prefs::FilePath());
        if (!text) return std::nullopt;
        auto ints = nlohmann::json::parse(*text).at("int");
        if (!ints.contains(key)) return std::nullopt;
        return ints.at(key).get<int32_t>();
    }

    // Shared by the wallets a test creates. Tests that need to look at one step clear it first.
    std::vector<Change> events;

private:
    bool m_nextIsA = true;
};

TEST_F(CurrencyManagerTest, CreationReadsTheStoredKeys) {
    using Store = std::function<void()>;
    // Each row stores its keys, creates a wallet and gives the balance, earnings and number of
    // logged errors expected. Missing keys count as 0 without an error; a key of the wrong type
    // also gives 0 but logs one error, hence 2 for the last row.
    const struct {
        const char* name;
        Store store;
        int32_t balance;
        int32_t earnings;
        int errors;
    } cases[] = {
        {"first start", [] {}, 0, 0, 0},
        {"saved", [] { Prefs::SetInt(kCoinsKey, 150), Prefs::SetInt(kEarningsKey, 900); }, 150, 900, 0},
        {"in debt", [] { Prefs::SetInt(kCoinsKey, -30), Prefs::SetInt(kEarningsKey, 0); }, -30, 0, 0},
        {"zero is an integer", [] { Prefs::SetInt(kCoinsKey, 0); }, 0, 0, 0},
        {"limits", [] { Prefs::SetInt(kCoinsKey, kMin), Prefs::SetInt(kEarningsKey, kMax); }, kMin, kMax, 0},
        {"wrong types", [] { Prefs::SetString(kCoinsKey, "150"), Prefs::SetFloat(kEarningsKey, 2.5f); }, 0, 0, 2},
    };
    for (const auto& c : cases) {
        // Prefs and the log carry over between rows, so both are cleared; otherwise old keys would
        // fill the "first start" kind of gap and old errors would add to the count.
        Prefs::DeleteAll();
        Log().Clear();
        c.store();
        // Taken after the row has stored its values, so the comparison covers only what creating
        // the wallet does.
        const auto flushes = Prefs::SaveCount();
        auto* wallet = CreateWallet();
        EXPECT_EQ(wallet->GetCurrency(CurrencyType::Coins), c.balance) << c.name;
        EXPECT_EQ(wallet->GetTotalEarnings(CurrencyType::Coins), c.earnings) << c.name;
        EXPECT_EQ(static_cast<int>(Log().Count(LogLevel::Error)), c.errors) << c.name;
        EXPECT_EQ(Prefs::SaveCount(), flushes) << c.name;
    }
    // These checks look at what the last row left behind, since the log is cleared at the start of
    // each one. The row with the wrong types has to stay last.
    EXPECT_TRUE(Log().Contains(LogLevel::Error, kCoinsKey));
    EXPECT_TRUE(Log().Contains(LogLevel::Error, kEarningsKey));
    EXPECT_EQ(Prefs::GetString(kCoinsKey), "150");  // creation writes nothing
    EXPECT_TRUE(events.empty());
}

TEST_F(CurrencyManagerTest, UnreadableValuesOnDiskStillStartAndAreReplacedByTheFirstChange) {
    // 99999999999 is above the int32_t limit of 2147483647, and the earnings are stored as a
    // string. Both must read as 0 and not stop the wallet from starting.
    ASSERT_TRUE(Files::WriteAllTextAtomic(
        Prefs::FilePath(), R"({"int":{"Currency/Coins":99999999999},"string":{"Currency/TotalEarnings":"lots"}})"));
    // The file was written behind the back of Prefs, so it has to be loaded again before the
    // wallet looks at the keys.
    Prefs::Load();
    auto* wallet = CreateWallet();
    EXPECT_EQ(wallet->GetCurrency(CurrencyType::Coins), 0);
    EXPECT_EQ(wallet->GetTotalEarnings(CurrencyType::Coins), 0);
    wallet->AddCurrency(CurrencyType::Coins, 5);
    ChangeScene();
    // 0 + 5 for both values. The earnings are now found among the integers, so the change replaced
    // the string entry with one of the proper type.
    EXPECT_EQ(OnDisk(kCoinsKey), 5);
    EXPECT_EQ(OnDisk(kEarningsKey), 5);
}

// Each case starts from a stored balance and earnings, and after the call pins the answer, the wallet, the
// event, which keys were written and whether the wallet has something to flush.
TEST_F(CurrencyManagerTest, ChangesTable) {
    using Op = std::function<bool(CurrencyManager&)>;
    // Being constexpr, it can be used inside the lambdas below without being captured.
    constexpr auto Coins = CurrencyType::Coins;
    // The comma operator drops what the call gives and answers true, so operations without an
    // answer of their own fit the same Op type as the removals.
    auto add = [](int32_t d) -> Op { return [d](CurrencyManager& w) { return w.AddCurrency(Coins, d), true; }; };
    // Keeps only the pointer to the name, which is fine for the string literals used in the table.
    auto addByName = [](const char* n, int32_t d) -> Op {
        return [n, d](CurrencyManager& w) { return w.AddCurrency(std::string(n), d), true; };
    };
    auto remove = [](int32_t d) -> Op { return [d](CurrencyManager& w) { return w.RemoveCurrency(Coins, d); }; };
    // Pays by record: the first number is the amount taken. The second plays no part, as a price
    // of 30 with 999 beside it lowers 100 to 70.
    auto pay = [](CurrencyRecord price) -> Op {
        return [price](CurrencyManager& w) { return w.RemoveCurrency(price); };
    };
    auto set = [](int32_t v) -> Op { return [v](CurrencyManager& w) { return w.SetCurrency(Coins, v), true; }; };

    // Rows are grouped by operation: removals, payments, additions and sets. An empty event means
    // that the call must leave no trace: no event, no key written and nothing to flush.
    const struct {
        const char* name;
        int32_t balance, earnings;
        Op op;
        // A removal succeeds only when the balance covers it: 100 from 100 gives true, 100 from 99
        // gives false. Removing 0 from 99 answers true without a change, and a negative amount is
        // refused. At kMin a removal must be refused without computing a difference that would
        // overflow.
        bool answer;
        // Additions stop at the int32_t limits, and earnings grow by what the balance really
        // gained: adding 100 to kMax - 10 gains 10, so earnings go from 5 to 15. A negative
        // addition lowers the balance, 20 to -30 for -50, and leaves earnings at 7. Earnings stop
        // at kMax on their own, even while the balance still rises by the full 100.
        int32_t newBalance, newEarnings;
        std::optional<Change> event;
        // An addition that changes the balance writes both keys, even when the earnings stay the
        // same, as with a negative amount. Removals and sets write only the balance.
        bool writesBalance, writesEarnings;
    } cases[] = {
        {"spend all", 100, 7, remove(100), true, 0, 7, Change{Coins, 100, 0}, true, false},
        {"spend short", 99, 7, remove(100), false, 99, 7, {}, false, false},
        {"spend zero", 99, 7, remove(0), true, 99, 7, {}, false, false},
        {"spend negative", 100, 7, remove(-5), false, 100, 7, {}, false, false},
        {"spend in debt", -30, 7, remove(1), false, -30, 7, {}, false, false},
        {"spend at the floor", kMin, 0, remove(kMax), false, kMin, 0, {}, false, false},
        {"spend the ceiling", kMax, 0, remove(kMax), true, 0, 0, Change{Coins, kMax, 0}, true, false},
        {"pay a price", 100, 7, pay(CurrencyRecord("Coins", 30, 999)), true, 70, 7, Change{Coins, 100, 70}, true,
         false},
        {"pay too much", 100, 7, pay(CurrencyRecord(Coins, 101, 0)), false, 100, 7, {}, false, false},
        {"pay an unknown currency", 100, 7, pay(CurrencyRecord("coins", 30, 0)), false, 100, 7, {}, false, false},
        {"add", 10, 40, add(30), true, 40, 70, Change{Coins, 10, 40}, true, true},
        {"add negative", 20, 7, add(-50), true, -30, 7, Change{Coins, 20, -30}, true, true},
        {"add zero", 10, 40, add(0), true, 10, 40, {}, false, false},
        {"add up to the ceiling", kMax - 10, 5, add(100), true, kMax, 15, Change{Coins, kMax - 10, kMax}, true, true},
        {"add at the ceiling", kMax, 5, add(1), true, kMax, 5, {}, false, false},
        {"add down to the floor", kMin + 5, 0, add(-100), true, kMin, 0, Change{Coins, kMin + 5, kMin}, true, true},
        {"earnings at the ceiling", 0, kMax - 1, add(100), true, 100, kMax, Change{Coins, 0, 100}, true, true},
        {"add by name", 10, 40, addByName("Coins", 30), true, 40, 70, Change{Coins, 10, 40}, true, true},
        {"add by name zero", 10, 40, addByName("Coins", 0), true, 10, 40, {}, false, false},
        {"set", 10, 40, set(500), true, 500, 40, Change{Coins, 10, 500}, true, false},
        {"set below zero", 10, 40, set(-5), true, -5, 40, Change{Coins, 10, -5}, true, false},
        {"set the same", 10, 40, set(10), true, 10, 40, {}, false, false},
    };
    // A marker that no row uses as a value, so finding it in a key later proves that the key was
    // not written.
    constexpr int32_t kUntouched = 123454321;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Prefs::SetInt(kCoinsKey, c.balance);
        Prefs::SetInt(kEarningsKey, c.earnings);
        // The wallet must exist before the marker goes in: it reads the row's values into memory
        // now, and the operation works from those and not from the keys.
        auto* wallet = CreateWallet();
        Prefs::SetInt(kCoinsKey, kUntouched);
        Prefs::SetInt(kEarningsKey, kUntouched);
        events.clear();

        // The balance, earnings, event and keys below are all results of this one call.
        EXPECT_EQ(c.op(*wallet), c.answer);
        EXPECT_EQ(wallet->GetCurrency(CurrencyType::Coins), c.newBalance);
        EXPECT_EQ(wallet->GetTotalEarnings(CurrencyType::Coins), c.newEarnings);
        EXPECT_EQ(events, c.event ? std::vector<Change>{*c.event} : std::vector<Change>{});
        EXPECT_EQ(Prefs::GetInt(kCoinsKey), c.writesBalance ? c.newBalance : kUntouched);
        EXPECT_EQ(Prefs::GetInt(kEarningsKey), c.writesEarnings ? c.newEarnings : kUntouched);
        // ForceSave flushes only if the wallet noted a change. The SetInt calls above changed
        // Prefs too, but not through the wallet, so they must not cause a flush.
        const auto flushes = Prefs::SaveCount();
        wallet->ForceSave();
        EXPECT_EQ(Prefs::SaveCount(), flushes + (c.event ? 1 : 0));
        // Removes the wallet before the next row, so that wallets do not pile up on the same keys.
        Object::DestroyImmediate(wallet->gameObject());
    }
    // The log is not cleared between rows, so the message from the "spend negative" row is still
    // there.
    EXPECT_TRUE(Log().Contains(LogLevel::Error, "negative amount (-5) of Coins"));
}

// A currency name must match exactly: other case, surrounding spaces, a number and an unknown name
// are each ignored.
TEST_F(CurrencyManagerTest, OnlyExactMemberNamesAdd) {
    auto* wallet = CreateWallet();
    for (const char* name : {"coins", "COINS", " Coins", "Coins ", "1", "Gems", ""}) {
        wallet->AddCurrency(std::string(name), 30);
        EXPECT_EQ(wallet->GetCurrency(CurrencyType::Coins), 0) << name;
    }
    EXPECT_TRUE(events.empty());
    // The refused names must not even create the key; a stored 0 would look the same through
    // GetCurrency.
    EXPECT_FALSE(Prefs::HasKey(kCoinsKey));
    EXPECT_EQ(wallet->GetCurrency(std::string("Coins")), 0);
    wallet->AddCurrency(std::string("Coins"), 30);
    EXPECT_EQ(wallet->GetCurrency(std::string("Coins")), 30);
    EXPECT_EQ(wallet->GetCurrency(std::string("coins")), 0);  // look-up by name is exact too
}

// A currency other than Coins follows the same rules in memory, but has no Prefs keys. The coin
// values are seeded first, so that a stray write would show at the end.
TEST_F(CurrencyManagerTest, AnotherCurrencyLivesInMemoryAndLeavesTheCoinKeysAlone) {
    Prefs::SetInt(kCoinsKey, 60);
    Prefs::SetInt(kEarningsKey, 80);
    auto* wallet = CreateWallet();
    constexpr auto Undefined = CurrencyType::Undefined;
    EXPECT_EQ(wallet->GetCurrency(Undefined), 0);
    EXPECT_EQ(wallet->GetCurrency(std::string(CurrencyManager::UndefinedCurrencyName)), 0);
    EXPECT_FALSE(wallet->RemoveCurrency(Undefined, 1));  // no record
    wallet->SetCurrency(Undefined, 0);                   // no record yet: one is appended and the change raised
    // The event carries 0 to 0: it reports the new record, not a new amount. This is where a set
    // to the current value still counts as a change.
    EXPECT_EQ(events, (std::vector<Change>{{Undefined, 0, 0}}));
    wallet->SetCurrency(Undefined, 0);  // the record holds 0 now
    EXPECT_EQ(events.size(), 1u);
    events.clear();

    wallet->AddCurrency(Undefined, -15);  // a new record: earnings take only the positive part
    EXPECT_EQ(wallet->GetCurrency(Undefined), -15);
    EXPECT_EQ(wallet->GetTotalEarnings(Undefined), 0);
    // The running balance is -15 + 40 = 25, then 25 - 5 = 20, then set to 100. Earnings take 0
    // from the -15 and 40 from this call; the removal and the set leave them at 40.
    wallet->AddCurrency(std::string("Undefined"), 40);
    EXPECT_TRUE(wallet->RemoveCurrency(Undefined, 5));
    wallet->SetCurrency(Undefined, 100);
    EXPECT_EQ(wallet->GetCurrency(std::string("Undefined")), 100);
    EXPECT_EQ(wallet->GetTotalEarnings(Undefined), 40);
    EXPECT_EQ(events, (std::vector<Change>{{Undefined, 0, -15}, {Undefined, -15, 25}, {Undefined, 25, 20},
                                           {Undefined, 20, 100}}));

    EXPECT_EQ(wallet->GetCurrency(CurrencyType::Coins), 60);
    EXPECT_EQ(wallet->GetTotalEarnings(CurrencyType::Coins), 80);
    EXPECT_EQ(Prefs::GetInt(kCoinsKey), 60);
    EXPECT_EQ(Prefs::GetInt(kEarningsKey), 80);
}

TEST_F(CurrencyManagerTest, EditorSetKeysAreTheOnlyKeysUsed) {
    // The default coin key is given a value as well, so a wallet that read or wrote it despite the
    // editor fields would be caught.
    Prefs::SetInt("Wallet/C", 12);
    Prefs::SetInt("Wallet/E", 34);
    Prefs::SetInt(kCoinsKey, 999);
    auto* wallet = CreateWallet([](CurrencyManager& w) {
        w.m_coinsPrefsKey = "Wallet/C";
        w.m_coinsTotalEarnings = "Wallet/E";
    });
    EXPECT_EQ(wallet->GetCurrency(CurrencyType::Coins), 12);
    EXPECT_EQ(wallet->GetTotalEarnings(CurrencyType::Coins), 34);
    // 12 + 8 = 20 for the balance and 34 + 8 = 42 for the earnings, both under the custom keys,
    // while the default coin key keeps its 999.
    wallet->AddCurrency(CurrencyType::Coins, 8);
    EXPECT_EQ(Prefs::GetInt("Wallet/C"), 20);
    EXPECT_EQ(Prefs::GetInt("Wallet/E"), 42);
    EXPECT_EQ(Prefs::GetInt(kCoinsKey), 999);
    EXPECT_FALSE(Prefs::HasKey(kEarningsKey));
}

TEST_F(CurrencyManagerTest, ListenersHearTheChangeAfterTheKeysAreWritten) {
    auto* wallet = CreateWallet();
    std::vector<std::string> heard;
    // Records the wallet's balance and both keys as seen during the event, in that order. "first
    // 10 10 10" means that the three were up to date before a listener was called.
    wallet->currencyChanged.Add([&](CurrencyType, int32_t, int32_t to) {
        heard.push_back("first " + std::to_string(wallet->GetCurrency(CurrencyType::Coins)) + " " +
                        std::to_string(Prefs::GetInt(kCoinsKey)) + " " + std::to_string(Prefs::GetInt(kEarningsKey)));
        // Thrown only for the change from 10 to 25, and after the entry is recorded, so the test
        // can see both that this listener ran and that the second one did not.
        if (to == 25) throw std::runtime_error("listener failed");
    });
    wallet->currencyChanged.Add([&](CurrencyType, int32_t, int32_t) { heard.push_back("second"); });

    wallet->AddCurrency(CurrencyType::Coins, 10);
    EXPECT_EQ(heard, (std::vector<std::string>{"first 10 10 10", "second"}));
    heard.clear();

    // A throwing listener stops the later ones and reaches the caller; the change itself has happened.
    EXPECT_THROW(wallet->AddCurrency(CurrencyType::Coins, 15), std::runtime_error);
    EXPECT_EQ(heard, (std::vector<std::string>{"first 25 25 25"}));
    EXPECT_EQ(wallet->GetCurrency(CurrencyType::Coins), 25);
    // The flush must still happen after the exception, which requires the wallet to note the
    // change before it calls the listeners.
    const auto flushes = Prefs::SaveCount();
    wallet->ForceSave();
    EXPECT_EQ(Prefs::SaveCount(), flushes + 1);
    EXPECT_EQ(OnDisk(kCoinsKey), 25);
}

TEST_F(CurrencyManagerTest, StoreIsFlushedAtTheNextSceneChangeAfterAChange) {
    Prefs::SetInt(kCoinsKey, 10);
    // Puts 10 on disk, so that a later read of the file can tell the old balance from the new one.
    ASSERT_TRUE(Prefs::Save());
    auto* wallet = CreateWallet();
    // One scene change before counting, so that whatever the first load does stays out of the
    // comparison.
    ChangeScene();
    const auto flushes = Prefs::SaveCount();
    ChangeScene();
    EXPECT_EQ(Prefs::SaveCount(), flushes);  // nothing changed

    wallet->AddCurrency(CurrencyType::Coins, 5);
    EXPECT_EQ(Prefs::GetInt(kCoinsKey), 15);  // the key at once
    // Frames alone must not flush; only a scene change or ForceSave does. Prefs already holds 15
    // while the file still says 10.
    Runner().RunFrames(5);
    EXPECT_EQ(Prefs::SaveCount(), flushes);
    EXPECT_EQ(OnDisk(kCoinsKey), 10);  // the disk at the flush
    EXPECT_EQ(OnDisk(kEarningsKey), std::nullopt);

    ChangeScene();
    EXPECT_EQ(Prefs::SaveCount(), flushes + 1);
    EXPECT_EQ(OnDisk(kCoinsKey), 15);
    EXPECT_EQ(OnDisk(kEarningsKey), 5);
    ChangeScene();
    EXPECT_EQ(Prefs::SaveCount(), flushes + 1);  // clean again

    // A refused removal, an addition of 0 and a set to the current 15 each leave the wallet
    // without anything to flush.
    EXPECT_FALSE(wallet->RemoveCurrency(CurrencyType::Coins, 100));
    wallet->AddCurrency(CurrencyType::Coins, 0);
    wallet->SetCurrency(CurrencyType::Coins, 15);
    ChangeScene();
    EXPECT_EQ(Prefs::SaveCount(), flushes + 1);  // no change, no flush

    // 15 - 15 = 0 and then a set to 7: two changes that a single flush covers. Earnings stay at 5,
    // since neither call adds to them.
    EXPECT_TRUE(wallet->RemoveCurrency(CurrencyType::Coins, 15));
    wallet->SetCurrency(CurrencyType::Coins, 7);
    wallet->ForceSave();
    EXPECT_EQ(Prefs::SaveCount(), flushes + 2);
    EXPECT_EQ(OnDisk(kCoinsKey), 7);
    EXPECT_EQ(OnDisk(kEarningsKey), 5);
    // The previous ForceSave left nothing pending, so neither this one nor the scene change writes
    // again.
    wallet->ForceSave();
    ChangeScene();
    EXPECT_EQ(Prefs::SaveCount(), flushes + 2);
}

TEST_F(CurrencyManagerTest, FailedFlushIsRetriedAtTheNextSceneChange) {
    auto* wallet = CreateWallet();
    ChangeScene();
    const auto flushes = Prefs::SaveCount();
    wallet->AddCurrency(CurrencyType::Coins, 5);
    {
        // While this is in scope, writes to disk fail. Both routes to a flush are tried, and the
        // unchanged count below shows that SaveCount counts successful saves only.
        ScopedWriteFault fault(0);
        ChangeScene();
        wallet->ForceSave();
    }
    EXPECT_EQ(Prefs::SaveCount(), flushes);
    EXPECT_EQ(OnDisk(kCoinsKey), std::nullopt);
    // The change must still be pending after the failures, so this scene change writes it without
    // a further call to the wallet.
    ChangeScene();
    EXPECT_EQ(Prefs::SaveCount(), flushes + 1);
    EXPECT_EQ(OnDisk(kCoinsKey), 5);
}

TEST_F(CurrencyManagerTest, OnlyAnEnabledWalletFlushesAtSceneChanges) {
    auto* wallet = CreateWallet();
    ChangeScene();
    const auto flushes = Prefs::SaveCount();
    wallet->AddCurrency(CurrencyType::Coins, 5);
    // Disabling stops the flush at scene changes but keeps the pending change, which goes out at
    // the first scene change after the wallet is enabled again.
    wallet->SetEnabled(false);
    ChangeScene();
    EXPECT_EQ(Prefs::SaveCount(), flushes);
    wallet->SetEnabled(true);
    ChangeScene();
    EXPECT_EQ(Prefs::SaveCount(), flushes + 1);

    wallet->AddCurrency(CurrencyType::Coins, 5);
    // A second change is pending when the wallet is destroyed. The count stays the same, so
    // neither the destruction nor the following scene change flushes it.
    Object::DestroyImmediate(wallet->gameObject());
    ChangeScene();  // the destroyed wallet is no longer subscribed
    EXPECT_EQ(Prefs::SaveCount(), flushes + 1);
}

}  // namespace
