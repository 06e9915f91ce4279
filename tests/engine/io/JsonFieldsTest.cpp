/*
 * Pins down how JsonFields turns records into JSON text and back. A record lists its members once,
 * in a Fields template that hands each key and member to a visitor, and that one list serves both
 * directions. Most tests wrap a single value in a record with the key v and go through Write or
 * Read; larger records cover nesting, pointers and member paths. Text that isn't valid JSON, isn't
 * an object or is nested too deeply throws JsonParseError, while a member that doesn't fit keeps
 * its value and can be reported by path.
 */
#include "engine/io/JsonFields.h"

#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "engine/io/Log.h"

namespace {

using Engine::JsonFields;
using Engine::JsonParseError;
using Names = std::vector<std::string>;

// Wraps a bare value, since the top level has to be an object. The visitor type is a template
// parameter, so the same Fields accepts the writing and the reading visitor.
template <class T>
struct One {
    T value{};
    template <class V>
    void Fields(V& v) {
        v("v", value);
    }
};

// Gives the whole object, not just the value: Write(true) is {"v":true}. Expected texts therefore
// include the braces and the key.
template <class T>
std::string Write(T value) {
    One<T> r;
    r.value = std::move(value);
    return JsonFields::ToJson(r);
}

// Reads {"v":<text>} into a field that starts as `initial`.
template <class T>
T Read(std::string_view text, T initial) {
    One<T> r;
    r.value = std::move(initial);
    JsonFields::FromJsonOverwrite("{\"v\":" + std::string(text) + "}", r);
    return std::move(r.value);
}

// The gap and the negative value make sure that enums travel as their own numbers and not as
// positions in the list.
enum class Mode : int32_t { Off = 0, On = 3, Back = -2 };
// The one-byte underlying type gives the range tests something to overflow: cut to a byte, 300
// would turn into 44.
enum class Small : uint8_t { A = 1 };

// Also the target for texts whose content doesn't matter: keys it doesn't list are skipped, so
// only the syntax decides whether such a read throws.
struct QuestSave {
    int32_t ID = 0;
    int32_t CurrentScore = 0;
    bool Claimed = false;
    template <class V>
    void Fields(V& v) {
        v("ID", ID);
        v("CurrentScore", CurrentScore);
        v("Claimed", Claimed);
    }
};

struct QuestsSave {
    std::vector<QuestSave> _save;
    template <class V>
    void Fields(V& v) {
        v("_save", _save);
    }
};

struct Volume {
    float _value = 0.5f;
    template <class V>
    void Fields(V& v) {
        v("_value", _value);
    }
};

// Holds one member for nearly every supported kind. Many defaults differ from zero or empty, so a
// member that kept its default can be told from one that was reset. The two pointers start out
// null.
struct Document {
    int32_t Version = 0;
    std::optional<std::string> SelectedBike;
    std::string Name = "rider";
    bool Flag = true;
    Mode Steering = Mode::On;
    int64_t Ticks = -5;
    uint32_t Count = 4;
    double Precise = 0.25;
    Volume Music;
    std::unique_ptr<Volume> Effects;
    std::shared_ptr<QuestsSave> Quests;
    std::vector<std::string> Unlocked{"a"};
    std::vector<std::vector<int32_t>> Grid;
    template <class V>
    void Fields(V& v) {
        v("Version", Version);
        v("SelectedBike", SelectedBike);
        v("Name", Name);
        v("Flag", Flag);
        v("Steering", Steering);
        v("Ticks", Ticks);
        v("Count", Count);
        v("Precise", Precise);
        v("Music", Music);
        v("Effects", Effects);
        v("Quests", Quests);
        v("Unlocked", Unlocked);
        v("Grid", Grid);
    }
};

// Compares floats by their bits, because -0.0f == 0.0f is true and an ordinary comparison would
// miss a lost sign.
uint32_t Bits(float f) { return std::bit_cast<uint32_t>(f); }

// The text is the shortest one that reads back as the same float, so a third is 0.33333334 and not
// the longer digits of its double value. JSON has no spelling for NaN or infinity; both become
// null.
TEST(JsonFieldsText, FloatsPrintShortestFloatForm) {
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        float value;
        const char* text;
    } cases[] = {
        {0.1f, "0.1"},
        {1.0f, "1"},
        {0.5f, "0.5"},
        {-0.0f, "-0"},
        {0.0f, "0"},
        {100.0f, "100"},
        {-2.75f, "-2.75"},
        {3.14159f, "3.14159"},
        {1.0f / 3.0f, "0.33333334"},
        {16777216.0f, "16777216"},
        {1e20f, "1e+20"},
        {1e-7f, "1e-07"},
        {FLT_MAX, "3.4028235e+38"},
        {FLT_TRUE_MIN, "1e-45"},
        {std::numeric_limits<float>::quiet_NaN(), "null"},
        {inf, "null"},
        {-inf, "null"},
    };
    for (const auto& c : cases) EXPECT_EQ(Write(c.value), std::string("{\"v\":") + c.text + "}") << c.text;
}

