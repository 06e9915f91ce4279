/*
 * Checks that a record survives the trip to bytes and back, and that damaged or foreign bytes are
 * refused without leaving half-read data behind. Score and Other are sample records whose Fields
 * methods hand their members to the codec. Serialize turns them into bytes, which return through
 * Deserialize or, one byte at a time, through TrickleBuffer, ByteReader and BinaryRecordCodec. For
 * byte vectors, failures come back as false from the two-argument form and as exceptions from the
 * one-argument form.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <typeinfo>
#include <vector>

#include "game/io/BinaryFormatterSerializer.h"
#include "game/io/ByteReader.h"

using namespace Game::Scripts::IO;

namespace {

using Bytes = std::vector<uint8_t>;

struct Score {
    static constexpr std::string_view kRecordName = "Score";
    std::string player;
    int32_t points = 0;
    int64_t time = 0;
    double ratio = 0;
    float speed = 0;
    bool best = false;
    Bytes blob;

    // Passes members by reference, so one list serves both writing and reading. The bad-bytes test
    // counts back from the end and needs best and blob to stay the last two.
    template <class V>
    void Fields(V& v) {
        v("player", player);
        v("points", points);
        v("time", time);
        v("ratio", ratio);
        v("speed", speed);
        v("best", best);
        v("blob", blob);
    }
    bool operator==(const Score&) const = default;
};

struct Other {
    static constexpr std::string_view kRecordName = "Other";
    int32_t value = 0;
    template <class V>
    void Fields(V& v) {
        v("value", value);
    }
};

const Score kScore{"ana", -5, 1LL << 40, 0.25, 3.5f, true, {0, 200, 255}};

// Hands out at most one byte per read, as a pipe or socket may.
class TrickleBuffer : public std::streambuf {
public:
    explicit TrickleBuffer(Bytes bytes) : m_bytes(std::move(bytes)) {}

protected:
    // Ignores the requested count: a caller asking for 4 bytes gets 1 and has to ask again, while
    // 0 means the bytes are used up.
    std::streamsize xsgetn(char* out, std::streamsize) override {
        if (m_next == m_bytes.size()) return 0;
        *out = static_cast<char>(m_bytes[m_next++]);
        return 1;
    }

private:
    Bytes m_bytes;
    size_t m_next = 0;
};

TEST(ByteReaderTest, ShortReadsAreLoopedUntilEveryByteIsRead) {
    TrickleBuffer stream(Bytes{1, 2, 3, 4, 5});
    ByteReader in(stream, 5);
    Bytes out(4);
    ASSERT_TRUE(in.ReadExactly(out));
    EXPECT_EQ(out, (Bytes{1, 2, 3, 4}));
    EXPECT_EQ(in.Remaining(), 1u);
    // One byte is left of the declared 5, so asking for 2 must fail.
    Bytes rest(2);
    EXPECT_FALSE(in.ReadExactly(rest));
}

// The declared length of 10 allows a read of 3, but the stream runs dry after 2, so the end of the
// stream has to be noticed separately.
TEST(ByteReaderTest, AStreamEndingEarlyIsAFailedRead) {
    TrickleBuffer stream(Bytes{1, 2});
    ByteReader in(stream, 10);
    Bytes out(3);
    EXPECT_FALSE(in.ReadExactly(out));
}

TEST(BinaryFormatterSerializerTest, RecordsRoundTrip) {
    BinaryFormatterSerializer<Score> serializer;
    const Bytes bytes = serializer.Serialize(kScore);
    EXPECT_EQ(serializer.Deserialize(bytes), kScore);
    EXPECT_EQ(serializer.DeserializeAsync(serializer.SerializeAsync(kScore).get()).get(), kScore);
}

TEST(BinaryFormatterSerializerTest, RecordReadsWholeFromATricklingStream) {
    const Bytes bytes = BinaryFormatterSerializer<Score>().Serialize(kScore);
    TrickleBuffer stream(bytes);
    ByteReader in(stream, bytes.size());
    Score read;
    ASSERT_EQ(BinaryRecordCodec::Read(in, read), BinaryRecordCodec::Outcome::Read);
    EXPECT_EQ(read, kScore);
}

TEST(BinaryFormatterSerializerTest, BadBytesGiveFalseAndTheDefault) {
    BinaryFormatterSerializer<Score> serializer;
    const Bytes good = serializer.Serialize(kScore);
    Bytes huge = good;  // the player name's length claims about 4 GB
    std::fill(huge.begin() + 10, huge.begin() + 14, 0xFF);
    Bytes trailing = good;
    trailing.push_back(0);
    Bytes badBool = good;
    badBool[badBool.size() - 9] = 2;  // the best flag, before the blob's kind, length and 3 bytes
    const std::vector<Bytes> cases = {
        {},
        {1, 2, 3, 4, 5, 6, 7, 8, 9},
        {0xFF, 0xFF, 0xFF, 0xFF, 'S'},
        Bytes(good.begin(), good.end() - 1),
        huge,
        trailing,
        badBool,
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        // Starts filled, so that a failed read which merely left the object alone would be caught.
        Score obj = kScore;
        EXPECT_FALSE(serializer.Deserialize(cases[i], obj)) << i;
        EXPECT_EQ(obj, Score{}) << i;
        EXPECT_THROW(serializer.Deserialize(cases[i]), InvalidDataError) << i;
    }
}

TEST(BinaryFormatterSerializerTest, OnlyTheNamedRecordTypeIsBuilt) {
    Other other{42};
    const Bytes bytes = BinaryFormatterSerializer<Other>().Serialize(other);
    BinaryFormatterSerializer<Score> serializer;
    // Intact bytes of another record give std::bad_cast here, where damaged ones give
    // InvalidDataError.
    EXPECT_THROW(serializer.Deserialize(bytes), std::bad_cast);
    Score obj = kScore;
    EXPECT_FALSE(serializer.Deserialize(bytes, obj));
    EXPECT_EQ(obj, Score{});
}

TEST(BinaryFormatterSerializerTest, SpanFormsAreNotSupported) {
    BinaryFormatterSerializer<Score> serializer;
    const Bytes bytes = serializer.Serialize(kScore);
    // The argument's type picks the overload: the same bytes as a vector would deserialize.
    const std::span<const uint8_t> span(bytes);
    Score obj;
    try {
        serializer.Deserialize(span);
        FAIL() << "no error";
    } catch (const std::logic_error& e) {
        EXPECT_STREQ(e.what(), "Unable to deserialize from ReadOnlySpan of bytes.");
    }
    EXPECT_THROW(serializer.Deserialize(span, obj), std::logic_error);
}

}  // namespace
