/*
 * Runs one set of cases on two observable holders, which store a value and raise OnValueChanged
 * when a set brings a different one. The suite is typed by holder kind, and each case picks its
 * own element type, from integers to optional text. Handlers record what they receive, and the
 * cases compare that with the stored value. Together they fix what counts as equal, that storing
 * comes before raising, and what happens when a handler throws or sets again.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "game/observable/ObservableValue.h"
#include "game/observable/SerializableObservableValue.h"

using Game::Scripts::Observable::ObservableValue;
using Game::Scripts::Observable::SerializableObservableValue;

namespace {

// A typed suite takes types and not templates, so the holder template is wrapped in a type. A case
// then asks for Of<int32_t>, Of<float> or whatever it needs.
template <template <class> class H>
struct Holder {
    template <class T>
    using Of = H<T>;
};

// Both forms behave the same, so every case runs on both.
template <class K>
class ObservableHolderTest : public ::testing::Test {};
using HolderKinds = ::testing::Types<Holder<ObservableValue>, Holder<SerializableObservableValue>>;
TYPED_TEST_SUITE(ObservableHolderTest, HolderKinds);

// Records each raised value together with what Value() read inside the handler.
template <class H, class T>
struct Recorder {
    std::vector<T> raised;
    std::vector<T> seen;
    // The handler keeps the recorder's address and a reference to the holder, so a recorder has to
    // stay in place and alive for as long as values are set.
    explicit Recorder(H& holder) {
        holder.OnValueChanged += [this, &holder](T v) {
            raised.push_back(v);
            seen.push_back(holder.Value());
        };
    }
};

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

TYPED_TEST(ObservableHolderTest, RaisesOnlyWhenTheValueChanges) {
    using H = typename TypeParam::template Of<int32_t>;
    H holder(0);
    Recorder<H, int32_t> rec(holder);
    // The second 2 in a row is silent, but the return to 1 raises again: a set is compared with
    // the stored value and not with earlier ones.
    for (int32_t v : {1, 2, 2, 1}) holder.SetValue(v);
    EXPECT_EQ(rec.raised, (std::vector<int32_t>{1, 2, 1}));
    EXPECT_EQ(rec.seen, rec.raised);  // stored before the handlers run
    EXPECT_EQ(holder.Value(), 1);

    // The constructor's value already counts as stored, so even the very first set can be silent.
    H same(5);
    Recorder<H, int32_t> sameRec(same);
    same.SetValue(5);
    EXPECT_TRUE(sameRec.raised.empty());
}

TYPED_TEST(ObservableHolderTest, WithoutHandlersASetOnlyStores) {
    typename TypeParam::template Of<bool> flag(false);
    flag.SetValue(true);
    EXPECT_TRUE(flag.Value());
}

// NaN counts as equal to NaN, where a plain == would raise on each repeated set. The two zeros are
// equal too. There is no tolerance: the next float above 1 raises.
TYPED_TEST(ObservableHolderTest, FloatEquality) {
    struct Case {
        float initial, next;
        bool raises;
    };
    const Case cases[] = {
        {kNaN, kNaN, false},  {0.0f, -0.0f, false},
        {-0.0f, 0.0f, false}, {0.25f, 0.25f, false},
        {kInf, kInf, false},  {0.0f, 1.0f, true},
        {1.0f, kNaN, true},   {kNaN, 1.0f, true},
        {kInf, -kInf, true},  {1.0f, std::nextafter(1.0f, 2.0f), true},
    };
    using H = typename TypeParam::template Of<float>;
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.initial << " -> " << c.next);
        H holder(c.initial);
        Recorder<H, float> rec(holder);
        holder.SetValue(c.next);
        EXPECT_EQ(rec.raised.size(), c.raises ? 1u : 0u);
        // An equal value is not stored again: the sign of a zero stays.
        const float expected = c.raises ? c.next : c.initial;
        // Comparison with == cannot tell 0 from -0, so the sign is checked on its own.
        EXPECT_EQ(std::signbit(holder.Value()), std::signbit(expected));
        EXPECT_TRUE(holder.Value() == expected || (std::isnan(holder.Value()) && std::isnan(expected)));
    }
}

TYPED_TEST(ObservableHolderTest, TextEqualityIsOrdinalAndNoTextDiffersFromEmpty) {
    using Text = std::optional<std::string>;
    struct Case {
        Text initial, next;
        bool raises;
    };
    // The first row joins its text at run time, so equality has to come from the characters and
    // not from a shared address.
    const Case cases[] = {
        {"Rider", std::string("Ri") + "der", false},
        {"Rider", "rider", true},
        {"Rider", "Rider ", true},
        {std::nullopt, std::nullopt, false},
        {std::nullopt, "", true},
        {"", std::nullopt, true},
        {"", "", false},
    };
    using H = typename TypeParam::template Of<Text>;
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.initial.value_or("<none>") << " -> " << c.next.value_or("<none>"));
        H holder(c.initial);
        Recorder<H, Text> rec(holder);
        holder.SetValue(c.next);
        // Ends the case on a wrong count, because the first raised entry is read next.
        ASSERT_EQ(rec.raised.size(), c.raises ? 1u : 0u);
        if (c.raises) {
            EXPECT_EQ(rec.raised[0], c.next);
        }
        EXPECT_EQ(holder.Value(), c.raises ? c.next : c.initial);
    }
}

TYPED_TEST(ObservableHolderTest, FailingHandlerStopsTheRestAndKeepsTheNewValue) {
    typename TypeParam::template Of<int32_t> holder(0);
    std::vector<int32_t> before, after;
    holder.OnValueChanged += [&](int32_t v) { before.push_back(v); };
    holder.OnValueChanged += [](int32_t) { throw std::runtime_error("listener failed"); };
    holder.OnValueChanged += [&](int32_t v) { after.push_back(v); };

    // The exception passes out through SetValue. The value was stored before the first handler
    // ran, so it stays.
    EXPECT_THROW(holder.SetValue(3), std::runtime_error);
    EXPECT_EQ(holder.Value(), 3);
    EXPECT_EQ(before, (std::vector<int32_t>{3}));
    EXPECT_TRUE(after.empty());

    holder.SetValue(3);  // already stored: nothing runs, nothing throws
    EXPECT_EQ(before.size(), 1u);
}

TYPED_TEST(ObservableHolderTest, HandlerSeesTheValueItWasRaisedWith) {
    // A handler that sets the value again must not change what the later handlers receive.
    typename TypeParam::template Of<int32_t> holder(0);
    std::vector<int32_t> got;
    holder.OnValueChanged += [&](int32_t v) {
        if (v == 1) holder.SetValue(2);
    };
    holder.OnValueChanged += [&](int32_t v) { got.push_back(v); };
    holder.SetValue(1);
    // The set to 1 enters the first handler, which sets 2. That inner set runs both handlers to
    // the end, so 2 is recorded first, and then the outer set goes on with its own 1.
    EXPECT_EQ(got, (std::vector<int32_t>{2, 1}));
    EXPECT_EQ(holder.Value(), 2);
}

}  // namespace
