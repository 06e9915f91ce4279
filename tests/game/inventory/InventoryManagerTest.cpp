/*
 * Runs the inventory manager against a real file in the test's data folder. The manager loads on a
 * worker while items can already be changed, then puts the early changes behind the loaded items.
 * Changes are saved on the worker, with a pause of 15 s after each save, or at once when the app
 * pauses, loses focus, quits or destroys the manager. The tests steer this by stepping frames and
 * waiting for the worker, then read the file back from disk.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/io/Files.h"
#include "engine/io/Log.h"
#include "game/inventory/InventoryFile.h"
#include "game/inventory/InventoryManager.h"
#include "support/EngineFixture.h"

using namespace Engine;
using Game::Scripts::Inventory::InitializationState;
using Game::Scripts::Inventory::InventoryFile;
using Game::Scripts::Inventory::InventoryManager;
using Game::Scripts::Inventory::Item;

namespace {

using Bytes = std::vector<uint8_t>;

// ["a", nil], ["b", bin 01], [nil, nil]
const Bytes kThreeItems = {0x93, 0x92, 0xa1, 'a', 0xc0, 0x92, 0xa1, 'b', 0xc4, 0x01, 0x01, 0x92, 0xc0, 0xc0};

class InventoryManagerTest : public TestSupport::EngineTest {
protected:
    std::string FilePath() const { return dataDir + "/Inventory.pack"; }
    std::optional<Bytes> FileBytes() const { return Files::ReadAllBytes(FilePath()); }
    void WriteFile(const Bytes& bytes) const { ASSERT_TRUE(Files::WriteAllBytesAtomic(FilePath(), bytes)); }
    // A file that can't be read and one without items both give an empty list, so tests that must
    // tell them apart check for the file itself. The problem text is ignored here.
    std::vector<std::optional<std::string>> FileIds() const {
        std::vector<std::optional<std::string>> ids;
        if (auto bytes = FileBytes())
            for (const auto& item : InventoryFile::Read(*bytes).items) ids.push_back(item->id);
        return ids;
    }

    // Returns while the load is still running. The shared manager pointer moves to the new object,
    // so a test that destroyed the old one must call this again before using it.
    InventoryManager* Create() {
        manager = GameObject::Create("Systems")->AddComponent<InventoryManager>();
        return manager;
    }
    InventoryManager* Loaded() {
        // Waiting also applies the finished load on this thread, so the state is Initialized
        // without a frame being stepped.
        Create()->WaitUntilIdle();
        EXPECT_EQ(manager->initializationState(), InitializationState::Initialized);
        return manager;
    }
    // Frames of a quarter second; the worker's results are applied after each.
    void Frames(int count) {
        // Waiting after each step means a save started in a frame is on disk before the next one,
        // so the tests can name the exact frame of a write. Four frames make a second, and 60 make
        // the save period of 15 s.
        for (int i = 0; i < count; ++i) {
            Runner({.frameTime = 0.25f}).Step();
            manager->WaitUntilIdle();
        }
    }
    static std::shared_ptr<Item> MakeItem(const char* id) { return std::make_shared<Item>(id); }

    InventoryManager* manager = nullptr;
};

TEST_F(InventoryManagerTest, FirstStartIsEmptyAndWritesNothingUntilTheFirstAdd) {
    Create();
    EXPECT_EQ(manager->initializationState(), InitializationState::Initializing);
    manager->WaitUntilIdle();
    EXPECT_EQ(manager->initializationState(), InitializationState::Initialized);
    EXPECT_EQ(manager->Count(), 0);
    // Eighty frames are 20 s, longer than the save period, so a pending save would have been
    // written by now.
    Frames(80);
    EXPECT_FALSE(std::filesystem::exists(FilePath()));

    manager->AddItem(MakeItem("brakes"));
    // One frame is enough, because there is no earlier save whose pause has to run out.
    Frames(1);
    EXPECT_EQ(FileBytes(), (Bytes{0x91, 0x92, 0xa6, 'b', 'r', 'a', 'k', 'e', 's', 0xc0}));
    EXPECT_EQ(Log().Count(LogLevel::Error), 0u);
}

TEST_F(InventoryManagerTest, StoredItemsLoadInFileOrderAndSaveBackUnchanged) {
    WriteFile(kThreeItems);
    Loaded();
    EXPECT_EQ(manager->Count(), 3);
    // A change that cancels out still rewrites the file: it must come out as it went in.
    auto extra = MakeItem("x");
    // The extra item goes to the end and leaves from there, so the loaded items keep their order.
    manager->AddItem(extra);
    manager->RemoveItem(extra);
    Frames(1);
    EXPECT_EQ(FileBytes(), kThreeItems);
}

TEST_F(InventoryManagerTest, TheSameItemTwiceIsRefusedAndStartsNoSave) {
    Loaded();
    auto brakes = MakeItem("brakes");
    EXPECT_TRUE(manager->AddItem(brakes));
    Frames(1);
    // With the file gone, any later save would betray itself by creating it again.
    std::filesystem::remove(FilePath());
    EXPECT_FALSE(manager->AddItem(brakes));
    // An equal id is not enough to remove an item. It has to be the same object.
    EXPECT_FALSE(manager->RemoveItem(MakeItem("brakes")));
    // 20 s pass the end of the period since the first save, so a refused call that had marked a
    // change would be written in this time.
    Frames(80);
    EXPECT_FALSE(std::filesystem::exists(FilePath()));
    EXPECT_EQ(manager->Count(), 1);
}

TEST_F(InventoryManagerTest, AShrunkInventoryLeavesNoOldBytes) {
    Loaded();
    auto a = MakeItem("a"), b = MakeItem("b"), c = MakeItem("c");
    manager->AddItem(a);
    manager->AddItem(b);
    manager->AddItem(c);
    Frames(1);
    EXPECT_EQ(FileIds(), (std::vector<std::optional<std::string>>{"a", "b", "c"}));
    manager->RemoveItem(a);
    manager->RemoveItem(c);
    // The first save ended at 0.25 s, and the next must start later than 15.25 s. Sixty frames
    // only reach that time, and the 61st, at 15.5 s, writes.
    Frames(61);
    // The exact bytes are compared, because a tail left over from the longer file would not show
    // in the ids alone.
    EXPECT_EQ(FileBytes(), (Bytes{0x91, 0x92, 0xa1, 'b', 0xc0}));
}

TEST_F(InventoryManagerTest, SavesWaitForThePeriodAfterThePreviousSaveEnded) {
    Loaded();
    manager->AddItem(MakeItem("a"));
    Frames(1);  // t = 0.25: written after the frame of the change; the next may start after 15.25
    ASSERT_EQ(FileIds().size(), 1u);

    Frames(20);  // t = 5.25
    // This change comes 5 s after the save, so it has to wait for the remaining 10 s.
    manager->AddItem(MakeItem("b"));
    for (int i = 0; i < 40; ++i) {  // up to t = 15.25
        Frames(1);
        ASSERT_EQ(FileIds().size(), 1u) << "written at t = " << Time::RealtimeSinceStartupAsDouble();
    }
    // This is the first frame past 15.25 s, and the waiting change is written in it.
    Frames(1);  // t = 15.5
    EXPECT_EQ(FileIds().size(), 2u);

    // The second save ended at 15.5 s, so its pause is over after 30.5 s. The next change is then
    // written in the very next frame, which shows that the period is a minimum gap and not a fixed
    // beat.
    Frames(62);  // t = 31: quiet for more than a period
    manager->AddItem(MakeItem("c"));
    Frames(1);
    EXPECT_EQ(FileIds().size(), 3u);
}

TEST_F(InventoryManagerTest, AFailedSaveIsTriedAgainAfterThePeriod) {
    Loaded();
    {
        // The fault lasts only for this block, so the later attempt can succeed.
        ScopedWriteFault fault(0);
        manager->AddItem(MakeItem("a"));
        Frames(1);
    }
    EXPECT_FALSE(std::filesystem::exists(FilePath()));
    // Two entries are expected: an error that names the path and the manager's own warning, which
    // says when it tries again.
    EXPECT_TRUE(Log().Contains(LogLevel::Error, FilePath()));
    EXPECT_TRUE(Log().Contains(LogLevel::Warning, "InventoryManager: saving " + FilePath() +
                                                      " failed; trying again in 15 s"));
    // A failed save starts the pause just as a good one does. It failed at 0.25 s, so nothing is
    // tried at 15 s, and the file appears by 15.5 s. No new change is needed, because the old one
    // is still pending.
    Frames(59);  // t = 15
    EXPECT_FALSE(std::filesystem::exists(FilePath()));
    Frames(2);
    EXPECT_EQ(FileIds(), (std::vector<std::optional<std::string>>{"a"}));
}

TEST_F(InventoryManagerTest, RaisesItsEventsForEveryChangeItMakes) {
    Loaded();
    std::vector<std::string> heard;
    manager->itemAdded += [&](std::shared_ptr<Item> item) { heard.push_back("+" + *item->id); };
    manager->itemRemoved += [&](std::shared_ptr<Item> item) { heard.push_back("-" + *item->id); };
    auto a = MakeItem("a");
    manager->AddItem(a);
    manager->AddItem(a);
    manager->RemoveItem(MakeItem("a"));
    manager->RemoveItem(a);
    manager->RemoveItem(a);
    // Five calls make only two changes. The repeated add, the removal of a lookalike and the
    // second removal are refused and raise nothing.
    EXPECT_EQ(heard, (std::vector<std::string>{"+a", "-a"}));
}

TEST_F(InventoryManagerTest, ChangesBeforeTheLoadEndsAreKept) {
    WriteFile(kThreeItems);
    Create();
    // The load's result is applied on the main thread only, so the load is still running here.
    ASSERT_EQ(manager->initializationState(), InitializationState::Initializing);
    auto kept = MakeItem("kept"), dropped = MakeItem("dropped");
    // Before the load ends the same rules hold as later: repeats are refused, and an item added
    // early can be removed again.
    EXPECT_TRUE(manager->AddItem(kept));
    EXPECT_FALSE(manager->AddItem(kept));
    EXPECT_TRUE(manager->AddItem(dropped));
    EXPECT_TRUE(manager->RemoveItem(dropped));
    // Only the early items count so far, as the three from the file are not yet known.
    EXPECT_EQ(manager->Count(), 1);
    Frames(1);
    EXPECT_EQ(manager->initializationState(), InitializationState::Initialized);
    // The three loaded items plus the early one that was kept. The item that came and went must
    // not return with the load.
    EXPECT_EQ(manager->Count(), 4);
    // The early item is still recognized as the same object after the merge.
    EXPECT_FALSE(manager->AddItem(kept));
    Frames(1);
    // Loaded items come first in file order, and the early item follows them.
    EXPECT_EQ(FileIds(), (std::vector<std::optional<std::string>>{"a", "b", std::nullopt, "kept"}));
}

TEST_F(InventoryManagerTest, PausingDuringTheLoadWaitsForItAndWritesEverything) {
    WriteFile(kThreeItems);
    Create();
    manager->AddItem(MakeItem("kept"));
    // No frame and no wait follow, so this call itself must finish the load, merge the early item
    // and write the file before it returns. The app may not get another frame after a pause.
    Application::SetPaused(true);
    EXPECT_EQ(manager->initializationState(), InitializationState::Initialized);
    EXPECT_EQ(FileIds(), (std::vector<std::optional<std::string>>{"a", "b", std::nullopt, "kept"}));
}

// Pending changes are written at once, inside the save period, by each of these.
enum class Trigger { Pause, FocusLoss, Quit, Destroy };

// Each test of this class runs once for every trigger.
class InventoryFlushTest : public InventoryManagerTest, public ::testing::WithParamInterface<Trigger> {};

TEST_P(InventoryFlushTest, WritesPendingChangesAtOnce) {
    Loaded();
    manager->AddItem(MakeItem("a"));
    Frames(1);
    // The first save was one frame ago, so this item is held back by the period.
    manager->AddItem(MakeItem("b"));
    Frames(1);
    // If b were already on disk, the trigger below would have nothing to prove.
    ASSERT_EQ(FileIds().size(), 1u);
    switch (GetParam()) {
        case Trigger::Pause: Application::SetPaused(true); break;
        case Trigger::FocusLoss: Application::SetFocused(false); break;
        case Trigger::Quit: Runner().Quit(); break;
        // The manager is gone after this line. The check below reads only the file, so it doesn't
        // touch the dead object.
        case Trigger::Destroy: Object::DestroyImmediate(manager->gameObject()); break;
    }
    EXPECT_EQ(FileIds(), (std::vector<std::optional<std::string>>{"a", "b"}));
}

// Gives each run a readable name. GoogleTest wants these names to be unique and made of letters
// and digits.
std::string TriggerName(const ::testing::TestParamInfo<Trigger>& info) {
    switch (info.param) {
        case Trigger::Pause: return "Pause";
        case Trigger::FocusLoss: return "FocusLoss";
        case Trigger::Quit: return "Quit";
        case Trigger::Destroy: return "Destroy";
    }
    // Reached only by a value outside the enum, and keeps every path returning a string.
    return "Unknown";
}

INSTANTIATE_TEST_SUITE_P(Triggers, InventoryFlushTest,
                         ::testing::Values(Trigger::Pause, Trigger::FocusLoss, Trigger::Quit, Trigger::Destroy),
                         TriggerName);

// Each file's problem leaves an empty or partial inventory and one error naming the file. Before the load
// ends (so before any frame, which a crash could prevent) the damaged bytes are kept aside and the file holds
// what could be read: the file is never missing.
TEST_F(InventoryManagerTest, ADamagedFileIsKeptAsideAndReplacedByWhatItHeld) {
    struct Case {
        const char* name;
        Bytes bytes;
        std::vector<std::optional<std::string>> kept;
        const char* problem;
    };
    // In the last case one byte is missing. That cuts the third item, so only a and b can be
    // recovered.
    const Case cases[] = {
        {"empty", {}, {}, "the file is empty"},
        {"garbage", {'n', 'o', 't', ' ', 'a', ' ', 'p', 'a', 'c', 'k'}, {}, "the file does not hold an array of items"},
        {"truncated", Bytes(kThreeItems.begin(), kThreeItems.end() - 1), {"a", "b"},
         "the file breaks off after 2 of 3 items"},
    };
    const std::string aside = FilePath() + ".unreadable";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Log().Clear();
        // A copy left by the case before could otherwise pass for this one's.
        std::filesystem::remove(aside);
        WriteFile(c.bytes);
        Loaded();
        EXPECT_EQ(manager->Count(), static_cast<int32_t>(c.kept.size()));
        ASSERT_EQ(Log().Count(LogLevel::Error), 1u);
        EXPECT_EQ(Log().Entries(LogLevel::Error)[0].message,
                  "InventoryManager: " + FilePath() + " is unreadable (" + c.problem + "); copied it to " + aside +
                      ", kept " + std::to_string(c.kept.size()) + (c.kept.size() == 1 ? " item" : " items"));
        // The copy must hold the damaged bytes exactly as they were, so nothing is lost even where
        // the reader gave up.
        EXPECT_EQ(Files::ReadAllBytes(aside), c.bytes);
        auto bytes = FileBytes();
        ASSERT_TRUE(bytes);
        // The file in place must now read without a problem and hold just the recovered items. No
        // frame has been stepped since the load.
        EXPECT_EQ(InventoryFile::Read(*bytes).problem, "");
        EXPECT_EQ(FileIds(), c.kept);
        // The next start reads the repaired file without complaint.
        Object::DestroyImmediate(manager->gameObject());
        Log().Clear();
        Loaded();
        EXPECT_EQ(manager->Count(), static_cast<int32_t>(c.kept.size()));
        EXPECT_EQ(Log().Count(LogLevel::Error), 0u);
        // Destroying a manager flushes its pending changes, so this has to happen before the next
        // case writes its own file to the same path.
        Object::DestroyImmediate(manager->gameObject());
    }
}

// Without a copy aside the damaged file is not replaced: the items it gave up are only written by a change.
TEST_F(InventoryManagerTest, ADamagedFileThatCannotBeCopiedAsideStaysAsItIs) {
    const Bytes truncated(kThreeItems.begin(), kThreeItems.end() - 1);
    // A folder with something in it takes the place of the copy, so the copy can't be made.
    std::filesystem::create_directories(FilePath() + ".unreadable/inside");
    WriteFile(truncated);
    Loaded();
    Frames(1);
    EXPECT_EQ(manager->Count(), 2);
    // The frame that has passed would have written a pending change. The recovered items don't
    // count as one, so the damaged original, the only full record, is still there.
    EXPECT_EQ(FileBytes(), truncated);
    // The message has no "copied it to" part, because no copy exists.
    EXPECT_TRUE(Log().Contains(LogLevel::Error, "InventoryManager: " + FilePath() +
                                                    " is unreadable (the file breaks off after 2 of 3 items); "
                                                    "kept 2 items"));
}

TEST_F(InventoryManagerTest, AFolderInPlaceOfTheFileIsLeftAlone) {
    // The path exists but can't be read as a file, which is a different case from a first start
    // without one.
    std::filesystem::create_directories(FilePath() + "/inside");
    Loaded();
    // The manager still finishes loading and goes on with no items, after a single error.
    EXPECT_EQ(manager->Count(), 0);
    ASSERT_EQ(Log().Count(LogLevel::Error), 1u);
    EXPECT_EQ(Log().Entries(LogLevel::Error)[0].message,
              "InventoryManager: " + FilePath() + " is unreadable (the file cannot be read); kept 0 items");
    // The folder inside shows that nothing was deleted or replaced to make room for a new file.
    EXPECT_TRUE(std::filesystem::exists(FilePath() + "/inside"));
}

// The worker writes while the main thread keeps changing the items: every file on disk decodes whole, and
// the last one holds exactly the final items.
TEST_F(InventoryManagerTest, ChangesDuringSavesNeverTearTheFile) {
    Loaded();
    // Without a pause a save can start in every frame, so saves and changes overlap as often as
    // possible.
    manager->m_saveTimePeriod = 0.0f;
    std::vector<std::shared_ptr<Item>> held;
    for (int frame = 0; frame < 300; ++frame) {
        // The data grows from 0 to 299 bytes, so the files differ in length from frame to frame,
        // and a mix of two saves would be likely to fail to decode.
        auto item = std::make_shared<Item>("item" + std::to_string(frame), Bytes(static_cast<size_t>(frame), 0x42));
        manager->AddItem(item);
        held.push_back(item);
        if (frame % 3 == 2) {
            // Every third frame an item from the middle goes, so the list is reordered and not
            // only extended. Over 300 frames that makes 100 removals and leaves 200 items.
            manager->RemoveItem(held[static_cast<size_t>(frame) / 2]);
            held.erase(held.begin() + frame / 2);
        }
        Runner({.frameTime = 0.25f}).Step();  // no wait: the next change races the running save
        // In the first frames there may be no file yet, which is fine. Only a file that can be
        // read is checked.
        if (auto bytes = FileBytes()) {
            ASSERT_EQ(InventoryFile::Read(*bytes).problem, "") << "frame " << frame;
        }
    }
    // The running save may have begun before the last changes. It has to end first, and the two
    // frames after it then write whatever is still pending.
    manager->WaitUntilIdle();
    Frames(2);
    EXPECT_EQ(FileIds().size(), held.size());
    EXPECT_EQ(manager->Count(), static_cast<int32_t>(held.size()));
}

}  // namespace
