/*
 * Checks the Prefs store: typed values by key, the exact JSON it saves, and how it loads files
 * that are damaged or partly wrong. Setters change the store in memory, Save writes it to
 * prefs.json in the persistent data folder, and Load replaces the memory with what the file holds.
 * PutFile and FileText reach the same file without going through Prefs, so tests can plant input
 * and inspect output. The store is static, which is why the fixture points Paths at a temporary
 * folder and empties the store before and after a test.
 */
#include "engine/io/Prefs.h"

#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <cmath>
#include <fstream>

#include "engine/io/Files.h"
#include "engine/io/Log.h"
#include "engine/io/Paths.h"
#include "engine/io/TempFolder.h"

namespace {

using Engine::Files;
using Engine::LogLevel;
using Engine::Prefs;
using EngineTests::TempFolder;

// Gives a test an empty store, a folder of its own for prefs.json and a captured log. The folder
// is a member, so it is still there while TearDown runs and is removed after it.
class PrefsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Set before Prefs is touched, so that nothing here can work on the real user's data
        // folder.
        Engine::Paths::SetPersistentDataPath(dir.Path().string());
        Prefs::DeleteAll();
    }
    void TearDown() override {
        Prefs::DeleteAll();
        Engine::Paths::SetPersistentDataPath("");
    }
    // Binary mode keeps the bytes exactly as given. The stream is a temporary that closes at the
    // end of the statement, so the text is on disk before a following Load.
    void PutFile(const std::string& text) { std::ofstream(dir / "prefs.json", std::ios::binary) << text; }
    std::string FileText() { return Files::ReadAllText(dir / "prefs.json").value_or("<missing>"); }

    TempFolder dir;
    Engine::ScopedLogCapture log;
};

// A key holds one value of one type. Reading it as another type gives the caller's default without
// converting: with int 5 stored, GetFloat("k", 1.5f) is 1.5.
TEST_F(PrefsTest, EachKeyKeepsItsType) {
    EXPECT_EQ(Prefs::GetInt("none"), 0);
    EXPECT_EQ(Prefs::GetFloat("none"), 0.0f);
    EXPECT_EQ(Prefs::GetString("none"), "");
    EXPECT_EQ(Prefs::GetInt("none", -4), -4);
    EXPECT_FALSE(Prefs::HasKey("none"));

    Prefs::SetInt("k", 5);
    EXPECT_TRUE(Prefs::HasKey("k"));
    EXPECT_EQ(Prefs::GetInt("k", 1), 5);
    EXPECT_EQ(Prefs::GetFloat("k", 1.5f), 1.5f);
    EXPECT_EQ(Prefs::GetString("k", "d"), "d");

    Prefs::SetFloat("k", 2.5f);  // another type replaces the key
    EXPECT_EQ(Prefs::GetInt("k", 7), 7);
    EXPECT_EQ(Prefs::GetFloat("k"), 2.5f);

    Prefs::SetString("k", "text");
    EXPECT_EQ(Prefs::GetFloat("k", 9.0f), 9.0f);
    EXPECT_EQ(Prefs::GetString("k"), "text");

    Prefs::SetInt("other", 1);
    Prefs::DeleteKey("k");
    // Deleting a key that was never set is harmless and leaves the others alone.
    Prefs::DeleteKey("never");
    EXPECT_FALSE(Prefs::HasKey("k"));
    EXPECT_TRUE(Prefs::HasKey("other"));
    Prefs::DeleteAll();
    EXPECT_FALSE(Prefs::HasKey("other"));
}

// Compares whole file texts, so a change in section order, key order, number format or escaping
// fails here, even if Load could still read the result.
TEST_F(PrefsTest, FileTextIsPinned) {
    EXPECT_EQ(Prefs::FilePath(), (dir / "prefs.json").string());
    ASSERT_TRUE(Prefs::Save());
    // The three sections are written even when they are empty.
    EXPECT_EQ(FileText(), R"({"int":{},"float":{},"string":{}})");

    Prefs::SetString("PlayerProgress", R"({"Version":0,"Name":"a\b"})");
    Prefs::SetInt("a", -1);
    Prefs::SetFloat("whole", 1.0f);
    Prefs::SetInt("Currency/Coins", 150);
    Prefs::SetFloat("TavroMainVolume", 0.1f);
    Prefs::SetFloat("neg", -0.0f);
    Prefs::SetString("\xc3\xa9", "\xc3\xbc\n");
    // Saves are counted across the process and one has already happened above, so only the
    // difference is checked.
    const auto before = Prefs::SaveCount();
    ASSERT_TRUE(Prefs::Save());
    EXPECT_EQ(Prefs::SaveCount(), before + 1);
    // Keys are in byte order within a section, so "Currency/Coins" comes before "a" because
    // capitals sort first. Floats take a short form (0.1, and 1 for 1.0f) and negative zero keeps
    // its sign. Quotes, backslashes and newlines are escaped, while UTF-8 letters are written as
    // they are.
    EXPECT_EQ(FileText(),
              R"({"int":{"Currency/Coins":150,"a":-1},"float":{"TavroMainVolume":0.1,"neg":-0,"whole":1},)"
              R"("string":{"PlayerProgress":"{\"Version\":0,\"Name\":\"a\\b\"}","é":"ü\n"}})");
}

