/*
 * Checks what the Caster base class does around a cast: sorting hits, guarding the hit buffer and
 * running the registered checks. ScriptedCaster supplies hits from a list of distances, so no
 * physics scene is needed. A cast fills the buffer and sets the hit count; CallChecks is a
 * separate step that passes both to the checks in ascending order. RecordingCheck writes what it
 * receives to a shared log, which the tests compare.
 */
#include "quilo/raycasting/Caster.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Assert.h"
#include "engine/io/Log.h"
#include "quilo/raycasting/QueryProbes.h"
#include "support/EngineFixture.h"

namespace {

using Engine::RaycastHit;
using Quilo::Raycasting::IRaycastCheck;
using QueryProbes::Make;
using QueryProbes::ScriptedCaster;

class RecordingCheck : public IRaycastCheck {
public:
    // The log is borrowed, not owned, so it must outlive the check. The tests declare it before
    // their checks for that reason.
    RecordingCheck(int32_t order, bool answer, std::vector<std::string>* log) : order_(order), answer_(answer), log_(log) {}
    int32_t order() const override { return order_; }
    bool Execute(const RaycastHit&) override { return answer_; }
    bool Execute(std::span<const RaycastHit>) override { return answer_; }
    // Only this overload records, so the log also shows which overload CallChecks uses. An entry
    // such as 2:3/8 means order 2, three hits, a buffer of eight slots.
    bool Execute(int32_t count, std::span<const RaycastHit> hits) override {
        log_->push_back(std::to_string(order_) + ":" + std::to_string(count) + "/" + std::to_string(hits.size()));
        return answer_;
    }

private:
    int32_t order_;
    bool answer_;
    std::vector<std::string>* log_;
};

class CasterTest : public TestSupport::EngineTest {
protected:
    // Automatic updates are off, so casts happen only when a test asks for one.
    ScriptedCaster* MakeCaster(std::vector<float> distances, bool sort, int32_t maxHits = 8) {
        auto* caster = Make<ScriptedCaster>("Caster", [&](ScriptedCaster& c) {
            c.maxHits = maxHits;
            c.m_sortByDistance = sort;
            c.m_updateType = Quilo::Shared::UpdateType::None;
        });
        caster->distances = std::move(distances);
        return caster;
    }
    // Reads the whole buffer, beyond the hit count too, so that slots left over from an earlier
    // cast become visible.
    static std::vector<float> Slots(const ScriptedCaster& caster) {
        std::vector<float> out;
        for (int32_t i = 0; i < caster.maxHitCount(); ++i) out.push_back(caster.GetHitUnsafe(i).distance);
        return out;
    }
};

TEST_F(CasterTest, SortingOrdersOnlyThisCastsHits) {
    struct Case {
        std::vector<float> first;   // an earlier cast, filling the buffer
        std::vector<float> second;  // the cast under test
        bool sort;
        std::vector<float> slots;
    };
    // Sorting must cover the current hits only. After eight nines, a cast of 5, 0, 3 sorts to 0,
    // 3, 5 and leaves five nines behind it. The last row offers nine distances to eight slots: the
    // ninth, 8, is dropped and the count stops at 8.
    const Case cases[] = {
        {{9, 9, 9, 9, 9, 9, 9, 9}, {5, 0, 3}, true, {0, 3, 5, 9, 9, 9, 9, 9}},
        {{9, 9, 9, 9, 9, 9, 9, 9}, {5, 0, 3}, false, {5, 0, 3, 9, 9, 9, 9, 9}},
        {{9, 9, 9, 9, 9, 9, 9, 9}, {4}, true, {4, 9, 9, 9, 9, 9, 9, 9}},
        {{}, {7, 1, 6, 2, 5, 3, 4, 0, 8}, true, {0, 1, 2, 3, 4, 5, 6, 7}},
    };
    for (const Case& c : cases) {
        // The first cast runs unsorted to fill the buffer; sorting is switched on only for the
        // cast under test.
        auto* caster = MakeCaster(c.first, false);
        caster->Cast();
        caster->m_sortByDistance = c.sort;
        caster->distances = c.second;
        caster->Cast();
        EXPECT_EQ(caster->hitCount(), std::min<int32_t>(static_cast<int32_t>(c.second.size()), 8));
        EXPECT_EQ(Slots(*caster), c.slots);
    }
}

// With two hits in four slots, GetHit returns a blank hit for an index outside the count, even
// where a slot exists. GetHitUnsafe checks the buffer size alone, so index 3 is allowed and 4 or
// -1 fails the assertion.
TEST_F(CasterTest, HitAccessorsStayInsideTheBuffer) {
    auto* caster = MakeCaster({2, 1}, false, 4);
    caster->Cast();
    for (int32_t index : {-1, 2, 4, 100}) EXPECT_FALSE(caster->GetHit(index).collider.IsSet()) << index;
    EXPECT_EQ(caster->GetHit(2).distance, 0.0f);
    EXPECT_EQ(caster->GetHit(1).distance, 1.0f);
    EXPECT_EQ(caster->GetHitUnsafe(3).distance, 0.0f);  // beyond the count, inside the buffer
#if ENGINE_ASSERTS_ENABLED
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH((void)caster->GetHitUnsafe(4), "the index lies in the hit buffer");
    EXPECT_DEATH((void)caster->GetHitUnsafe(-1), "the index lies in the hit buffer");
#endif
}

// A size of zero or below means no buffer, and the cast ends with no hits although two are
// scripted. The negative size is also reported by a warning.
TEST_F(CasterTest, NoHitBufferCastsNothing) {
    for (int32_t maxHits : {0, -3}) {
        auto* caster = MakeCaster({1, 2}, true, maxHits);
        caster->Cast();
        EXPECT_EQ(caster->hitCount(), 0) << maxHits;
    }
    EXPECT_TRUE(Log().Contains(Engine::LogLevel::Warning, "maxHits -3 is negative"));
}

// The checks are added as 2, 4, 3, 1 and run as 1, 2, 3. The one that answers false is still
// executed and logged; it is the later ones that are skipped. Once it is removed, the check of
// order 4 gets its turn.
TEST_F(CasterTest, ChecksRunInOrderUntilOneAnswersFalse) {
    std::vector<std::string> log;
    auto* caster = MakeCaster({3, 1}, false);
    RecordingCheck two(2, true, &log), one(1, true, &log), stop(3, false, &log), late(4, true, &log);
    for (IRaycastCheck* check : std::initializer_list<IRaycastCheck*>{&two, &late, &stop, &one})
        caster->AddCheck(check);
    caster->Cast();
    caster->CallChecks();
    EXPECT_EQ(log, (std::vector<std::string>{"1:2/8", "2:2/8", "3:2/8"}));
    log.clear();
    caster->RemoveCheck(&stop);
    caster->CallChecks();
    EXPECT_EQ(log, (std::vector<std::string>{"1:2/8", "2:2/8", "4:2/8"}));
}

// The order serves as the key of a check. Adding the same object again is silently accepted and
// does not make it run twice, while a different object with a taken order is refused with a
// warning.
TEST_F(CasterTest, ACheckWhoseOrderIsTakenIsDroppedWithAWarning) {
    std::vector<std::string> log;
    auto* caster = MakeCaster({1}, false);
    RecordingCheck first(5, true, &log), second(5, true, &log);
    caster->AddCheck(&first);
    caster->AddCheck(&first);  // the same check again: nothing dropped
    EXPECT_EQ(Log().Count(Engine::LogLevel::Warning), 0u);
    caster->AddCheck(&second);
    EXPECT_TRUE(Log().Contains(Engine::LogLevel::Warning, "a check of order 5 is already added"));
    caster->Cast();
    caster->CallChecks();
    EXPECT_EQ(log, (std::vector<std::string>{"5:1/8"}));
    caster->RemoveCheck(&second);  // removes the check of its order
    log.clear();
    caster->CallChecks();
    EXPECT_TRUE(log.empty());
}

TEST_F(CasterTest, ACheckMayRemoveChecksWhileTheyRun) {
    std::vector<std::string> log;
    auto* caster = MakeCaster({1}, false);
    RecordingCheck later(9, true, &log);
    // Removes itself and a later check from inside its own execution, so the iteration in
    // CallChecks has to tolerate the loss of both the current entry and the next. The using
    // declaration for Execute is needed because overriding one overload hides the others.
    struct Remover : RecordingCheck {
        using RecordingCheck::RecordingCheck;
        using RecordingCheck::Execute;
        Quilo::Raycasting::Caster* caster = nullptr;
        IRaycastCheck* victim = nullptr;
        bool Execute(int32_t count, std::span<const RaycastHit> hits) override {
            caster->RemoveCheck(this);
            caster->RemoveCheck(victim);
            return RecordingCheck::Execute(count, hits);
        }
    } remover(1, true, &log);
    remover.caster = caster;
    remover.victim = &later;
    caster->AddCheck(&remover);
    caster->AddCheck(&later);
    // No cast has been made, so the count is 0, yet the checks still run and receive the full
    // buffer of eight. The victim leaves no entry because it was removed before its turn.
    caster->CallChecks();
    EXPECT_EQ(log, (std::vector<std::string>{"1:0/8"}));
}

}  // namespace
