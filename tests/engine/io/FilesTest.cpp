/*
 * Exercises whole-file reads, atomic writes, moving a file aside, clearing leftover temporaries
 * and telling a missing path from an existing one, all on real files in a temporary folder. Tests
 * put files in place with a plain stream, call Files, then compare both the content and the exact
 * set of names in the folder, since a stray temporary would show up there. Write failures are
 * provoked with a ScopedWriteFault, which acts only while it is in scope. The captured log shows
 * which failures were reported.
 */
#include "engine/io/Files.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <fstream>
#include <set>
#include <thread>

#include "engine/io/Log.h"
#include "engine/io/TempFolder.h"

namespace {

using Engine::Files;
using Engine::ScopedWriteFault;
using EngineTests::TempFolder;

// Bypasses Files on purpose, so a test's starting state doesn't depend on the code being tested.
// Binary mode keeps bytes as given, the stream is closed at the end of the statement, and the
// parent folder must already exist.
void Put(const std::filesystem::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

// GoogleTest builds a new fixture object for each test, so folder and captured log start afresh
// every time and error counts cover one test only.
class FilesTest : public ::testing::Test {
protected:
    TempFolder dir;
    Engine::ScopedLogCapture log;
};

TEST_F(FilesTest, ReadsWholeFilesAndRefusesWhatIsNotOne) {
    // The explicit length 5 keeps the zero byte in the middle; without it the string would end
    // after the first letter.
    const std::string binary("a\0b\xff\n", 5);
    Put(dir / "bin", binary);
    Put(dir / "empty", "");

    EXPECT_EQ(Files::ReadAllText(dir / "bin"), binary);
    EXPECT_EQ(Files::ReadAllBytes(dir / "bin"), (std::vector<uint8_t>{'a', 0, 'b', 0xff, '\n'}));
    // An empty file is a successful read of nothing and must stay distinct from nullopt, which
    // stands for a missing file or, below, a folder.
    EXPECT_EQ(Files::ReadAllText(dir / "empty"), std::string());
    EXPECT_EQ(Files::ReadAllText(dir / "missing"), std::nullopt);
    EXPECT_EQ(Files::ReadAllBytes(dir / "missing"), std::nullopt);
    EXPECT_EQ(Files::ReadAllText(dir.Path()), std::nullopt);
}

TEST_F(FilesTest, WriteReplacesContentAndCreatesFolders) {
    const auto target = dir / "a" / "b" / "save.json";
    // Ten thousand characters go first so that the short text after them would show a leftover
    // tail if the old content were not fully replaced. The folders a and b don't exist yet and
    // have to be made by the write.
    ASSERT_TRUE(Files::WriteAllTextAtomic(target, std::string(10000, 'x')));
    ASSERT_TRUE(Files::WriteAllTextAtomic(target, "short"));
    EXPECT_EQ(Files::ReadAllText(target), "short");

    const std::vector<uint8_t> bytes{0, 1, 2, 0x80, 0xff};
    ASSERT_TRUE(Files::WriteAllBytesAtomic(dir / "inv.bin", bytes));
    EXPECT_EQ(Files::ReadAllBytes(dir / "inv.bin"), bytes);
    ASSERT_TRUE(Files::WriteAllBytesAtomic(dir / "inv.bin", {}));
    EXPECT_EQ(Files::ReadAllBytes(dir / "inv.bin"), std::vector<uint8_t>{});

    EXPECT_EQ(dir.Names("a/b"), std::set<std::string>{"save.json"});
    EXPECT_EQ(log->Count(Engine::LogLevel::Error), 0u);
}

TEST_F(FilesTest, FailedWriteLeavesOldFileAndNoTemporary) {
    const auto target = dir / "save.json";
    const std::string next = "new content that is longer than the old one";
    // The fault strikes after that many bytes: at once, partway, and after all 43 bytes of the
    // text. In the last round the content is complete and the write must still report failure and
    // leave the target alone; the 50-byte write breaks off at 43.
    for (size_t after : {size_t{0}, size_t{5}, next.size()}) {
        Put(target, "old");
        {
            ScopedWriteFault fault(after);
            EXPECT_FALSE(Files::WriteAllTextAtomic(target, next)) << after;
            EXPECT_FALSE(Files::WriteAllBytesAtomic(target, std::vector<uint8_t>(50, 1))) << after;
        }
        EXPECT_EQ(Files::ReadAllText(target), "old") << after;
        EXPECT_EQ(dir.Names(), std::set<std::string>{"save.json"}) << after;
    }
    EXPECT_TRUE(log->Contains(Engine::LogLevel::Error, target.string()));

    {
        // Here there is no old file to keep, so a failed first write must leave nothing at the
        // target, not a three-byte piece.
        ScopedWriteFault fault(3);
        EXPECT_FALSE(Files::WriteAllTextAtomic(dir / "fresh.json", next));
    }
    EXPECT_FALSE(std::filesystem::exists(dir / "fresh.json"));
}

TEST_F(FilesTest, CrashMidWriteLeavesOldFileAndALaterWriteSucceeds) {
    const auto target = dir / "save.json";
    Put(target, "old");
    {
        // Keeping the temporary imitates a process that died while writing: the target is
        // untouched and a partial file lies beside it.
        ScopedWriteFault crash(4, /*leaveTemporary=*/true);
        EXPECT_FALSE(Files::WriteAllTextAtomic(target, "brand new"));
    }
    EXPECT_EQ(Files::ReadAllText(target), "old");
    auto names = dir.Names();
    ASSERT_EQ(names.size(), 2u);
    // Taking out the known name leaves the temporary's as the only one, so the test needn't know
    // how it is built. It holds the first 4 bytes of the new text.
    names.erase("save.json");
    EXPECT_EQ(Files::ReadAllText(dir / *names.begin()), "bran");

    EXPECT_TRUE(Files::WriteAllTextAtomic(target, "brand new"));
    EXPECT_EQ(Files::ReadAllText(target), "brand new");
}

TEST_F(FilesTest, RealFailuresAreReportedAndHarmless) {
    Put(dir / "file", "x");
    EXPECT_FALSE(Files::WriteAllTextAtomic(dir / "file" / "child.json", "y"));  // parent is a file
    EXPECT_EQ(Files::ReadAllText(dir / "file"), "x");

    std::filesystem::create_directory(dir / "folder");
    Put(dir / "folder" / "keep", "k");
    EXPECT_FALSE(Files::WriteAllTextAtomic(dir / "folder", "y"));  // target is a folder
    EXPECT_EQ(Files::ReadAllText(dir / "folder" / "keep"), "k");
    EXPECT_EQ(dir.Names(), (std::set<std::string>{"file", "folder"}));

    EXPECT_FALSE(Files::WriteAllTextAtomic("", "y"));
    // Appending an empty path adds a trailing separator, which leaves a path without a file name.
    EXPECT_FALSE(Files::WriteAllTextAtomic(dir.Path() / "", "y"));
    // One error line for each of the four refused writes above: parent is a file, target is a
    // folder, empty path, no file name.
    EXPECT_EQ(log->Count(Engine::LogLevel::Error), 4u);
}

TEST_F(FilesTest, ConcurrentWritersOfOneTargetNeverTearIt) {
    const auto target = dir / "shared.bin";
    std::vector<std::thread> writers;
    // Four writers, a to d, each write 20000 copies of their own letter ten times. The letter is
    // captured by copy because the loop variable changes while the threads run.
    for (char c = 'a'; c < 'e'; ++c)
        writers.emplace_back([&, c] {
            for (int i = 0; i < 10; ++i) EXPECT_TRUE(Files::WriteAllTextAtomic(target, std::string(20000, c)));
        });
    for (auto& t : writers) t.join();
    auto text = Files::ReadAllText(target);
    ASSERT_TRUE(text);
    ASSERT_EQ(text->size(), 20000u);
    // Whichever writer came last, the file must consist of one letter; a second letter would mean
    // that two writes were mixed.
    EXPECT_EQ(text->find_first_not_of(text->front()), std::string::npos);
    EXPECT_EQ(dir.Names(), std::set<std::string>{"shared.bin"});
}

TEST_F(FilesTest, MoveAsideReplacesAnOlderOne) {
    Put(dir / "prefs.json", "bad 1");
    EXPECT_TRUE(Files::MoveAside(dir / "prefs.json", ".unreadable"));
    Put(dir / "prefs.json", "bad 2");
    // The second move has to overwrite the file left by the first, so only the latest bad content
    // is kept.
    EXPECT_TRUE(Files::MoveAside(dir / "prefs.json", ".unreadable"));
    EXPECT_EQ(dir.Names(), std::set<std::string>{"prefs.json.unreadable"});
    EXPECT_EQ(Files::ReadAllText(dir / "prefs.json.unreadable"), "bad 2");

    // Nothing is left under this name after the move, and a missing source is a failure. So is an
    // empty suffix, which would name the file itself; x must survive that call unchanged.
    EXPECT_FALSE(Files::MoveAside(dir / "prefs.json", ".unreadable"));
    Put(dir / "x", "x");
    EXPECT_FALSE(Files::MoveAside(dir / "x", ""));
    EXPECT_EQ(Files::ReadAllText(dir / "x"), "x");
}

// Only the atomic writer's own temporary names are touched, and only those of writers that no longer run.
TEST_F(FilesTest, LeftoverTemporariesOfGoneWritersAreRemoved) {
    const std::string gone = "prefs.json.999999999-0.tavro-tmp";  // beyond any process id
    // Temporaries are named target, dot, process id, dash, number, then the ending. Those with
    // this process's own id are expected to go too, even though it is running; the parent's must
    // stay, since the parent is alive.
    const std::string mine = "Inventory.pack." + std::to_string(::getpid()) + "-3.tavro-tmp";
    const std::string running = "prefs.json." + std::to_string(::getppid()) + "-1.tavro-tmp";
    // Near misses that must survive: a wrong ending, no process id, a letter inside the id, no
    // target name before the dot, or an empty id.
    const std::set<std::string> kept = {running,         "prefs.json",         "prefs.json.tmp",
                                        "a.123-0.tmp",   "notes.tavro-tmp",    "x.12a-0.tavro-tmp",
                                        ".1-2.tavro-tmp", "x.-2.tavro-tmp",    "sub"};
    for (const auto& name : kept)
        if (name != "sub") Put(dir / name, "x");
    Put(dir / gone, "partial");
    Put(dir / mine, "partial");
    std::filesystem::create_directory(dir / "sub");
    Put(dir / "sub" / gone, "partial");

    // The two are the gone writer's and this process's own. The same name inside sub stays,
    // because the search does not go down into folders.
    EXPECT_EQ(Files::RemoveLeftoverTemporaries(dir.Path()), 2);
    EXPECT_EQ(dir.Names(), kept);
    EXPECT_EQ(dir.Names("sub"), std::set<std::string>{gone});
    EXPECT_EQ(Files::RemoveLeftoverTemporaries(dir / "missing"), 0);
    EXPECT_EQ(log->Count(Engine::LogLevel::Error), 0u);
}

TEST_F(FilesTest, MissingIsOnlyNothingAtThePath) {
    Put(dir / "file", "x");
    std::filesystem::create_directory(dir / "folder");
    // The link exists though what it points to does not, so the path counts as taken. A check that
    // follows links, as std::filesystem::exists does, would call it missing.
    std::filesystem::create_symlink(dir / "nowhere", dir / "dangling");
    EXPECT_TRUE(Files::IsMissing(dir / "none"));
    EXPECT_TRUE(Files::IsMissing(dir / "none" / "deeper"));
    EXPECT_FALSE(Files::IsMissing(dir / "file"));
    EXPECT_FALSE(Files::IsMissing(dir / "folder"));
    EXPECT_FALSE(Files::IsMissing(dir / "dangling"));
}

}  // namespace
