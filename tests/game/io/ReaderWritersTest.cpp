/*
 * Checks two stores that share a read and write interface, one keeping bytes in files and the
 * other under preference keys. Each test writes through the object and reads back through it, or
 * looks at the disk or Engine::Prefs directly to see what was really stored. The async forms
 * return futures, yet bad paths and missing keys in reads are reported by the call itself.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/io/Files.h"
#include "engine/io/Prefs.h"
#include "game/io/FileReaderWriter.h"
#include "game/io/IoErrors.h"
#include "game/io/PreferencesReaderWriter.h"
#include "support/EngineFixture.h"

using namespace Game::Scripts::IO;

namespace {

using Bytes = std::vector<uint8_t>;

class FileReaderWriterTest : public TestSupport::EngineTest {};

TEST_F(FileReaderWriterTest, EmptyPathIsAnArgumentError) {
    FileReaderWriter files;
    try {
        files.Read("");
        FAIL() << "no error";
    } catch (const ArgumentError& e) {
        EXPECT_EQ(e.parameter(), "absolutePath");
        EXPECT_STREQ(e.what(), "should not be null or empty!");
    }
    EXPECT_THROW(files.Write("", Bytes{1}), ArgumentError);
    // No get() here: the error must come from the call, before a future is handed out.
    EXPECT_THROW(files.ReadAsync(""), ArgumentError);
}

TEST_F(FileReaderWriterTest, MissingFileAndFolderPathAreRefused) {
    FileReaderWriter files;
    EXPECT_THROW(files.Read(dataDir + "/missing.bin"), FileNotFoundError);
    EXPECT_THROW(files.ReadAsync(dataDir + "/missing.bin"), FileNotFoundError);
    // The trailing slash leaves no file name to write to.
    EXPECT_THROW(files.Write(dataDir + "/folder/", Bytes{1}), InvalidDataError);
}

TEST_F(FileReaderWriterTest, WriteCreatesFoldersAndLeavesExactlyTheBytes) {
    FileReaderWriter files;
    const std::string path = dataDir + "/a/b/c/file.bin";
    EXPECT_TRUE(files.Write(path, Bytes(10, 7)));
    // The second write is shorter on purpose. Overwriting in place would leave 1, 2, 3 and seven
    // old 7s, a size of 10 instead of 3.
    EXPECT_TRUE(files.Write(path, Bytes{1, 2, 3}));
    EXPECT_EQ(std::filesystem::file_size(path), 3u);
    EXPECT_EQ(files.Read(path), (Bytes{1, 2, 3}));
}

TEST_F(FileReaderWriterTest, AsyncFormsRoundTrip) {
    FileReaderWriter files;
    const std::string path = dataDir + "/x/async.bin";
    EXPECT_TRUE(files.WriteAsync(path, Bytes{4, 5}).get());
    EXPECT_EQ(files.ReadAsync(path).get(), (Bytes{4, 5}));
}

class PreferencesReaderWriterTest : public TestSupport::EngineTest {};

TEST_F(PreferencesReaderWriterTest, AsciiRoundTrips) {
    PreferencesReaderWriter prefs;
    // Covers both ends of the accepted range, 0 and 127. The zero sits before the last byte, so a
    // value cut at a terminator would come back short.
    const Bytes ascii{'{', '"', 'a', '"', ':', '1', '}', 0, 127};
    EXPECT_TRUE(prefs.Write("k", ascii));
    EXPECT_EQ(prefs.Read("k"), ascii);
    EXPECT_EQ(prefs.ReadAsync("k").get(), ascii);
    EXPECT_TRUE(prefs.IsAbsolutePathRequired());
    EXPECT_FALSE(PreferencesReaderWriter(true).IsAbsolutePathRequired());
}

TEST_F(PreferencesReaderWriterTest, HighBytesAreRefusedAndNothingIsStored) {
    PreferencesReaderWriter prefs;
    // Tries the bad byte alone, last and in the middle. Valid bytes ahead of it must not be stored
    // either, so the key has to be absent both before the write and after it.
    for (const Bytes& bytes : {Bytes{0x80}, Bytes{'a', 'b', 0x80}, Bytes{'a', 0xFF, 'b'}}) {
        EXPECT_THROW(prefs.Write("k", bytes), FormatError);
        EXPECT_FALSE(Engine::Prefs::HasKey("k"));
    }
    EXPECT_THROW(prefs.WriteAsync("k", Bytes{0x80}).get(), FormatError);
    EXPECT_FALSE(Engine::Prefs::HasKey("k"));
}

TEST_F(PreferencesReaderWriterTest, MissingKeyIsAnError) {
    PreferencesReaderWriter prefs;
    EXPECT_THROW(prefs.Read("absent"), KeyNotFoundError);
    EXPECT_THROW(prefs.ReadAsync("absent"), KeyNotFoundError);
}

}  // namespace