// A double needs its own shortest form. 0.1 prints as 0.1, but 0.1f widened to double is a
// different number and shows it: 0.10000000149011612.
TEST(JsonFieldsText, DoublesPrintShortestDoubleForm) {
    struct Case {
        double value;
        const char* text;
    } cases[] = {
        {0.1, "0.1"},
        {2.0, "2"},
        {1.0 / 3.0, "0.3333333333333333"},
        {1e100, "1e+100"},
        {-0.0, "-0"},
        {static_cast<double>(0.1f), "0.10000000149011612"},
        {std::numeric_limits<double>::quiet_NaN(), "null"},
    };
    for (const auto& c : cases) EXPECT_EQ(Write(c.value), std::string("{\"v\":") + c.text + "}") << c.text;
}

TEST(JsonFieldsText, IntegersBoolsAndEnums) {
    EXPECT_EQ(Write<int32_t>(INT32_MIN), "{\"v\":-2147483648}");
    EXPECT_EQ(Write<int32_t>(INT32_MAX), "{\"v\":2147483647}");
    EXPECT_EQ(Write<uint32_t>(UINT32_MAX), "{\"v\":4294967295}");
    EXPECT_EQ(Write<int64_t>(INT64_MIN), "{\"v\":-9223372036854775808}");
    EXPECT_EQ(Write<uint64_t>(UINT64_MAX), "{\"v\":18446744073709551615}");
    // The one-byte integers are character types in C++ and must still come out as digits, not as
    // characters.
    EXPECT_EQ(Write<int8_t>(-1), "{\"v\":-1}");
    EXPECT_EQ(Write<uint8_t>(255), "{\"v\":255}");
    EXPECT_EQ(Write(true), "{\"v\":true}");
    EXPECT_EQ(Write(false), "{\"v\":false}");
    EXPECT_EQ(Write(Mode::On), "{\"v\":3}");
    EXPECT_EQ(Write(Mode::Back), "{\"v\":-2}");
    EXPECT_EQ(Write(Small::A), "{\"v\":1}");
}

// Only quotes, backslashes and control characters below 0x20 are escaped; slashes, 0x7f and valid
// UTF-8 pass as they are. A byte that is not valid UTF-8 doesn't stop the write: \xff turns into
// the three bytes ef bf bd, the replacement character.
TEST(JsonFieldsText, StringsAreEscapedAsStandardJson) {
    struct Case {
        std::string value;
        const char* text;
    } cases[] = {
        {"", R"("")"},
        {"plain", R"("plain")"},
        {"a\"b", R"("a\"b")"},
        {"back\\slash", R"("back\\slash")"},
        {"/path/", R"("/path/")"},
        {"\n\t\r\b\f", R"("\n\t\r\b\f")"},
        {std::string("\x01\x1f", 2), R"("\u0001\u001f")"},
        {std::string("nul\0in", 6), R"("nul\u0000in")"},
        {"\x7f", "\"\x7f\""},
        {"caf\xc3\xa9 \xe2\x82\xac", "\"caf\xc3\xa9 \xe2\x82\xac\""},
        {"bad\xff", "\"bad\xef\xbf\xbd\""},
    };
    for (const auto& c : cases) EXPECT_EQ(Write(c.value), std::string("{\"v\":") + c.text + "}") << c.text;
}

struct OddKeys {
    int32_t a = 1;
    int32_t b = 2;
    template <class V>
    void Fields(V& v) {
        v("_leading", a);
        v("quo\"te", b);
    }
};

TEST(JsonFieldsText, KeysAreWrittenExactlyAndEscaped) {
    EXPECT_EQ(JsonFields::ToJson(OddKeys{}), R"({"_leading":1,"quo\"te":2})");
}

// Absent and empty are written alike, so the difference is lost in a round trip: nullopt becomes
// "" and is read back as a present, empty string.
TEST(JsonFieldsText, OptionalStringAbsentIsEmpty) {
    EXPECT_EQ(Write(std::optional<std::string>()), R"({"v":""})");
    EXPECT_EQ(Write(std::optional<std::string>("x")), R"({"v":"x"})");
}

TEST(JsonFieldsText, NestedRecordsAndVectors) {
    QuestsSave save;
    save._save.push_back({26, 4, false});
    EXPECT_EQ(JsonFields::ToJson(save), R"({"_save":[{"ID":26,"CurrentScore":4,"Claimed":false}]})");
    save._save.push_back({1, 0, true});
    EXPECT_EQ(JsonFields::ToJson(save),
              R"({"_save":[{"ID":26,"CurrentScore":4,"Claimed":false},{"ID":1,"CurrentScore":0,"Claimed":true}]})");
    EXPECT_EQ(JsonFields::ToJson(QuestsSave{}), R"({"_save":[]})");

    EXPECT_EQ(Write(std::vector<float>{1.0f, 0.1f, std::numeric_limits<float>::infinity()}), R"({"v":[1,0.1,null]})");
    // std::vector<bool> hands out proxy objects instead of references to bool, so it is checked
    // apart from other vectors.
    EXPECT_EQ(Write(std::vector<bool>{true, false}), R"({"v":[true,false]})");
    EXPECT_EQ(Write(std::vector<Mode>{Mode::Off, Mode::Back}), R"({"v":[0,-2]})");
    EXPECT_EQ(Write(std::vector<std::vector<int32_t>>{{1, 2}, {}}), R"({"v":[[1,2],[]]})");
}

