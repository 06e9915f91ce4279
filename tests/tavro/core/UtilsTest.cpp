/*
 * Checks the general helpers: copies and shuffles of lists, random picks, text and enum
 * conversion, log texts, MD5, the installation id, stored time stamps, fades, aspect and clip
 * lengths. Random helpers are compared with a second generator started from the same seed, which
 * fixes both the result and the number of draws. Time helpers run against a clock that the tests
 * set and advance by hand. Stored values go through Prefs, whose delayed saving is checked by
 * running frames, and the fades are likewise stepped one frame at a time.
 */
#include "tavro/core/Utils.h"

#include <gtest/gtest.h>

#include <map>
#include <regex>
#include <set>
#include <string>
#include <unordered_set>
#include <vector>

#include "engine/animation/AnimationClip.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/routines/Routine.h"
#include "engine/ui/CanvasGroup.h"
#include "tavro/core/localization/Languages.h"
#include "tavro/core/utility/EditorBridge.h"
#include "tavro/core/services/ServicesFixture.h"
#include "tavro/support/CoreFixture.h"

namespace {

using Engine::Clock;
using Engine::DateTime;
using Engine::Prefs;
using Engine::Random;
using Language = Languages::Language;
using Tavro::Utils;

class UtilsTest : public TavroTests::CoreTest {};

TEST_F(UtilsTest, ArrayCopies) {
    const std::vector<std::string> abc{"a", "b", "c"};
    struct Case {
        int32_t index;
        std::vector<std::string> expected;
    };
    // An index outside the list, such as 3 or -1 for three elements, gives an unchanged copy and
    // no error.
    for (const Case& c : {Case{1, {"a", "c"}}, Case{0, {"b", "c"}}, Case{2, {"a", "b"}}, Case{3, abc}, Case{-1, abc}})
        EXPECT_EQ(Utils::CopyAndRemoveAt(abc, c.index), c.expected) << c.index;
    EXPECT_EQ(Utils::CopyAndAddToEnd(std::vector<std::string>{}, std::string("x")), (std::vector<std::string>{"x"}));
    EXPECT_EQ(Utils::CopyAndAddToEnd(abc, std::string("d")), (std::vector<std::string>{"a", "b", "c", "d"}));
    EXPECT_EQ(Utils::CopyArray(abc), abc);
    // A set is walked in sorted order, so the list comes out as 1, 2, 3 however the set was
    // filled.
    EXPECT_EQ(Utils::CopyList(std::set<int>{3, 1, 2}), (std::vector<int>{1, 2, 3}));
}

// The reference draw sequence: for k = n .. 1 swap k - 1 with Range(0, k).
std::vector<int> ReferenceShuffle(std::vector<int> list, int32_t seed, Random& after) {
    // The generator belongs to the caller and is left where the shuffle ended, so its next value
    // can be compared with that of the global one.
    after.InitState(seed);
    // Works from the back: with ten elements the first step swaps position 9 with one of 0 to 9,
    // and the last, k = 1, leaves position 0 where it is.
    for (int32_t k = static_cast<int32_t>(list.size()); k >= 1; --k)
        std::swap(list[static_cast<size_t>(k - 1)], list[static_cast<size_t>(after.Range(0, k))]);
    return list;
}

TEST_F(UtilsTest, ShuffleDrawsExactlyOneNumberPerElement) {
    const std::vector<int> ordered{0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    for (int32_t seed : {1, 7, 12345}) {
        Random reference;
        auto expected = ReferenceShuffle(ordered, seed, reference);
        Random::Global().InitState(seed);
        auto list = ordered;
        Utils::ShuffleThis(list);
        EXPECT_EQ(list, expected) << seed;
        // Equal next values mean that both generators have advanced by the same amount, which an
        // equal order alone would not show.
        EXPECT_EQ(Random::Global().Value(), reference.Value()) << seed;  // no extra draw
        EXPECT_TRUE(std::is_permutation(list.begin(), list.end(), ordered.begin()));
    }
    // Lists of no or one element have nothing to swap, and the global generator must still give
    // the first value that seed 3 produces.
    for (std::vector<int> tiny : {std::vector<int>{}, std::vector<int>{4}}) {
        Random::Global().InitState(3);
        Random reference(3);
        Utils::ShuffleThis(tiny);
        EXPECT_EQ(Random::Global().Value(), reference.Value());  // nothing drawn
    }
}

TEST_F(UtilsTest, ShuffleWithOrWithoutCopy) {
    const std::vector<int> ordered{0, 1, 2, 3, 4, 5, 6, 7};
    auto list = ordered;
    Random::Global().InitState(5);
    auto copy = Utils::Shuffle(list, true);
    EXPECT_EQ(list, ordered);
    EXPECT_NE(copy, ordered);

    // The same seed is set again so that the shuffle in place must arrive at the order the copy
    // got.
    Random::Global().InitState(5);
    auto same = Utils::Shuffle(list, false);
    EXPECT_EQ(list, copy);
    EXPECT_EQ(same, copy);
}

TEST_F(UtilsTest, RandomPicks) {
    const std::vector<int> values{10, 20, 30, 40};
    std::set<int> seen;
    // With 200 draws from four values, the chance of missing one is negligible if each can be
    // picked.
    for (int i = 0; i < 200; ++i) seen.insert(Utils::GetRandomElement(values));
    EXPECT_EQ(seen, (std::set<int>{10, 20, 30, 40}));

    for (int i = 0; i < 50; ++i) {
        // Exactly one element matches, so every draw must give it: index 2 for the value 30, and
        // 40 as the only value above 35.
        EXPECT_EQ(Utils::GetRandomIndex(values, [](int v) { return v == 30; }), 2);
        EXPECT_EQ(Utils::GetRandomElement(values, [](int v) { return v > 35; }), 40);
        // When nothing matches, the condition is dropped and some valid index comes back, so a
        // caller cannot tell this from a match by the index alone.
        int32_t none = Utils::GetRandomIndex(values, [](int) { return false; });
        EXPECT_GE(none, 0);
        EXPECT_LT(none, 4);
    }

    const std::vector<int> empty;
    // The plus turns each lambda into a plain function pointer. Without it the three would have
    // different types and could not stand in one list.
    for (auto pick : {+[](const std::vector<int>& l) { (void)Utils::GetRandomElement(l); },
                      +[](const std::vector<int>& l) { (void)Utils::GetRandomIndex(l, [](int) { return true; }); },
                      +[](const std::vector<int>& l) { (void)Utils::GetRandomElement(l, [](int) { return true; }); }}) {
        try {
            pick(empty);
            ADD_FAILURE() << "no error for an empty list";
        } catch (const std::invalid_argument& e) {
            EXPECT_STREQ(e.what(), "Get Random Element from empty list");
        }
    }

    std::set<Language> languages;
    // 2000 draws are plenty to meet each defined value, and the check below makes sure that the
    // gaps between the numbers are not returned.
    for (int i = 0; i < 2000; ++i) languages.insert(Utils::GetRandomEnum<Language>());
    EXPECT_EQ(languages.size(), Tavro::Enums::Entries<Language>().size());
    for (Language l : languages) EXPECT_TRUE(Tavro::Enums::IsDefined(l));

    int trues = 0;
    Random reference(Random::kDefaultSeed);
    Random::Global().InitState(Random::kDefaultSeed);
    for (int i = 0; i < 100; ++i) {
        bool drawn = Utils::RandomBool();
        // Comparing after every call shows that one bool costs exactly one draw: an extra one
        // would put the two generators out of step.
        EXPECT_EQ(drawn, reference.Value() > 0.5f);
        trues += drawn;
    }
    // Loose bounds on purpose; they catch only a result that leans heavily to one side.
    EXPECT_GT(trues, 20);
    EXPECT_LT(trues, 80);
}

TEST_F(UtilsTest, RandomChildSkipsEmptyConversions) {
    auto* parent = Engine::GameObject::Create("parent");
    std::vector<Engine::GameObject*> children;
    for (const char* name : {"skip", "pick", "skip"}) {
        children.push_back(Engine::GameObject::Create(name));
        children.back()->transform()->SetParent(parent->transform());
    }
    // Gives null for two of the three children, so the pick has to pass over them and return the
    // middle one each time.
    auto converter = [](Engine::Transform* t) -> Engine::GameObject* {
        return t->gameObject()->Name() == "pick" ? t->gameObject() : nullptr;
    };
    for (int i = 0; i < 20; ++i) EXPECT_EQ(Utils::GetRandomElement(*parent->transform(), converter), children[1]);
    EXPECT_EQ(Utils::GetRandomElement(*children[0]->transform(), converter), nullptr);  // no children
    auto never = [](Engine::Transform*) -> Engine::GameObject* { return nullptr; };
    // When every child converts to null the search must end with null and not go on drawing.
    EXPECT_EQ(Utils::GetRandomElement(*parent->transform(), never), nullptr);
    Engine::Object::DestroyImmediate(parent);
}

TEST_F(UtilsTest, TextToEnum) {
    struct Case {
        const char* text;
        Language expected;
    };
    // Names match in any case, and spaces or tabs around the text are ignored. A decimal number
    // with at most one sign is accepted if it belongs to a defined value. 4294967306 is 2^32 + 10
    // and would turn into English if it were cut to 32 bits. The default is Turkish, not None, so
    // that "0" can be told from a failure.
    const Case cases[] = {
        {"english", Language::English},
        {"English", Language::English},
        {"RUSSIAN", Language::Russian},
        {" Russian\t", Language::Russian},
        {"SerboCroatian", Language::SerboCroatian},
        {"10", Language::English},
        {"+30", Language::Russian},
        {" 53 ", Language::Taiwanese},
        {"0", Language::None},
        {"99", Language::Turkish},     // names no value: the default
        {"45", Language::Turkish},
        {"-1", Language::Turkish},
        {"4294967306", Language::Turkish},
        {"+-10", Language::Turkish},
        {"10x", Language::Turkish},
        {"0x0A", Language::Turkish},
        {"Eng", Language::Turkish},
        {"English,Russian", Language::Turkish},
        {"", Language::Turkish},
        {"   ", Language::Turkish},
        {"Engl\xC3\xADsh", Language::Turkish},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Utils::ToEnum(c.text, Language::Turkish), c.expected) << '"' << c.text << '"';
    // Without a default of the caller's, text that cannot be converted gives None.
    EXPECT_EQ(Utils::ToEnum<Language>("french"), Language::French);
    EXPECT_EQ(Utils::ToEnum<Language>("nonsense"), Language::None);
    EXPECT_EQ(Utils::ToEnum<Language>("99"), Language::None);
}

TEST_F(UtilsTest, LogTexts) {
    EXPECT_EQ(Utils::EnumerableToString(std::vector<std::string>{"a", "b"}), "0:\ta\n1:\tb\n");
    EXPECT_EQ(Utils::EnumerableToString(std::vector<int>{}), "");
    EXPECT_EQ(Utils::ConvertToString(std::vector<float>{0.5f, 2.0f}), "Length = 2\n0:\t0.5\n1:\t2\n");
    EXPECT_EQ(Utils::ConvertToString(std::vector<bool>{true, false}), "Length = 2\n0:\tTrue\n1:\tFalse\n");
    // A value without a name is written as its number, here 45.
    EXPECT_EQ(Utils::ConvertToString(std::vector<Language>{Language::Greek, static_cast<Language>(45)}),
              "Length = 2\n0:\tGreek\n1:\t45\n");
    EXPECT_EQ(Utils::ConvertToString(std::vector<int>{}), "Length = 0\n");
    // For a map the key takes the place of the index.
    EXPECT_EQ(Utils::ConvertToString(std::map<std::string, int>{{"coins", 5}, {"gems", -2}}),
              "Length = 2\ncoins:\t5\ngems:\t-2\n");
}

TEST_F(UtilsTest, UnencodeHtmlDeletesNumericReferences) {
    struct Case {
        const char* text;
        const char* expected;
    };
    // Everything from "&#" up to the next ";" is deleted without looking at what lies between, so
    // "&# b;" goes too. In "&&#39;#39;" the inner reference is cut out and the remaining "&" and
    // "#39;" form a new one, which stays. Named references such as "&amp;" are not touched.
    const Case cases[] = {
        {"It&#39;s here", "Its here"},
        {"&#1;&#2;", ""},
        {"a&#x27;b&#39;c", "abc"},
        {"&&#39;#39;", "&#39;"},  // the scan goes on from the removal, not from the start
        {"a &# b; c", "a  c"},
        {"plain &amp; text", "plain &amp; text"},
        {"cut &#39", "cut &#39"},  // no ";": the reference stays
        {"x&#1;y &#2", "xy &#2"},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(Utils::UnencodeHtml(c.text), c.expected) << c.text;
}

TEST_F(UtilsTest, AddPutsTheValueNameIntoTheSet) {
    std::unordered_set<std::string> names;
    Utils::Add(names, Language::English);
    Utils::Add(names, Language::English);
    // No name belongs to 44, so the number itself goes into the set; English, added twice, is
    // there once.
    Utils::Add(names, static_cast<Language>(44));
    EXPECT_EQ(names, (std::unordered_set<std::string>{"English", "44"}));
}

TEST_F(UtilsTest, Md5MatchesRfc1321) {
    struct Case {
        std::string text;
        const char* digest;
    };
    // The last three lengths sit at the edges of MD5's 64-byte blocks. 55 bytes plus one padding
    // byte and the 8-byte length fill a block exactly, 56 bytes force a second block, and 64 bytes
    // are a full block before any padding.
    const Case cases[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"a", "0cc175b9c0f1b6a831c399e269772661"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "d174ab98d277d9f5a5611c2c9f419d9f"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57edf4a22be3c955ac49da2e2107b67a"},
        {"\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82, \xD0\xBC\xD0\xB8\xD1\x80", "464899b4b50fc966ad2753ca039e7378"},
        {std::string(55, 'x'), "04364420e25c512fd958a70738aa8f72"},
        {std::string(56, 'x'), "668a72d5ba17f08e62dabcafad6db14b"},
        {std::string(64, 'x'), "c1bb4f81d892b2d57947682aeb252456"},
    };
    for (const auto& c : cases) EXPECT_EQ(Utils::Md5Sum(c.text), c.digest) << c.text.size();
}

TEST_F(UtilsTest, InstallationIdIsMadeOnceAndKept) {
    EXPECT_FALSE(Prefs::HasKey("UID"));
    std::string uid = Utils::GetUID();
    // The form of a random UUID: the third group starts with 4 and the fourth with 8, 9, a or b.
    // With its four dashes it has 36 characters.
    EXPECT_TRUE(std::regex_match(uid, std::regex("[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}")))
        << uid;
    EXPECT_TRUE(Prefs::HasKey("UID"));
    EXPECT_EQ(Prefs::GetString("UID"), uid);
    EXPECT_EQ(Utils::GetUID(), uid);

    Prefs::DeleteAll();
    // The id exists only in the store, so deleting the store gives a new one.
    EXPECT_NE(Utils::GetUID(), uid);  // another installation

    // The key exists but holds a number, so checking for the key alone would not be enough to
    // decide that an id is there.
    Prefs::SetInt("UID", 5);  // a damaged store never yields an empty id
    EXPECT_EQ(Utils::GetUID().size(), 36u);
}

TEST_F(UtilsTest, TimeStampIsTheLocalDatesBinaryForm) {
    // The second argument is the zone's offset in seconds, here three hours. It does not show up
    // in the stored number, which is built from the UTC moment.
    Clock::SetFixed(DateTime(2024, 1, 2, 3, 4, 5), 3 * 3600);
    Utils::SetCurrentTimeToPref("stamp");
    // 10 in the top bits, then the UTC moment in ticks: 638397614450000000 - 2^63.
    EXPECT_EQ(Prefs::GetString("stamp"), "-8584974422404775808");
}

TEST_F(UtilsTest, HasTimePassed) {
    using namespace std::chrono_literals;
    // Without a stamp the answer is the default passed in. In the checks after this pair the
    // default is the opposite of the expected answer, so falling back to it would be noticed.
    EXPECT_TRUE(Utils::HasTimePassed("stamp", 0, true));  // nothing stored
    EXPECT_FALSE(Utils::HasTimePassed("stamp", 0, false));

    Utils::SetCurrentTimeToPref("stamp");
    // The delay must be exceeded, not just reached: at the very moment of the stamp even a delay
    // of zero has not passed.
    EXPECT_FALSE(Utils::HasTimePassed("stamp", Utils::TimeSpan(0), true));
    Clock::Advance(1e-7);  // one tick
    EXPECT_TRUE(Utils::HasTimePassed("stamp", Utils::TimeSpan(0), false));

    // A plain integer counts days, while a TimeSpan or a chrono literal gives the delay itself.
    EXPECT_FALSE(Utils::HasTimePassed("stamp", 1, true));
    // Together with the tick above this makes exactly 24 hours, the boundary that the next line
    // checks.
    Clock::Advance(24 * 3600.0 - 1e-7);
    EXPECT_FALSE(Utils::HasTimePassed("stamp", 1, true));  // exactly one day later
    Clock::Advance(1.0);
    EXPECT_TRUE(Utils::HasTimePassed("stamp", 1, false));
    EXPECT_TRUE(Utils::HasTimePassed("stamp", 24h, false));
    EXPECT_FALSE(Utils::HasTimePassed("stamp", 25h, true));
    EXPECT_TRUE(Utils::HasTimePassed("stamp", -3, false));

    // Delays beyond the calendar never pass; negative ones have always passed.
    EXPECT_FALSE(Utils::HasTimePassed("stamp", 2147483647, true));
    // Written as a subtraction because 2147483648 does not fit an int, so the smallest int cannot
    // be written as one literal.
    EXPECT_TRUE(Utils::HasTimePassed("stamp", -2147483647 - 1, false));
    EXPECT_FALSE(Utils::HasTimePassed("stamp", Utils::TimeSpan::max(), true));
}

TEST_F(UtilsTest, TimeStampKeepsItsMomentAcrossATimeZoneChange) {
    Clock::SetFixed(DateTime(2024, 6, 1, 12, 0, 0), 3 * 3600);
    Utils::SetCurrentTimeToPref("stamp");
    // The local times of the two zones differ by eight hours. If the comparison used them and not
    // the UTC moment, the checks below would be off by that much.
    Clock::SetFixed(DateTime(2024, 6, 1, 12, 0, 0), -5 * 3600);  // same moment, another zone
    EXPECT_FALSE(Utils::HasTimePassed("stamp", Utils::TimeSpan(0), true));
    Clock::Advance(1.0);
    EXPECT_TRUE(Utils::HasTimePassed("stamp", Utils::TimeSpan(0), false));
    // Exactly one second has gone by, which again does not count as passed.
    EXPECT_FALSE(Utils::HasTimePassed("stamp", std::chrono::seconds(1), true));
}

TEST_F(UtilsTest, UnreadableTimeStampGivesTheDefault) {
    struct Case {
        const char* text;
        bool readable;
        bool passed;
    };
    // The readable rows depend on the clock standing at 2024-01-02 03:04:05 UTC, which this test
    // takes from its fixture. One second is 10000000 ticks, the difference between the two plain
    // tick values. Signs are allowed, but a leading space or trailing letters make the text
    // unreadable.
    const Case cases[] = {
        {"abc", false, false},
        {"12x", false, false},
        {" -8584974422404775808", false, false},
        {"9223372036854775808", false, false},  // beyond 64 bits
        {"4611686018427387903", false, false},  // no kind bits, ticks past the calendar
        {"638397614450000000", true, false},    // no kind bits: the ticks as they are, which is now
        {"638397614440000000", true, true},     // one second earlier
        {"-8584974422404775808", true, false},  // now, as a local date
    };
    for (const auto& c : cases) {
        Prefs::SetString("stamp", c.text);
        // Trying both defaults tells the two kinds apart: an unreadable stamp follows the default,
        // a readable one gives the same answer for either.
        for (bool defVal : {false, true})
            EXPECT_EQ(Utils::HasTimePassed("stamp", Utils::TimeSpan(0), defVal), c.readable ? c.passed : defVal)
                << c.text << " default " << defVal;
    }
    Prefs::SetInt("stamp", 5);  // another type reads as no text
    EXPECT_TRUE(Utils::HasTimePassed("stamp", 0, true));
}

TEST_F(UtilsTest, CalcMultiplier) {
    struct Case {
        float current, target, duration, expected;
    };
    // The speed is the distance divided by the duration, so going from 10 down to 0 in 2 also
    // gives 5. A duration of zero gives 0 instead of a division by zero, and a negative one passes
    // its sign on: 3 / -1 = -3.
    for (const Case& c : {Case{0, 10, 2, 5}, Case{10, 0, 2, 5}, Case{1, 1, 3, 0}, Case{0, 10, 0, 0}, Case{0, 3, -1, -3}})
        EXPECT_FLOAT_EQ(Utils::CalcMultiplier(c.current, c.target, c.duration), c.expected);
    // For vectors the distance is the length of the difference: 5 for (3, 4, 0), and 5 / 0.5 = 10.
    EXPECT_FLOAT_EQ(Utils::CalcMultiplier(Engine::Vector3(0, 0, 0), Engine::Vector3(3, 4, 0), 0.5f), 10.0f);
    EXPECT_FLOAT_EQ(Utils::CalcMultiplier(Engine::Vector3(0, 0, 0), Engine::Vector3(3, 4, 0), 0.0f), 0.0f);
}

TEST_F(UtilsTest, EditorQuestionsHaveTheBuiltApplicationsAnswers) {
    using Tavro::Utility::EditorBridge;
    EXPECT_FALSE(Utils::isEditor());
    EXPECT_TRUE(EditorBridge::isPlaying());
    EXPECT_TRUE(EditorBridge::GetBoolEditorPrefs("analyticsdebugmodeeditro", true));
    EXPECT_FALSE(EditorBridge::GetBoolEditorPrefs("analyticsdebugmodeeditro", false));
    bool ran = false;
    // Outside the editor the call is refused and the action is dropped, not put off until later.
    EXPECT_FALSE(EditorBridge::DelayCallIfNotPlaying([&] { ran = true; }));
    EXPECT_FALSE(ran);
    EXPECT_FALSE(EditorBridge::DisplayDialog("t", "m", "ok", "cancel"));
    EXPECT_EQ(EditorBridge::LoadAssetAtPathOrFindType("Assets/x.asset"), nullptr);
    Engine::Platform::SetCurrent(Engine::RuntimePlatform::Android);
    EXPECT_EQ(Utils::GetTargetPlatform(), Engine::RuntimePlatform::Android);
    EXPECT_EQ(Utils::GetApplicationBundle(Engine::RuntimePlatform::IPhone), Engine::Platform::ApplicationId());
    Engine::Platform::SetCurrent(Engine::RuntimePlatform::Editor);
    EXPECT_TRUE(Utils::isEditor());
}

// Writes to the store reach the disk through one save queued for the next frame's drain.
class UtilsSaveTest : public TavroTests::ServicesTest {};

TEST_F(UtilsSaveTest, InstallationIdAndTimeStampsQueueOneSaveForTheNextFrame) {
    auto& runner = Runner();
    // Lets a save that is already waiting go through first, so that the count taken next is a
    // steady base.
    runner.RunFrames(1);
    const int32_t saves = Prefs::SaveCount();
    const std::string uid = Utils::GetUID();
    Utils::SetCurrentTimeToPref("stamp");
    Utils::SetCurrentTimeToPref("other");
    EXPECT_EQ(Utils::GetUID(), uid);
    // Three writes have been made and nothing is saved yet; the writes of one frame share the save
    // made in the next.
    EXPECT_EQ(Prefs::SaveCount(), saves);
    runner.RunFrames(1);
    EXPECT_EQ(Prefs::SaveCount(), saves + 1);
    // Further frames without writes must not save again.
    runner.RunFrames(2);
    EXPECT_EQ(Prefs::SaveCount(), saves + 1);
    const std::string stamp = Prefs::GetString("stamp");

    Prefs::Load();  // what the next launch reads
    EXPECT_EQ(Utils::GetUID(), uid);
    EXPECT_EQ(Prefs::GetString("stamp"), stamp);
    EXPECT_TRUE(Prefs::HasKey("other"));

    // A write after the queue was emptied has to queue a new save, so a flag left set by the first
    // one would fail here.
    Utils::SetCurrentTimeToPref("stamp");
    runner.RunFrames(1);
    EXPECT_EQ(Prefs::SaveCount(), saves + 2);
}

// Utilities over engine objects: a running engine whose last frame lasted 0.1 s.
class UtilsEngineTest : public TavroTests::ServicesTest {
protected:
    void SetUp() override {
        // The base must be set up first, because it provides the runner used on the next line.
        ServicesTest::SetUp();
        Runner().SetFrameTime(0.1f);
        // One frame is run so that the time step is already 0.1 s when a test starts its first
        // routine.
        Runner().RunFrames(1);
        // The routines run on an object separate from the panel, so deactivating or destroying the
        // panel does not stop them by itself.
        host = Engine::GameObject::Create("Host")->AddComponent<Engine::Behaviour>();
        group = Engine::GameObject::Create("Panel")->AddComponent<Engine::CanvasGroup>();
    }
    Engine::Action<> Record(const std::string& name) {
        return [this, name] {
            events.push_back(name + "@" + std::to_string(group->Alpha()) +
                             (group->gameObject()->ActiveSelf() ? " active" : " inactive"));
        };
    }
    Engine::Behaviour* host = nullptr;
    Engine::CanvasGroup* group = nullptr;
    std::vector<std::string> events;
};

TEST_F(UtilsEngineTest, FadeActionIsLinearInUnscaledTimeAndActivatesBeforeFadingIn) {
    // With the time scale at zero, only a fade that uses unscaled time makes any progress.
    Engine::Time::SetTimeScale(0.0f);
    group->SetAlpha(0.0f);
    group->gameObject()->SetActive(false);
    host->StartRoutine(Utils::FadeAction(group, 1.0f, 0.5f, Record("cb"), true));
    EXPECT_TRUE(group->gameObject()->ActiveSelf());
    // The first step is taken while the routine starts: before any further frame the alpha is
    // already 0.1 / 0.5 = 0.2. Each of the four frames adds another 0.2, up to exactly 1.
    std::vector<float> alphas{group->Alpha()};
    for (int i = 0; i < 4; ++i) {
        Runner().RunFrames(1);
        alphas.push_back(group->Alpha());
    }
    EXPECT_NEAR(alphas[0], 0.2f, 1e-5f);
    EXPECT_NEAR(alphas[1], 0.4f, 1e-5f);
    EXPECT_NEAR(alphas[2], 0.6f, 1e-5f);
    EXPECT_NEAR(alphas[3], 0.8f, 1e-5f);
    EXPECT_FLOAT_EQ(alphas[4], 1.0f);
    // The frame that reaches the target does not call back yet; the callback comes within the
    // frames run next.
    EXPECT_TRUE(events.empty());
    Runner().RunFrames(3);
    EXPECT_EQ(events, (std::vector<std::string>{"cb@1.000000 active"}));
}

TEST_F(UtilsEngineTest, FadeActionEnds) {
    struct Case {
        const char* name;
        float from, target, duration;
        bool toggle;
        int frames;  // run before the check
        std::vector<std::string> events;
    };
    // A fade over 0.2 s takes two steps of 0.1 s, so three frames are enough to see its callback,
    // while zero frames show that it has not come yet. With no duration, or no distance to cover,
    // the routine finishes inside the start call. The object is switched off only when the flag is
    // set and the target is 0, and that happens before the callback.
    const std::vector<Case> cases = {
        {"no duration: at once, without a frame", 1.0f, 0.3f, 0.0f, false, 0, {"cb@0.300000 active"}},
        {"no duration, to 0 with the object: deactivated at once", 1.0f, 0.0f, 0.0f, true, 0, {"cb@0.000000 inactive"}},
        {"a negative target is 0", 1.0f, -2.0f, 0.0f, false, 0, {"cb@0.000000 active"}},
        {"to 0 with the object: deactivated at the end", 1.0f, 0.0f, 0.2f, true, 0, {}},
        {"to 0 with the object, after the fade", 1.0f, 0.0f, 0.2f, true, 3, {"cb@0.000000 inactive"}},
        {"to 0 without the object", 1.0f, 0.0f, 0.2f, false, 3, {"cb@0.000000 active"}},
        {"already at the target", 0.5f, 0.5f, 1.0f, true, 0, {"cb@0.500000 active"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        events.clear();
        // The case before may have left the panel inactive, and its alpha is wherever that fade
        // ended.
        group->gameObject()->SetActive(true);
        group->SetAlpha(c.from);
        host->StartRoutine(Utils::FadeAction(group, c.target, c.duration, Record("cb"), c.toggle));
        Runner().RunFrames(c.frames);
        EXPECT_EQ(events, c.events);
        // One case is checked in the middle of its fade. Left running, it would go on changing the
        // alpha and add its event to the next case.
        host->StopAllRoutines();
    }
}

TEST_F(UtilsEngineTest, FadeActionStopsWithoutCallingBackOnceTheGroupIsDestroyed) {
    group->SetAlpha(1.0f);
    auto handle = host->StartRoutine(Utils::FadeAction(group, 0.0f, 1.0f, Record("cb"), true));
    Engine::Object::Destroy(group->gameObject());
    // 15 frames are 1.5 s, longer than the fade of 1 s, so a routine that missed the destruction
    // would have called back by now.
    Runner().RunFrames(15);
    EXPECT_FALSE(handle.IsRunning());
    EXPECT_TRUE(events.empty());
}

TEST_F(UtilsEngineTest, AspectDeltaPlacesTheMainCameraBetweenTheBounds) {
    // There is no main camera yet, and the answer is 0 instead of a failure.
    EXPECT_EQ(Utils::GetAspectDelta(1.0f, 2.0f), 0.0f);
    auto* go = Engine::GameObject::Create("Camera");
    // The tag is what makes this the main camera, which the helper looks up itself.
    go->SetTag("MainCamera");
    auto* camera = go->AddComponent<Engine::Camera>();
    struct Case {
        float aspect, min, max, delta;
    };
    // The result is (aspect - min) / (max - min), held between 0 and 1: 1.25 between 1 and 2 gives
    // 0.25, and 3 gives 1. Swapped bounds work as well, since (1.5 - 2) / (1 - 2) is 0.5.
    const Case cases[] = {
        {1.5f, 1.0f, 2.0f, 0.5f},         {1.25f, 1.0f, 2.0f, 0.25f},     {0.5f, 1.0f, 2.0f, 0.0f},
        {3.0f, 1.0f, 2.0f, 1.0f},         {1.5f, 2.0f, 1.0f, 0.5f},       {16.0f / 9.0f, 4.0f / 3.0f, 16.0f / 9.0f, 1.0f},
        {4.0f / 3.0f, 4.0f / 3.0f, 16.0f / 9.0f, 0.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.aspect);
        camera->SetAspect(c.aspect);
        EXPECT_NEAR(Utils::GetAspectDelta(c.min, c.max), c.delta, 1e-5f);
    }
}

TEST_F(UtilsEngineTest, ClipLengthByName) {
    auto controller = std::make_shared<Engine::AnimatorController>("Panel");
    controller->AddState("Idle", Engine::AnimationClip::Builder("Idle").Length(1.5f).Build());
    controller->AddState("Show", Engine::AnimationClip::Builder("Show").Length(0.25f).Build());
    // A second clip with the same name but another length. The lookup goes by clip name and takes
    // the first match, so 0.25 is expected and not 4.
    controller->AddState("Show again", Engine::AnimationClip::Builder("Show").Length(4.0f).Build());
    auto* animator = group->gameObject()->AddComponent<Engine::Animator>();
    // The animator has no controller yet. This is handled like an unknown clip: length 0 and an
    // error that names the game object and the clip.
    EXPECT_EQ(Utils::GetClipLength(*animator, "Show"), 0.0f);
    EXPECT_TRUE(Log().Contains(Engine::LogLevel::Error, "Animator [Panel] have no clip with name: Show"));
    animator->SetRuntimeAnimatorController(controller);
    EXPECT_FLOAT_EQ(Utils::GetClipLength(*animator, "Show"), 0.25f);
    EXPECT_FLOAT_EQ(Utils::GetClipLength(*animator, "Idle"), 1.5f);
    Log().Clear();
    EXPECT_EQ(Utils::GetClipLength(*animator, "Hide"), 0.0f);
    EXPECT_TRUE(Log().Contains(Engine::LogLevel::Error, "Animator [Panel] have no clip with name: Hide"));
}

}  // namespace