TEST_F(PrefsTest, SaveAndLoadRoundTrip) {
    Prefs::SetInt("min", INT32_MIN);
    Prefs::SetInt("max", INT32_MAX);
    // Includes negative zero, the largest magnitudes, the smallest subnormal and a fraction with
    // no exact decimal form, where careless printing or parsing would lose bits.
    const float floats[] = {0.1f,         -0.0f,       FLT_MAX, -FLT_MAX,
                            FLT_TRUE_MIN, 1.0f / 3.0f, std::bit_cast<float>(0x15ae43fdu)};
    for (size_t i = 0; i < std::size(floats); ++i) Prefs::SetFloat("f" + std::to_string(i), floats[i]);
    const char raw[] = "quote\" nul\0 \xe2\x82\xac";
    // The explicit length keeps the nul inside the text and drops only the final terminator,
    // giving 15 bytes. Built from the pointer alone, the string would end after 10.
    const std::string odd(raw, sizeof raw - 1);
    Prefs::SetString(odd, odd);
    ASSERT_TRUE(Prefs::Save());

    // Empties the memory, so the values checked below can only have come from the file.
    Prefs::DeleteAll();
    Prefs::SetInt("unsaved", 1);
    Prefs::Load();
    EXPECT_FALSE(Prefs::HasKey("unsaved"));  // Load replaces the store
    EXPECT_EQ(Prefs::GetInt("min"), INT32_MIN);
    EXPECT_EQ(Prefs::GetInt("max"), INT32_MAX);
    for (size_t i = 0; i < std::size(floats); ++i) {
        // The default 5 is not among the saved values, so a lost key can't pass for a loaded one.
        float back = Prefs::GetFloat("f" + std::to_string(i), 5.0f);
        // Compares bits because -0.0f == 0.0f would hide a lost sign.
        EXPECT_EQ(std::bit_cast<uint32_t>(back), std::bit_cast<uint32_t>(floats[i])) << i;
    }
    EXPECT_EQ(Prefs::GetString(odd), odd);
    EXPECT_EQ(log->Count(LogLevel::Error), 0u);
}

// A missing file is the normal first start: Load empties the store, logs nothing at any level and
// creates no file.
TEST_F(PrefsTest, MissingFileStartsEmptyQuietly) {
    Prefs::SetInt("stale", 1);
    Prefs::Load();
    EXPECT_FALSE(Prefs::HasKey("stale"));
    EXPECT_EQ(log->Entries().size(), 0u);
    EXPECT_EQ(dir.Names(), std::set<std::string>{});
}

TEST_F(PrefsTest, UnreadableFileIsMovedAsideAndTheStoreStartsEmpty) {
    Prefs::SetInt("a", 1);
    Prefs::SetString("s", "some longer text");
    ASSERT_TRUE(Prefs::Save());
    const std::string valid = FileText();
    // Texts that are not one complete JSON object: blank, cut short, binary, valid JSON of another
    // kind, or with more text after the object has closed. Explicit lengths are used where the
    // text contains a nul.
    const std::string unreadable[] = {
        "",
        "   \n",
        valid.substr(0, valid.size() / 2),  // truncated
        valid.substr(0, valid.size() - 1),
        std::string("\x00\xff\xfe garbage", 11),
        "[]",
        "5",
        "\"text\"",
        "null",
        std::string("{}\0{\"int\":{\"a\":1}}", 17),
    };
    for (const auto& text : unreadable) {
        log->Clear();
        PutFile(text);
        // Shows that a failed Load still empties the store and does not keep the old values.
        Prefs::SetInt("before", 1);
        Prefs::Load();
        EXPECT_FALSE(Prefs::HasKey("before")) << text;
        EXPECT_FALSE(Prefs::HasKey("a")) << text;
        // The file is moved, not copied, so prefs.json is gone. From the second round on, the move
        // must also replace the file set aside by the round before.
        EXPECT_EQ(dir.Names(), std::set<std::string>{"prefs.json.unreadable"}) << text;
        EXPECT_EQ(Files::ReadAllText(dir / "prefs.json.unreadable"), text);
        auto errors = log->Entries(LogLevel::Error);
        ASSERT_EQ(errors.size(), 1u) << text;
        EXPECT_NE(errors[0].message.find(Prefs::FilePath()), std::string::npos) << errors[0].message;
        EXPECT_NE(errors[0].message.find("unreadable"), std::string::npos) << errors[0].message;
    }

    // After a failed load the store still works, and the next save creates a new prefs.json.
    Prefs::SetInt("fresh", 3);
    ASSERT_TRUE(Prefs::Save());
    Prefs::Load();
    EXPECT_EQ(Prefs::GetInt("fresh"), 3);
}

