/*
 * Pins the bytes of the inventory file, a MessagePack array of [id, data] pairs, and what the
 * reader does with damaged ones. Write turns items into bytes. Read returns the items it could
 * recover together with a problem text, which is empty when all went well. Many tests feed one
 * into the other, so reading and writing must agree byte for byte.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/inventory/InventoryFile.h"

using Game::Scripts::Inventory::InventoryFile;
using Game::Scripts::Inventory::Item;

namespace {

using Bytes = std::vector<uint8_t>;
using Id = std::optional<std::string>;

// The ids stay optional, so a missing id and an empty one still compare as different.
std::vector<Id> Ids(const std::vector<std::shared_ptr<Item>>& items) {
    std::vector<Id> ids;
    for (const auto& item : items) ids.push_back(item->id);
    return ids;
}

TEST(InventoryFileTest, EmptyInventoryIsTheSingleByte0x90) {
    // An empty inventory still has a header, which sets it apart from an empty file. The latter is
    // reported as a problem.
    EXPECT_EQ(InventoryFile::Write({}), Bytes{0x90});
    auto read = InventoryFile::Read(Bytes{0x90});
    EXPECT_TRUE(read.items.empty());
    EXPECT_EQ(read.problem, "");
}

TEST(InventoryFileTest, ThreeItemsRoundTripByteForByte) {
    const Bytes expected = {
        0x93,                                                  // array of 3
        0x92, 0xa6, 'b', 'r', 'a', 'k', 'e', 's', 0xc0,        // ["brakes", nil]
        0x92, 0xa0, 0xc4, 0x03, 0x01, 0x02, 0xff,              // ["", bin 01 02 ff]
        0x92, 0xc0, 0xc4, 0x00,                                // [nil, empty bin]
    };
    // The three items cover the states of the data field: absent, filled, and present but empty.
    // Absent data is written as nil and empty data as a bin of length 0, and reading must keep
    // them apart.
    std::vector<std::shared_ptr<Item>> items = {
        std::make_shared<Item>("brakes"),
        std::make_shared<Item>("", Bytes{0x01, 0x02, 0xff}),
        std::make_shared<Item>(std::nullopt, Bytes{}),
    };
    EXPECT_EQ(InventoryFile::Write(items), expected);

    auto read = InventoryFile::Read(expected);
    EXPECT_EQ(read.problem, "");
    ASSERT_EQ(read.items.size(), 3u);
    EXPECT_EQ(Ids(read.items), (std::vector<Id>{"brakes", "", std::nullopt}));
    EXPECT_EQ(read.items[0]->data, std::nullopt);
    EXPECT_EQ(read.items[1]->data, (Bytes{0x01, 0x02, 0xff}));
    EXPECT_EQ(read.items[2]->data, Bytes{});
    // Writing what was read shows that nothing was lost or normalized on the way.
    EXPECT_EQ(InventoryFile::Write(read.items), expected);
}

// The length forms of str, bin and the outer array at their boundaries.
TEST(InventoryFileTest, LengthHeadersAtTheirBoundaries) {
    struct Case {
        const char* name;
        size_t itemCount;
        size_t idLength;    // of every item's id
        size_t dataLength;  // 0: no data
        Bytes prefix;       // the file's first bytes
    };
    // Each length uses the shortest header that fits. A string of 31 bytes fits in the first byte,
    // 32 needs a separate length byte, 256 needs two and 65536 needs four. Longer lengths are
    // stored high byte first, so 256 is 01 00.
    const Case cases[] = {
        {"fixstr 31", 1, 31, 0, {0x91, 0x92, 0xbf}},
        {"str8 32", 1, 32, 0, {0x91, 0x92, 0xd9, 0x20}},
        {"str8 255", 1, 255, 0, {0x91, 0x92, 0xd9, 0xff}},
        {"str16 256", 1, 256, 0, {0x91, 0x92, 0xda, 0x01, 0x00}},
        {"str32 65536", 1, 65536, 0, {0x91, 0x92, 0xdb, 0x00, 0x01, 0x00, 0x00}},
        {"bin8 255", 1, 0, 255, {0x91, 0x92, 0xa0, 0xc4, 0xff}},
        {"bin16 256", 1, 0, 256, {0x91, 0x92, 0xa0, 0xc5, 0x01, 0x00}},
        {"bin32 65536", 1, 0, 65536, {0x91, 0x92, 0xa0, 0xc6, 0x00, 0x01, 0x00, 0x00}},
        {"fixarray 15", 15, 0, 0, {0x9f, 0x92, 0xa0, 0xc0}},
        {"array16 16", 16, 0, 0, {0xdc, 0x00, 0x10, 0x92}},
        {"array32 65536", 65536, 0, 0, {0xdd, 0x00, 0x01, 0x00, 0x00, 0x92}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::shared_ptr<Item>> items;
        for (size_t i = 0; i < c.itemCount; ++i) {
            std::optional<Bytes> data;
            // With a length of 0 the optional stays empty and nil is written, so an empty bin is
            // not covered here.
            if (c.dataLength > 0) data = Bytes(c.dataLength, 0x5a);
            items.push_back(std::make_shared<Item>(std::string(c.idLength, 'x'), std::move(data)));
        }
        auto bytes = InventoryFile::Write(items);
        // The prefix is cut from the front of the output below, which would run past the end if
        // the output were shorter.
        ASSERT_GE(bytes.size(), c.prefix.size());
        EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(c.prefix.size())), c.prefix);
        auto read = InventoryFile::Read(bytes);
        EXPECT_EQ(read.problem, "");
        ASSERT_EQ(read.items.size(), c.itemCount);
        // The last item reads correctly only if the reader kept its place through every item
        // before it.
        EXPECT_EQ(read.items.back()->id, std::string(c.idLength, 'x'));
        EXPECT_EQ(InventoryFile::Write(read.items), bytes);
    }
}

// Elements shorter or longer than two entries read as the format's reader takes them.
TEST(InventoryFileTest, ElementsOfOtherLengthsRead) {
    // The elements have no, one and three entries. Missing entries read as nil, so the first
    // becomes an item with neither id nor data, and the surplus entry of the third is skipped.
    // None of this counts as damage.
    auto read = InventoryFile::Read(Bytes{0x93, 0x90, 0x91, 0xa1, 'a', 0x93, 0xa1, 'b', 0xc4, 0x01, 0x07, 0x2a});
    EXPECT_EQ(read.problem, "");
    ASSERT_EQ(read.items.size(), 3u);
    EXPECT_EQ(Ids(read.items), (std::vector<Id>{std::nullopt, "a", "b"}));
    EXPECT_EQ(read.items[0]->data, std::nullopt);
    EXPECT_EQ(read.items[1]->data, std::nullopt);
    EXPECT_EQ(read.items[2]->data, Bytes{0x07});
}

TEST(InventoryFileTest, DamagedBytesKeepWhatCanBeRead) {
    struct Case {
        const char* name;
        Bytes bytes;
        // The ids that must survive, in file order. An item whose bytes break off is dropped
        // whole, even if its id was already complete, as in the case with the huge bin length.
        std::vector<Id> kept;
        std::string problem;
    };
    // Forty arrays nested in one another. The case below puts them inside the file's own array,
    // and the reader must refuse the item instead of following it down.
    Bytes deep(40, 0x91);
    // Cut or unreadable bytes end the reading, because the start of the next item is then unknown.
    // An item that decodes but has the wrong types is skipped and counted, and reading goes on, so
    // a and c survive around a bad second item. A count in a header is only a claim: with
    // 4294967295 announced, the one item present is still returned.
    const Case cases[] = {
        {"empty", {}, {}, "the file is empty"},
        {"nil", {0xc0}, {}, "the file does not hold an array of items"},
        {"map", {0x80}, {}, "the file does not hold an array of items"},
        {"text", {'h', 'e', 'l', 'l', 'o'}, {}, "the file does not hold an array of items"},
        {"cut array header", {0xdc, 0x00}, {}, "the file does not hold an array of items"},
        {"cut inside the third item",
         {0x93, 0x92, 0xa1, 'a', 0xc0, 0x92, 0xa1, 'b', 0xc0, 0x92, 0xa1},
         {"a", "b"},
         "the file breaks off after 2 of 3 items"},
        {"cut after the second item",
         {0x93, 0x92, 0xa1, 'a', 0xc0, 0x92, 0xa1, 'b', 0xc0},
         {"a", "b"},
         "the file breaks off after 2 of 3 items"},
        {"count far beyond the bytes", {0xdd, 0xff, 0xff, 0xff, 0xff, 0x92, 0xa1, 'a', 0xc0},
         {"a"}, "the file breaks off after 1 of 4294967295 items"},
        {"bin length far beyond the bytes", {0x91, 0x92, 0xa1, 'a', 0xc6, 0xff, 0xff, 0xff, 0xff}, {},
         "the file breaks off after 0 of 1 items"},
        {"element length far beyond the bytes", {0x91, 0xdd, 0xff, 0xff, 0xff, 0xff, 0xc0, 0xc0}, {},
         "item 1 of 1 is unreadable"},
        {"reserved byte", {0x92, 0x92, 0xa1, 'a', 0xc0, 0xc1}, {"a"}, "item 2 of 2 is unreadable"},
        {"too deep", [&] { Bytes b{0x91}; b.insert(b.end(), deep.begin(), deep.end()); b.push_back(0xc0); return b; }(),
         {}, "item 1 of 1 is unreadable"},
        {"id of another type",
         {0x93, 0x92, 0xa1, 'a', 0xc0, 0x92, 0x01, 0xc0, 0x92, 0xa1, 'c', 0xc0},
         {"a", "c"},
         "1 of 3 items are malformed"},
        {"element not an array", {0x92, 0xc0, 0x92, 0xa1, 'a', 0xc0}, {"a"}, "1 of 2 items are malformed"},
        {"data as text", {0x91, 0x92, 0xa1, 'a', 0xa1, 'x'}, {}, "1 of 1 items are malformed"},
        {"bytes after the array", {0x91, 0x92, 0xa1, 'a', 0xc0, 0xff}, {"a"}, "extra bytes follow the items"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto read = InventoryFile::Read(c.bytes);
        EXPECT_EQ(Ids(read.items), c.kept);
        // A problem can come with a full set of items: extra bytes after the array are reported
        // although nothing was lost.
        EXPECT_EQ(read.problem, c.problem);
    }
}

}  // namespace