TEST(JsonFieldsText, DefaultDocumentInDeclarationOrder) {
    // Null record pointers are written as default objects, never as null.
    EXPECT_EQ(JsonFields::ToJson(Document{}),
              R"({"Version":0,"SelectedBike":"","Name":"rider","Flag":true,"Steering":3,"Ticks":-5,"Count":4,)"
              R"("Precise":0.25,"Music":{"_value":0.5},"Effects":{"_value":0.5},"Quests":{"_save":[]},)"
              R"("Unlocked":["a"],"Grid":[]})");
}

TEST(JsonFieldsRoundTrip, FullDocument) {
    Document d;
    d.Version = 7;
    d.SelectedBike = "bike\"1\"\n";
    d.Name = "\xe2\x82\xac";
    d.Flag = false;
    d.Steering = Mode::Back;
    d.Ticks = INT64_MIN;
    d.Count = UINT32_MAX;
    d.Precise = 1.0 / 3.0;
    d.Music._value = 0.1f;
    d.Effects = std::make_unique<Volume>();
    d.Effects->_value = -0.0f;
    d.Quests = std::make_shared<QuestsSave>();
    d.Quests->_save = {{3, 9, true}, {4, 0, false}};
    // The default holds one entry, so the empty array in the text has to clear it; keeping the
    // default would show up as ["a"].
    d.Unlocked = {};
    d.Grid = {{1}, {2, 3}};

    const std::string text = JsonFields::ToJson(d);
    auto back = JsonFields::FromJson<Document>(text);
    // Comparing the two texts covers all members at once without needing an equality operator on
    // Document.
    EXPECT_EQ(JsonFields::ToJson(back), text);
    EXPECT_EQ(back.SelectedBike, d.SelectedBike);
    EXPECT_EQ(back.Ticks, INT64_MIN);
    EXPECT_EQ(back.Precise, 1.0 / 3.0);
    ASSERT_TRUE(back.Effects);
    // The sign bit is asked for directly because -0 compares equal to 0.
    EXPECT_TRUE(std::signbit(back.Effects->_value));
    ASSERT_TRUE(back.Quests);
    EXPECT_EQ(back.Quests->_save.size(), 2u);
    EXPECT_TRUE(back.Unlocked.empty());
}

TEST(JsonFieldsRoundTrip, FloatsComeBackBitForBit) {
    // A spread over every exponent, both signs, subnormals included.
    for (uint64_t bits = 0; bits <= UINT32_MAX; bits += 196613) {
        float f = std::bit_cast<float>(static_cast<uint32_t>(bits));
        // NaN and infinity are written as null and have no bits to bring back.
        if (!std::isfinite(f)) continue;
        float back = JsonFields::FromJson<One<float>>(Write(f)).value;
        ASSERT_EQ(Bits(back), Bits(f)) << Write(f);
    }
    // 0x15ae43fd reads, through a double, exactly halfway between two floats.
    for (float f : {FLT_MAX, -FLT_MAX, FLT_MIN, FLT_TRUE_MIN, 0.1f, std::bit_cast<float>(0x15ae43fdu),
                    std::bit_cast<float>(0x95ae43fdu)}) {
        // Going through a double rounds twice, and a tie goes to the float whose last bit is even.
        // The last two values are odd, so that route would give a neighbour; the text has to be
        // turned into a float directly.
        auto back = JsonFields::FromJson<One<float>>(Write(f)).value;
        EXPECT_EQ(Bits(back), Bits(f)) << Write(f);
    }
}

TEST(JsonFieldsRoundTrip, NonFiniteFloatReadsBackAsDefault) {
    // NaN is written as null, and null leaves the member as a new Volume starts out, at 0.5.
    auto back = JsonFields::FromJson<Volume>(JsonFields::ToJson(Volume{std::numeric_limits<float>::quiet_NaN()}));
    EXPECT_EQ(back._value, 0.5f);
}