// The next save drops what could not be loaded, so the file as it was is kept aside and the keys are named.
TEST_F(PrefsTest, WrongTypedMembersAreSkippedReportedAndKeptAside) {
    // The limits matter here: "d" is one above INT32_MAX and "j" is beyond the largest float,
    // about 3.4e38, so both are skipped. "e" is 2.0, which has no fraction and loads as int 2,
    // while "c" at 1.5 does not. A whole number such as "h" is accepted as a float.
    const std::string text =
        R"({"extra":[1],"int":{"a":1,"b":"x","c":1.5,"d":2147483648,"e":2.0,"f":true},)"
        R"("float":{"g":"1","h":1,"i":null,"j":1e39,"k":-2.5},"string":{"s":1,"t":"ok","u":null}})";
    PutFile(text);
    Prefs::Load();
    EXPECT_EQ(Prefs::GetInt("a"), 1);
    EXPECT_EQ(Prefs::GetInt("e"), 2);
    EXPECT_EQ(Prefs::GetFloat("h"), 1.0f);
    EXPECT_EQ(Prefs::GetFloat("k"), -2.5f);
    EXPECT_EQ(Prefs::GetString("t"), "ok");
    for (const char* skipped : {"b", "c", "d", "f", "g", "i", "j", "s", "u", "extra"})
        EXPECT_FALSE(Prefs::HasKey(skipped)) << skipped;
    auto errors = log->Entries(LogLevel::Error);
    // One error covers the whole file and lists the skipped keys in file order, rather than one
    // line for each key.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].message.find(Prefs::FilePath()), std::string::npos) << errors[0].message;
    EXPECT_NE(errors[0].message.find(R"("b", "c", "d", "f", "g", "i", "j", "s", "u")"), std::string::npos)
        << errors[0].message;
    // Part of the file was usable, so it stays in place and a copy is kept aside, unlike an
    // unreadable file, which is moved.
    EXPECT_EQ(dir.Names(), (std::set<std::string>{"prefs.json", "prefs.json.unreadable"}));
    EXPECT_EQ(FileText(), text);
    EXPECT_EQ(Files::ReadAllText(dir / "prefs.json.unreadable"), text);

    // This save writes only the entries that loaded, so the next Load has nothing to report and
    // leaves the earlier copy untouched.
    ASSERT_TRUE(Prefs::Save());
    log->Clear();
    Prefs::Load();
    EXPECT_EQ(Prefs::GetInt("a"), 1);
    EXPECT_EQ(log->Count(LogLevel::Error), 0u);
    EXPECT_EQ(Files::ReadAllText(dir / "prefs.json.unreadable"), text);
}

TEST_F(PrefsTest, InterruptedSaveLeavesTheOldStore) {
    Prefs::SetInt("coins", 100);
    Prefs::SetString("PlayerProgress", "old document");
    ASSERT_TRUE(Prefs::Save());
    const std::string old = FileText();

    Prefs::SetInt("coins", 999);
    Prefs::SetString("PlayerProgress", "new document that is longer than the old one");
    const auto count = Prefs::SaveCount();
    // The first failure cleans up after itself; the second acts as a crash and leaves its
    // temporary file. That gives the two names expected below.
    for (bool crash : {false, true}) {
        Engine::ScopedWriteFault fault(old.size() / 2, crash);
        EXPECT_FALSE(Prefs::Save()) << crash;
    }
    // Failed saves are not counted.
    EXPECT_EQ(Prefs::SaveCount(), count);
    EXPECT_EQ(FileText(), old);
    EXPECT_EQ(dir.Names().size(), 2u);  // prefs.json and the crashed save's partial temporary file

    log->Clear();
    Prefs::Load();  // the leftover temporary file is ignored
    EXPECT_EQ(Prefs::GetInt("coins"), 100);
    EXPECT_EQ(Prefs::GetString("PlayerProgress"), "old document");
    EXPECT_EQ(log->Count(LogLevel::Error), 0u);

    Prefs::SetInt("coins", 5);
    ASSERT_TRUE(Prefs::Save());
    Prefs::Load();
    EXPECT_EQ(Prefs::GetInt("coins"), 5);
}

