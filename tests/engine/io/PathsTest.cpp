/*
 * Checks where Engine::Paths puts persistent data, cache and content, given its setters,
 * environment variables and built-in defaults. The tests first put the environment in place with
 * ScopedEnv, then call a setter to choose or clear a path, and compare what the getter returns
 * with what exists on disk. Both the chosen paths and the environment belong to the whole process,
 * so the fixture resets the paths around a test and ScopedEnv puts back the variables it changed.
 * The later tests cover failures: a folder that can't be made, no user folder, and files left by
 * an interrupted write.
 */
#include "engine/io/Paths.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <set>

#include "engine/io/Files.h"
#include "engine/io/Log.h"
#include "engine/io/TempFolder.h"

namespace {

using Engine::Paths;
using EngineTests::TempFolder;
namespace fs = std::filesystem;

// Sets a variable for the length of a scope, or removes it when given nullopt, and restores the
// earlier state at the end. Locals of a test body are destroyed before TearDown, so the fixture's
// last Reset already sees the restored environment.
class ScopedEnv {
public:
    ScopedEnv(const char* name, std::optional<std::string> value) : name_(name) {
        // Copied into a string before the change below, because setenv or unsetenv may invalidate
        // the pointer that getenv returned.
        if (const char* old = std::getenv(name)) old_ = old;
        if (value)
            ::setenv(name, value->c_str(), 1);
        else
            ::unsetenv(name);
    }
    ~ScopedEnv() {
        if (old_)
            ::setenv(name_, old_->c_str(), 1);
        else
            ::unsetenv(name_);
    }

private:
    // Held as a bare pointer and used again in the destructor, so the name must outlive the
    // object; the string literals passed here do.
    const char* name_;
    // Empty when the variable did not exist, which is kept apart from a variable that exists with
    // no text.
    std::optional<std::string> old_;
};

// Every test starts from the defaults and leaves them so.
class PathsTest : public ::testing::Test {
protected:
    void SetUp() override { Reset(); }
    void TearDown() override { Reset(); }
    // Static state in Paths outlives the fixture, so without this a path into one test's deleted
    // folder could reach the next test in the same process.
    static void Reset() {
        Paths::SetPersistentDataPath("");
        Paths::SetTemporaryCachePath("");
        Paths::SetContentPath("");
    }
    TempFolder dir;
};

TEST_F(PathsTest, PersistentDataFromEnvironmentThenSetter) {
    const auto fromEnv = dir / "env" / "data";
    // The trailing slash must not show up in the returned path. Neither "env" nor "env/data"
    // exists yet, so missing parents have to be created too.
    ScopedEnv env("TAVRO_MOTO_DATA", fromEnv.string() + "/");
    Paths::SetPersistentDataPath("");
    EXPECT_EQ(Paths::PersistentDataPath(), fromEnv.string());
    EXPECT_TRUE(fs::is_directory(fromEnv));

    const auto fromFlag = dir / "flag";
    Paths::SetPersistentDataPath(fromFlag.string() + "//");
    EXPECT_EQ(Paths::PersistentDataPath(), fromFlag.string());
    EXPECT_TRUE(fs::is_directory(fromFlag));

    // Clearing the setter's choice falls back to the environment variable, not to the last path
    // that was set.
    Paths::SetPersistentDataPath("");
    EXPECT_EQ(Paths::PersistentDataPath(), fromEnv.string());
}

TEST_F(PathsTest, PersistentDataDefaultsToTheUsersDataFolder) {
    // Must be absent here, since this variable would take precedence over the XDG folder.
    ScopedEnv env("TAVRO_MOTO_DATA", std::nullopt);
    ScopedEnv xdg("XDG_DATA_HOME", dir.Path().string());
    Paths::SetPersistentDataPath("");
    const auto expected = dir / "Tavro" / "TavroMoto";
    EXPECT_EQ(Paths::PersistentDataPath(), expected.string());
    EXPECT_TRUE(fs::is_directory(expected));
}

TEST_F(PathsTest, TemporaryCacheUnderTheSystemTemporaryFolder) {
    // The fixture's folder was created before this change, so moving TMPDIR under it does not
    // affect where it lives.
    ScopedEnv tmp("TMPDIR", dir.Path().string());
    Paths::SetTemporaryCachePath("");
    EXPECT_EQ(Paths::TemporaryCachePath(), (dir / "tavro-moto-cache").string());
    EXPECT_TRUE(fs::is_directory(dir / "tavro-moto-cache"));

    Paths::SetTemporaryCachePath((dir / "mine").string());
    EXPECT_EQ(Paths::TemporaryCachePath(), (dir / "mine").string());
    EXPECT_TRUE(fs::is_directory(dir / "mine"));
}

TEST_F(PathsTest, ContentFromEnvironmentElseTheBuildsFolderAndNeverCreated) {
    {
        // The inner block ends this override before the next one for the same variable starts, so
        // the two restore cleanly in turn.
        ScopedEnv env("TAVRO_MOTO_CONTENT", std::nullopt);
        Paths::SetContentPath("");
        EXPECT_EQ(Paths::ContentPath(), TAVRO_CONTENT_DIR);
    }
    ScopedEnv env("TAVRO_MOTO_CONTENT", (dir / "shipped").string());
    Paths::SetContentPath("");
    EXPECT_EQ(Paths::ContentPath(), (dir / "shipped").string());
    Paths::SetContentPath((dir / "other").string());
    EXPECT_EQ(Paths::ContentPath(), (dir / "other").string());
    // Unlike the data and cache folders, a content path that does not exist is returned as it is
    // and left absent.
    EXPECT_FALSE(fs::exists(dir / "shipped"));
    EXPECT_FALSE(fs::exists(dir / "other"));
}

TEST_F(PathsTest, FolderThatCannotBeCreatedIsLoggedNotFatal) {
    // A regular file stands where a parent folder is needed, so creation fails whatever rights the
    // user running the tests has.
    std::ofstream(dir / "file") << "x";
    Engine::ScopedLogCapture log;
    Paths::SetPersistentDataPath((dir / "file" / "data").string());
    EXPECT_EQ(Paths::PersistentDataPath(), (dir / "file" / "data").string());
    EXPECT_TRUE(log->Contains(Engine::LogLevel::Error, (dir / "file" / "data").string()));
}

// XDG: an empty variable counts as unset.
TEST_F(PathsTest, AnEmptyXdgDataHomeCountsAsUnset) {
    ScopedEnv env("TAVRO_MOTO_DATA", std::nullopt);
    ScopedEnv xdg("XDG_DATA_HOME", "");
    ScopedEnv home("HOME", dir.Path().string());
    Paths::SetPersistentDataPath("");
    const auto expected = dir / ".local" / "share" / "Tavro" / "TavroMoto";
    EXPECT_EQ(Paths::PersistentDataPath(), expected.string());
    EXPECT_TRUE(fs::is_directory(expected));
    // An exact comparison: any group or other permission bit on the folder fails it.
    EXPECT_EQ(fs::status(expected).permissions(), fs::perms::owner_all);
}

// With no user folder at all the data goes to a fresh folder only this user can enter, never to a fixed name
// in the shared temporary folder that someone else could have made first.
TEST_F(PathsTest, WithoutAUserFolderTheDataGoesToAPrivateFolder) {
    ScopedEnv env("TAVRO_MOTO_DATA", std::nullopt);
    ScopedEnv xdg("XDG_DATA_HOME", "");
    ScopedEnv home("HOME", std::nullopt);
    ScopedEnv tmp("TMPDIR", dir.Path().string());
    // A decoy with the fixed name, open to everyone. The prefix checked below ends in a hyphen, so
    // "tavro-moto-data" itself does not match and picking the decoy fails the test.
    fs::create_directory(dir / "tavro-moto-data");
    fs::permissions(dir / "tavro-moto-data", fs::perms::all);
    Engine::ScopedLogCapture log;
    Paths::SetPersistentDataPath("");
    const fs::path path = Paths::PersistentDataPath();
    EXPECT_EQ(path.parent_path(), dir.Path());
    EXPECT_TRUE(path.filename().string().starts_with("tavro-moto-data-")) << path;
    EXPECT_TRUE(fs::is_directory(path));
    EXPECT_EQ(fs::status(path).permissions(), fs::perms::owner_all);
    EXPECT_TRUE(log->Contains(Engine::LogLevel::Error, path.string()));
    EXPECT_EQ(Paths::PersistentDataPath(), path.string());  // one folder for the run
}

// A crash during an atomic write leaves its temporary file; the next start removes it.
TEST_F(PathsTest, TheDataFolderIsRidOfCrashedWritesTemporaryFiles) {
    // Nothing has made this folder yet, so the failing write must create it before it can leave a
    // temporary file inside.
    const auto folder = dir / "data";
    {
        Engine::ScopedLogCapture log;
        Engine::ScopedWriteFault crash(3, /*leaveTemporary=*/true);
        EXPECT_FALSE(Engine::Files::WriteAllTextAtomic(folder / "prefs.json", "{\"int\":{}}"));
    }
    // Shares the .tmp ending but does not come from an atomic write, so the cleanup has to match
    // more than the extension.
    std::ofstream(folder / "notes.tmp") << "mine";
    // The leftover and notes.tmp. This guards the last check, which would prove nothing had the
    // fault left no file behind.
    ASSERT_EQ(dir.Names("data").size(), 2u);
    Paths::SetPersistentDataPath(folder.string());
    EXPECT_EQ(Paths::PersistentDataPath(), folder.string());
    EXPECT_EQ(dir.Names("data"), std::set<std::string>{"notes.tmp"});
}

}  // namespace