// Two different messages are required: one for text that doesn't parse, trailing commas, comments
// and bad UTF-8 included, and one for valid JSON whose top level is something other than an
// object.
TEST(JsonFieldsRead, InvalidTextThrows) {
    const char* notJson[] = {"", "   ", "{", "{\"a\":1,}", "{'a':1}", "nul", "{} x", "{\"a\":\"\xff\"}",
                             "{\"a\":1} // note"};
    for (const char* text : notJson) {
        try {
            JsonFields::FromJson<QuestSave>(text);
            // Reached only if the read didn't throw, which is the failure looked for here.
            ADD_FAILURE() << "no error for: " << text;
        } catch (const JsonParseError& e) {
            EXPECT_NE(std::string(e.what()).find("not valid JSON"), std::string::npos) << e.what();
        }
    }
    const char* notObject[] = {"[]", "[{\"ID\":1}]", "5", "\"text\"", "null", "true"};
    for (const char* text : notObject) {
        try {
            JsonFields::FromJson<QuestSave>(text);
            ADD_FAILURE() << "no error for: " << text;
        } catch (const JsonParseError& e) {
            EXPECT_NE(std::string(e.what()).find("top level is not an object"), std::string::npos) << e.what();
        }
    }
}

TEST(JsonFieldsRead, MissingKeepDefaultsUnknownIgnored) {
    QuestSave q{5, 6, true};
    // Only CurrentScore matches a member. The nested Other is skipped whole, and id does not match
    // ID.
    JsonFields::FromJsonOverwrite(R"({"CurrentScore":9,"Other":{"deep":[1,2]},"id":77})", q);
    EXPECT_EQ(q.ID, 5);  // keys are case-sensitive
    EXPECT_EQ(q.CurrentScore, 9);
    EXPECT_TRUE(q.Claimed);

    auto d = JsonFields::FromJson<Document>("{}");
    EXPECT_EQ(JsonFields::ToJson(d), JsonFields::ToJson(Document{}));
}

// The field starts at 7, so 7 in the table means the value was refused. What counts is the value
// and not the spelling: 5.0 and 1e2 are whole numbers and fit, while 5.5 is refused rather than
// rounded. One past either end of the range is refused and never wraps.
TEST(JsonFieldsRead, IntegralFields) {
    struct Case {
        const char* text;
        int32_t expected;
    } cases[] = {
        {"5", 5},
        {"-2147483648", INT32_MIN},
        {"2147483647", INT32_MAX},
        {"5.0", 5},
        {"-0.0", 0},
        {"1e2", 100},
        {"5.5", 7},
        {"2147483648", 7},
        {"-2147483649", 7},
        {"2147483648.0", 7},
        {"1e300", 7},
        {"\"5\"", 7},
        {"true", 7},
        {"null", 7},
        {"[5]", 7},
        {"{}", 7},
    };
    for (const auto& c : cases) EXPECT_EQ(Read<int32_t>(c.text, 7), c.expected) << c.text;

    EXPECT_EQ(Read<uint32_t>("4294967295", 1), UINT32_MAX);
    EXPECT_EQ(Read<uint32_t>("-1", 1), 1u);
    EXPECT_EQ(Read<uint32_t>("4294967296", 1), 1u);
    EXPECT_EQ(Read<int64_t>("9223372036854775807", 1), INT64_MAX);
    EXPECT_EQ(Read<int64_t>("-9223372036854775808", 1), INT64_MIN);
    // One more than INT64_MAX, followed by 9.3e18, which is also above it but written as a
    // floating-point number. Both must be refused before any conversion. -2^63 is exact as a
    // double, so the spelling with .0 below still fits.
    EXPECT_EQ(Read<int64_t>("9223372036854775808", 1), 1);
    EXPECT_EQ(Read<int64_t>("9.3e18", 1), 1);
    EXPECT_EQ(Read<int64_t>("-9223372036854775808.0", 1), INT64_MIN);
    EXPECT_EQ(Read<uint64_t>("18446744073709551615", 1), UINT64_MAX);
    EXPECT_EQ(Read<uint8_t>("256", 1), 1);
    EXPECT_EQ(Read<int8_t>("-128", 1), -128);
}

TEST(JsonFieldsRead, EnumsBoolsStrings) {
    EXPECT_EQ(Read<Mode>("3", Mode::Off), Mode::On);
    EXPECT_EQ(Read<Mode>("-2", Mode::Off), Mode::Back);
    // Enums are read from numbers only; the enumerator's name in quotes counts as a wrong type.
    EXPECT_EQ(Read<Mode>("\"On\"", Mode::Off), Mode::Off);
    EXPECT_EQ(Read<Small>("300", Small::A), Small::A);
    EXPECT_EQ(Read<Small>("-1", Small::A), Small::A);

    EXPECT_EQ(Read<bool>("true", false), true);
    // Numbers and quoted words don't convert to bool.
    EXPECT_EQ(Read<bool>("1", false), false);
    EXPECT_EQ(Read<bool>("\"true\"", false), false);

    EXPECT_EQ(Read<std::string>(R"("a\u00e9\n")", "d"), "a\xc3\xa9\n");
    EXPECT_EQ(Read<std::string>("5", "d"), "d");
    EXPECT_EQ(Read<std::string>("null", "d"), "d");
    // An empty string makes the optional present. Null leaves it as it was, here absent.
    EXPECT_EQ(Read<std::optional<std::string>>(R"("")", std::nullopt), std::optional<std::string>(""));
    EXPECT_EQ(Read<std::optional<std::string>>("null", std::nullopt), std::nullopt);
    EXPECT_EQ(Read<std::optional<std::string>>("1", std::optional<std::string>("k")), "k");
}