TEST_F(PrefsTest, LeftoverTemporaryFilesAreIgnored) {
    Prefs::SetInt("k", 1);
    ASSERT_TRUE(Prefs::Save());
    // Holds a different value for "k", so reading this file by mistake would give 2 instead of 1.
    std::ofstream(dir / "prefs.json.tmp") << "{\"int\":{\"k\":2";
    std::ofstream(dir / "prefs.json.123-0.tmp") << "garbage";
    Prefs::Load();
    EXPECT_EQ(Prefs::GetInt("k"), 1);
    EXPECT_EQ(log->Count(LogLevel::Error), 0u);
    EXPECT_TRUE(Prefs::Save());
}

// One section that is not an object costs that section only; the file as it was is kept aside, as for
// entries of the wrong type.
TEST_F(PrefsTest, ASectionThatIsNotAnObjectDropsOnlyThatSection) {
    // The first text has a broken "int" section and the second a broken "string" section, so the
    // intact sections differ between rounds.
    const std::string cases[] = {
        R"({"int":[1,2],"float":{"f":1.5},"string":{"s":"x"}})",
        R"({"int":{"i":3},"float":{"f":1.5},"string":"x"})",
    };
    for (const auto& text : cases) {
        SCOPED_TRACE(text);
        log->Clear();
        // Removes the last round's copy, so the check below proves that this round made its own.
        // Nothing is there in the first round, which remove accepts.
        std::filesystem::remove(dir / "prefs.json.unreadable");
        PutFile(text);
        Prefs::Load();
        EXPECT_EQ(Prefs::GetFloat("f"), 1.5f);
        // The expected result is derived from the input: the first text contains "s":"x" and must
        // yield the key, the second does not. The next line does the same for "i".
        EXPECT_EQ(Prefs::HasKey("s"), text.find(R"("s":"x")") != std::string::npos);
        EXPECT_EQ(Prefs::HasKey("i"), text.find(R"("i":3)") != std::string::npos);
        auto errors = log->Entries(LogLevel::Error);
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].message.find(Prefs::FilePath()), std::string::npos) << errors[0].message;
        EXPECT_NE(errors[0].message.find("(not an object)"), std::string::npos) << errors[0].message;
        EXPECT_EQ(FileText(), text);
        EXPECT_EQ(Files::ReadAllText(dir / "prefs.json.unreadable"), text);
    }
}

// Valid JSON is never taken for damage; a number beyond a double costs its own entry only.
TEST_F(PrefsTest, ExponentsAndHugeNumbersKeepTheStore) {
    // 2E+1 is a whole number, 20, so it fits an int. 1.5e+9999 and -1e400 exceed the largest
    // double, about 1.8e308, and lose only their own entries.
    const std::string text =
        R"({"int":{"a":1e-0,"b":2E+1,"big":1.5e+9999},"float":{"f":1e-0,"z":-0,"huge":-1e400},)"
        R"("string":{"PlayerProgress":"{\"Version\":1e-0}"}})";
    PutFile(text);
    Prefs::Load();
    EXPECT_EQ(Prefs::GetInt("a"), 1);
    EXPECT_EQ(Prefs::GetInt("b"), 20);
    EXPECT_EQ(Prefs::GetFloat("f"), 1.0f);
    // Needs signbit because -0.0f equals 0.0f. The default 1.0f is positive, so a missing key
    // fails as well.
    EXPECT_TRUE(std::signbit(Prefs::GetFloat("z", 1.0f)));
    // JSON inside a string value is plain text to the store, so 1e-0 comes back unchanged.
    EXPECT_EQ(Prefs::GetString("PlayerProgress"), R"({"Version":1e-0})");
    EXPECT_FALSE(Prefs::HasKey("big"));
    EXPECT_FALSE(Prefs::HasKey("huge"));
    auto errors = log->Entries(LogLevel::Error);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].message.find(R"("big", "huge")"), std::string::npos) << errors[0].message;
    EXPECT_EQ(FileText(), text);
}

// The bad input is quoted cut short: the error line stays short, whatever the file holds.
TEST_F(PrefsTest, ErrorLinesQuoteOnlyTheStartOfTheBadInput) {
    const std::string huge(10'000'000, 'k');
    const std::string longKey(1'000'000, 'k');
    // Takes both ways to an error: an unterminated string that makes the file unreadable, and a
    // valid file whose million-character key has a value of the wrong type.
    for (const std::string& text : {R"({"string":{"s":")" + huge, R"({"int":{")" + longKey + R"(":"x","a":"b"}})"}) {
        log->Clear();
        PutFile(text);
        Prefs::Load();
        auto errors = log->Entries(LogLevel::Error);
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_LT(errors[0].message.size(), 600u) << errors[0].message.substr(0, 600);
        // The dots right after the repeated letter show that the quote was cut, not left out.
        EXPECT_NE(errors[0].message.find("kkkk..."), std::string::npos) << errors[0].message.substr(0, 600);
    }
}

}  // namespace