// A field that keeps its starting 9 has refused the value: 1e39 is above FLT_MAX, about 3.4e38.
// The same number fits a double field further down.
TEST(JsonFieldsRead, FloatAndDoubleFields) {
    struct Case {
        const char* text;
        float expected;
    } cases[] = {
        {"1", 1.0f},
        {"-3", -3.0f},
        {"0.1", 0.1f},
        {"3.4028235e+38", FLT_MAX},
        {"-3.4028235e+38", -FLT_MAX},
        {"1e-45", FLT_TRUE_MIN},
        {"18446744073709551615", 18446744073709551615.0f},
        {"1e39", 9.0f},
        {"-1e39", 9.0f},
        {"null", 9.0f},
        {"\"1\"", 9.0f},
        {"false", 9.0f},
    };
    for (const auto& c : cases) EXPECT_EQ(Bits(Read<float>(c.text, 9.0f)), Bits(c.expected)) << c.text;

    // "-0" is how -0.0f is written; the sign survives, and strings that hold "-0" are left alone.
    EXPECT_EQ(Bits(Read<float>("-0", 9.0f)), Bits(-0.0f));
    EXPECT_EQ(Bits(Read<float>("-0.0", 9.0f)), Bits(-0.0f));
    EXPECT_EQ(Bits(Read<float>("-0e0", 9.0f)), Bits(-0.0f));
    EXPECT_EQ(Read<std::vector<float>>("[-0,-0.5,-0]", {}).size(), 3u);
    EXPECT_TRUE(std::signbit(Read<std::vector<float>>("[-0,-0.5,-0]", {})[2]));
    EXPECT_EQ(Read<int32_t>("-0", 9), 0);
    EXPECT_EQ(Read<std::string>(R"("a-0")", ""), "a-0");
    // The value is a quote, -0 and a backslash. The escaped quote inside must not be taken for the
    // end of the string, which would make the -0 look like a number.
    EXPECT_EQ(Read<std::string>(R"("\"-0\\")", ""), "\"-0\\");
    EXPECT_THROW(Read<float>("-01", 9.0f), JsonParseError);

    EXPECT_EQ(Read<double>("0.1", 9.0), 0.1);
    EXPECT_EQ(Read<double>("7", 9.0), 7.0);
    EXPECT_EQ(Read<double>("1e39", 9.0), 1e39);
    EXPECT_EQ(Read<double>("null", 9.0), 9.0);
}

TEST(JsonFieldsRead, NestedRecordsAndPointers) {
    Document d;
    d.Music._value = 0.75f;
    // Null leaves a plain record member untouched, while an object given for a null pointer
    // creates the pointee first. The list element has no CurrentScore and gets the default 0.
    JsonFields::FromJsonOverwrite(R"({"Music":null,"Effects":{"_value":0.25},"Quests":{"_save":[{"ID":2}]}})", d);
    EXPECT_EQ(d.Music._value, 0.75f);
    ASSERT_TRUE(d.Effects);  // created on read
    EXPECT_EQ(d.Effects->_value, 0.25f);
    ASSERT_TRUE(d.Quests);
    ASSERT_EQ(d.Quests->_save.size(), 1u);
    EXPECT_EQ(d.Quests->_save[0].ID, 2);
    EXPECT_EQ(d.Quests->_save[0].CurrentScore, 0);

    // An existing pointee is overwritten in place; members it lacks keep their values.
    auto shared = d.Quests;
    JsonFields::FromJsonOverwrite(R"({"Music":{},"Quests":{"other":1}})", d);
    // Compares addresses: other owners of the shared record keep seeing the same object after a
    // read.
    EXPECT_EQ(d.Quests, shared);
    EXPECT_EQ(d.Quests->_save.size(), 1u);
    EXPECT_EQ(d.Music._value, 0.75f);

    Document fresh;
    // Neither null nor a value of the wrong kind may create a pointee, so both pointers stay null.
    JsonFields::FromJsonOverwrite(R"({"Effects":null,"Quests":[]})", fresh);
    EXPECT_FALSE(fresh.Effects);
    EXPECT_FALSE(fresh.Quests);
}

// An array replaces the old content instead of adding to it, so the 9 disappears even for an empty
// array. Anything that is not an array leaves the vector as it was.
TEST(JsonFieldsRead, Vectors) {
    using Ints = std::vector<int32_t>;
    EXPECT_EQ(Read<Ints>("[1,2,3]", Ints{9}), (Ints{1, 2, 3}));
    EXPECT_EQ(Read<Ints>("[]", Ints{9}), Ints{});
    EXPECT_EQ(Read<Ints>("null", Ints{9}), Ints{9});
    EXPECT_EQ(Read<Ints>("{\"0\":1}", Ints{9}), Ints{9});
    // A wrong-typed element becomes a default element, so positions are kept.
    EXPECT_EQ(Read<Ints>("[1,\"x\",2.5,3]", Ints{}), (Ints{1, 0, 0, 3}));
    EXPECT_EQ(Read<std::vector<bool>>("[true,0,false]", {}), (std::vector<bool>{true, false, false}));
    EXPECT_EQ(Read<std::vector<std::vector<int32_t>>>("[[1],5,[2,3]]", {}),
              (std::vector<std::vector<int32_t>>{{1}, {}, {2, 3}}));

    auto save = JsonFields::FromJson<QuestsSave>(R"({"_save":[{"ID":1,"Claimed":true},7,{"CurrentScore":2}]})");
    ASSERT_EQ(save._save.size(), 3u);
    EXPECT_TRUE(save._save[0].Claimed);
    EXPECT_EQ(save._save[1].ID, 0);
    EXPECT_EQ(save._save[2].CurrentScore, 2);

    // A null element keeps its place as a null pointer. Writing the list again turns it into a
    // default object, so this difference doesn't survive a round trip either.
    auto ptrs = Read<std::vector<std::unique_ptr<Volume>>>(R"([{"_value":1},null])", {});
    ASSERT_EQ(ptrs.size(), 2u);
    ASSERT_TRUE(ptrs[0]);
    EXPECT_EQ(ptrs[0]->_value, 1.0f);
    EXPECT_FALSE(ptrs[1]);
    One<std::vector<std::unique_ptr<Volume>>> holder;
    holder.value = std::move(ptrs);
    EXPECT_EQ(JsonFields::ToJson(holder), R"({"v":[{"_value":1},{"_value":0.5}]})");
}

// Shows the two optional hooks of a record. Neither parsedKind nor writes is listed in Fields, so
// they never appear in the text and change only through the hooks.
struct Priced {
    std::string name;
    int32_t parsedKind = -1;  // derived from name after reading, refreshed before writing
    int32_t writes = 0;
    template <class V>
    void Fields(V& v) {
        v("name", name);
    }
    void OnBeforeSerialize() { ++writes; }
    void OnAfterDeserialize() { parsedKind = name == "Coins" ? 1 : 0; }
};

// The outer wrapper has no hooks of its own, so they have to be found on the nested record. The
// read hook runs after name is filled in, or parsedKind would be 0. Writing runs its hook on the
// caller's own object, exactly once.
TEST(JsonFieldsHooks, SerializationCallbacksRunAroundNestedRecordsToo) {
    auto p = JsonFields::FromJson<One<Priced>>(R"({"v":{"name":"Coins"}})");
    EXPECT_EQ(p.value.parsedKind, 1);
    EXPECT_EQ(JsonFields::ToJson(p), R"({"v":{"name":"Coins"}})");
    EXPECT_EQ(p.value.writes, 1);
}

// Whole texts, in the spirit of JSONTestSuite: the reader takes exactly what nlohmann takes, but for a zero
// byte (nlohmann ends the text there) and numbers beyond a double (nlohmann refuses the whole text; here only
// the member is lost).
TEST(JsonFieldsRead, AcceptsWhatNlohmannAcceptsWithTwoExceptions) {
    struct Case {
        // A std::string and not a char pointer, because some rows contain a zero byte; the s
        // suffix on those literals keeps what comes after it.
        std::string text;
        bool accepted;
        // Set on the rows where the two parsers disagree, in either direction: a number such as
        // 1.5e+9999 is taken here and refused by nlohmann, text after a zero byte the other way
        // round.
        bool nlohmannDiffers = false;
    };
    using namespace std::string_literals;
    const Case cases[] = {
        // must accept
        {R"({})", true},
        {" \t\r\n{ \"a\" : [ ] }\n", true},
        {R"({"a":1e-0})", true},
        {R"({"a":1E+2,"b":1e-2,"c":-0e-0,"d":-0.0e1,"e":0.5e0})", true},
        {R"({"a":[-0,-0.0,0,-1]})", true},
        {R"({"a":-9223372036854775809,"b":123456789012345678901234567890})", true},
        {R"({"a":1e-9999})", true},
        {R"({"a":"\u0000\"\\\/\b\f\n\r\t"})", true},
        {R"({"a":"\uD834\uDD1E \u00e9 )" "\xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80\"}", true},
        {R"({"a":"\uDBFF\uDFFF"})", true},
        {R"({"a":[[[{}]]],"b":{"c":{}}})", true},
        {R"({"a":1,"a":2})", true},
        {R"({"":0})", true},
        {R"({"a":true,"b":false,"c":null})", true},
        {"\xef\xbb\xbf{}", true},  // a UTF-8 byte order mark
        {R"({"a":1.5e+9999})", true, true},
        {R"({"a":[1,-1e400,2]})", true, true},
        // must refuse
        {"", false},
        {R"({"a":1,})", false},
        {R"({"a":[1,]})", false},
        {R"({,})", false},
        {R"({"a":01})", false},
        {R"({"a":-01})", false},
        {R"({"a":.5})", false},
        {R"({"a":1.})", false},
        {R"({"a":+1})", false},
        {R"({"a":0x10})", false},
        {R"({"a":1e})", false},
        {R"({"a":1e+})", false},
        {R"({"a":-})", false},
        {R"({"a":NaN})", false},
        {R"({"a":Infinity})", false},
        {R"({"a":-Infinity})", false},
        {R"({"a":1e999x})", false},
        {R"({"a":"\uD800"})", false},
        {R"({"a":"\uDC00"})", false},
        {R"({"a":"\uD800x"})", false},
        {R"({"a":"\uD800\u0041"})", false},
        {R"({"a":"\u12"})", false},
        {R"({"a":"\x"})", false},
        {"{\"a\":\"\t\"}", false},
        {"{\"a\":\"\n\"}", false},
        {"{\"a\":\"\x1f\"}", false},
        {"{\"a\":\"\xff\"}", false},
        {"{\"a\":\"\xc0\xaf\"}", false},  // overlong
        {"{\"a\":\"\xed\xa0\x80\"}", false},  // an encoded surrogate
        {"{\"a\":\"\xe2\x82\"}", false},  // a cut character
        {R"({"a":"abc)", false},
        {R"({"a":[1)", false},
        {R"({"a":1)", false},
        {R"({"a" 1})", false},
        {R"({"a":1 "b":2})", false},
        {R"({'a':1})", false},
        {R"({a:1})", false},
        {R"({"a":tru})", false},
        {R"({"a":True})", false},
        {R"({"a":1}})", false},
        {R"({"a":1} x)", false},
        {R"({"a":1}{})", false},
        {R"({"a":1} // note)", false},
        {R"(/* note */ {})", false},
        {"{\"a\":1}\0garbage"s, false, true},
        {"{\"a\":1}\0"s, false, true},
        {"{\"a\":\0}"s, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.text));
        bool accepted = true;
        try {
            JsonFields::FromJson<QuestSave>(c.text);
        } catch (const JsonParseError&) {
            accepted = false;
        }
        EXPECT_EQ(accepted, c.accepted);
        // Checks the disagreement itself, so a row fails both when nlohmann unexpectedly differs
        // and when a listed exception no longer does.
        EXPECT_EQ(nlohmann::json::accept(c.text) != c.accepted, c.nlohmannDiffers);
    }
}

// An exponent of -0 is not a negative zero: 1e-0 is 1 and -1.5e-0 is -1.5. Only a zero number with
// a leading minus keeps the sign, and a plain 0 stays positive.
TEST(JsonFieldsRead, ExponentsAndNegativeZeroReadAsWritten) {
    EXPECT_EQ(Read<float>("1e-0", 9.0f), 1.0f);
    EXPECT_EQ(Read<int32_t>("2E+1", 9), 20);
    EXPECT_EQ(Read<double>("-1.5e-0", 9.0), -1.5);
    EXPECT_EQ(Bits(Read<float>("-0e-0", 9.0f)), Bits(-0.0f));
    EXPECT_TRUE(std::signbit(Read<double>("-0", 9.0)));
    EXPECT_FALSE(std::signbit(Read<double>("0", 9.0)));
    EXPECT_EQ(Read<std::vector<float>>("[1e-0,-0,2e-0]", {}), (std::vector<float>{1.0f, -0.0f, 2.0f}));
    // The vector comparison above accepts 0 in place of -0, so the sign is checked separately.
    EXPECT_TRUE(std::signbit(Read<std::vector<float>>("[1e-0,-0,2e-0]", {})[1]));
}

// One number beyond a double costs its own member only, and is reported.
TEST(JsonFieldsRead, ANumberBeyondADoubleLeavesOnlyItsFieldAlone) {
    QuestSave q{5, 6, false};
    Names mismatched;
    JsonFields::FromJsonOverwrite(R"({"ID":1.5e+9999,"CurrentScore":7,"Claimed":true})", q, &mismatched);
    EXPECT_EQ(q.ID, 5);
    EXPECT_EQ(q.CurrentScore, 7);
    EXPECT_TRUE(q.Claimed);
    EXPECT_EQ(mismatched, Names{"ID"});

    One<std::vector<double>> list;
    mismatched.clear();
    // The number too large becomes a default element and is reported by its index. "1e999" in
    // quotes is reported as well, being text. 1e-400 is too small for a double but simply reads as
    // 0 and is no mismatch.
    JsonFields::FromJsonOverwrite(R"({"v":[1,-2e400,3,"1e999",1e-400]})", list, &mismatched);
    EXPECT_EQ(list.value, (std::vector<double>{1, 0, 3, 0, 0}));
    EXPECT_EQ(mismatched, (Names{"v[1]", "v[3]"}));

    One<std::string> text;
    // Digits inside a string are not a number and must come through unchanged. The 400 nines are
    // beyond a double too, but belong to a key the record doesn't have, so they disturb nothing.
    JsonFields::FromJsonOverwrite(R"({"v":"x 1e999 y","w":)" + std::string(400, '9') + "}", text);
    EXPECT_EQ(text.value, "x 1e999 y");
}

// Paths join member names with dots and put list positions in brackets, as in Quests._save[1].ID.
// Unknown keys such as Other are not reported. Null is reported for Name, a plain string, but not
// for SelectedBike, Precise or Effects.
TEST(JsonFieldsRead, MembersThatDoNotFitAreNamedByPath) {
    Document d;
    Names mismatched;
    JsonFields::FromJsonOverwrite(
        R"({"Version":"7","SelectedBike":null,"Name":null,"Flag":1,"Steering":"On","Ticks":1.5,"Count":-1,)"
        R"("Precise":null,"Music":{"_value":"loud"},"Effects":null,"Quests":{"_save":[{"ID":1},{"ID":true},3]},)"
        R"("Unlocked":"a","Grid":[[1,"x"],{}],"Other":"ignored"})",
        d, &mismatched);
    // null is no mismatch where it means nothing: a non-finite float, no text, no record.
    EXPECT_EQ(mismatched, (Names{"Version", "Name", "Flag", "Steering", "Ticks", "Count", "Music._value",
                                 "Quests._save[1].ID", "Quests._save[2]", "Unlocked", "Grid[0][1]", "Grid[1]"}));
    // Refused members keep their values, yet a list that was itself accepted is rebuilt: in Grid
    // the x becomes 0 and the object in second place an empty row.
    EXPECT_EQ(d.Version, 0);
    EXPECT_EQ(d.Name, "rider");
    EXPECT_EQ(d.Music._value, 0.5f);
    EXPECT_EQ(d.Unlocked, Names{"a"});
    EXPECT_EQ(d.Grid, (std::vector<std::vector<int32_t>>{{1, 0}, {}}));

    mismatched.clear();
    // What the writer produces for a default document must always fit when read back, so nothing
    // may be reported.
    JsonFields::FromJsonOverwrite(JsonFields::ToJson(Document{}), d, &mismatched);
    EXPECT_TRUE(mismatched.empty());
}

// Copying or printing a document recurses once per level: deep texts are refused, whatever their size.
TEST(JsonFieldsRead, NestingIsLimited) {
    // The object counts as the first level and the arrays supply the rest: nested(3) is
    // {"v":[[]]}.
    auto nested = [](size_t levels) {
        return "{\"v\":" + std::string(levels - 1, '[') + std::string(levels - 1, ']') + "}";
    };
    // Exactly the limit still passes and one level more is refused. The 60,000 levels check that a
    // far deeper text ends in the same error and not in exhausted stack.
    EXPECT_NO_THROW(JsonFields::FromJson<QuestSave>(nested(Engine::JsonDetail::kMaxDepth)));
    for (size_t levels : {size_t{Engine::JsonDetail::kMaxDepth + 1}, size_t{60'000}}) {
        try {
            JsonFields::FromJson<QuestSave>(nested(levels));
            ADD_FAILURE() << "no error for " << levels << " levels";
        } catch (const JsonParseError& e) {
            EXPECT_NE(std::string(e.what()).find("nested deeper than 512"), std::string::npos) << e.what();
        }
    }
}

// A huge bad token is quoted cut short, so the error line stays short.
TEST(JsonFieldsRead, ErrorsQuoteOnlyTheStartOfTheBadInput) {
    const std::string huge(1'000'000, 'a');
    // Two ways to fail on the same long token: a string that never ends, and a closed one with a
    // raw control character near its end.
    for (const std::string& text : {"{\"v\":\"" + huge, "{\"v\":\"" + huge + "\x01\"}"}) {
        try {
            JsonFields::FromJson<QuestSave>(text);
            ADD_FAILURE() << "no error";
        } catch (const JsonParseError& e) {
            const std::string what = e.what();
            EXPECT_LT(what.size(), 400u) << what.substr(0, 400);
            EXPECT_NE(what.find("aaaa..."), std::string::npos) << what.substr(0, 400);
        }
    }
    // Up to 80 bytes are kept, and dots are added only when something was cut: 81 letters give 80
    // and the dots. In the last case byte 80 would be the first half of a two-byte character, so
    // the cut moves back to 79.
    EXPECT_EQ(Engine::Log::Excerpt("short"), "short");
    EXPECT_EQ(Engine::Log::Excerpt(std::string(81, 'x')), std::string(80, 'x') + "...");
    // Never cuts a character in two.
    EXPECT_EQ(Engine::Log::Excerpt(std::string(79, 'x') + "\xc3\xa9z"), std::string(79, 'x') + "...");
}

}  // namespace
