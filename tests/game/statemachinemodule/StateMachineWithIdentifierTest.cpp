/*
 * Checks a state machine that picks its states by identifier: the order of exit and enter calls,
 * duplicate and unknown identifiers, an empty list, and states that are destroyed engine
 * components. The states write their calls into a shared log, and the tests compare the whole log,
 * so a surplus call fails as well as an absent one. The machine is given pointers, so the states
 * have to be kept by the test.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "game/statemachinemodule/StateMachineWithIdentifier.h"
#include "support/EngineFixture.h"

using namespace Game::Scripts::StateMachineModule;

namespace {

// None of the states here has R, so it stands for an identifier the machine does not know.
enum class Category { P, Q, R };

using CallLog = std::vector<std::string>;

// Appends its name and the call to a log it holds by reference. States sharing one log show the
// order of calls between them, and the log must outlive them.
class RecordingState : public IStateWithIdentifier<Category> {
public:
    RecordingState(std::string name, Category id, CallLog& log) : name_(std::move(name)), id_(id), log_(log) {}
    Category Identifier() const override { return id_; }
    void Enter() override { log_.push_back(name_ + ".Enter"); }
    void Exit() override { log_.push_back(name_ + ".Exit"); }

private:
    std::string name_;
    Category id_;
    CallLog& log_;
};

class StateMachineWithIdentifierTest : public ::testing::Test {
protected:
    // Declared in this order because the states refer to the log and the machine points to the
    // states.
    CallLog log;
    RecordingState p{"P", Category::P, log};
    RecordingState q{"Q", Category::Q, log};
    StateMachineWithIdentifier<Category> machine{{&p, &q}};
};

TEST_F(StateMachineWithIdentifierTest, SwitchesExitTheCurrentStateThenEnterTheNamedOne) {
    struct Case {
        const char* name;
        std::vector<Category> enters;
        CallLog expected;
    };
    const Case cases[] = {
        {"first enter exits nothing", {Category::P}, {"P.Enter"}},
        {"P then Q", {Category::P, Category::Q}, {"P.Enter", "P.Exit", "Q.Enter"}},
        {"re-entering reloads the state", {Category::P, Category::P}, {"P.Enter", "P.Exit", "P.Enter"}},
    };
    for (const auto& c : cases) {
        // Each row has its own log, states and machine, so no current state carries over from the
        // row before.
        CallLog calls;
        RecordingState sp{"P", Category::P, calls}, sq{"Q", Category::Q, calls};
        StateMachineWithIdentifier<Category> m({&sp, &sq});
        for (Category id : c.enters) m.Enter(id);
        EXPECT_EQ(calls, c.expected) << c.name;
    }
}

TEST_F(StateMachineWithIdentifierTest, TheEarlierOfTwoStatesWithTheSameIdentifierIsAlwaysChosen) {
    RecordingState x{"X", Category::P, log}, y{"Y", Category::P, log};
    StateMachineWithIdentifier<Category> m({&x, &y});
    m.Enter(Category::P);
    // The second entry shows that the search begins at the front again and does not move on to Y,
    // although X is already current.
    m.Enter(Category::P);
    EXPECT_EQ(log, (CallLog{"X.Enter", "X.Exit", "X.Enter"}));
}

// Looking the target up first keeps an unknown identifier from leaving the machine with an exited current state.
TEST_F(StateMachineWithIdentifierTest, AnUnknownIdentifierThrowsAndLeavesTheCurrentStateEntered) {
    machine.Enter(Category::P);
    EXPECT_THROW(machine.Enter(Category::R), std::invalid_argument);
    EXPECT_EQ(log, (CallLog{"P.Enter"}));
    // P.Exit appears only now, which proves that P was still the current state after the failed
    // entry.
    machine.Enter(Category::Q);
    EXPECT_EQ(log, (CallLog{"P.Enter", "P.Exit", "Q.Enter"}));
}

TEST_F(StateMachineWithIdentifierTest, WithoutStatesEveryEnterThrows) {
    // An empty list is accepted on construction; only entering a state fails.
    StateMachineWithIdentifier<Category> empty({});
    EXPECT_THROW(empty.Enter(Category::P), std::invalid_argument);
}

// A state that the engine can destroy while the machine still holds its pointer. The log must be
// set before the first Enter or Exit, which use it unchecked.
class ComponentState : public Engine::Behaviour, public IStateWithIdentifier<Category> {
public:
    Category id = Category::P;
    CallLog* log = nullptr;
    Category Identifier() const override { return id; }
    void Enter() override { log->push_back(Name() + ".Enter"); }
    void Exit() override { log->push_back(Name() + ".Exit"); }
};

class StateMachineComponentsTest : public TestSupport::EngineTest {};

TEST_F(StateMachineComponentsTest, DestroyedComponentStatesAreNeitherExitedNorEntered) {
    auto& runner = Runner();
    CallLog calls;
    auto* a = Engine::GameObject::Create("A")->AddComponent<ComponentState>();
    auto* b = Engine::GameObject::Create("B")->AddComponent<ComponentState>();
    a->log = b->log = &calls;
    b->id = Category::Q;
    StateMachineWithIdentifier<Category> m({a, b});
    m.Enter(Category::P);
    // A frame is run after this, so that the destruction has been carried out before the machine
    // is used again.
    Engine::Object::Destroy(a->gameObject());
    runner.RunFrames(1);
    m.Enter(Category::Q);
    // A destroyed state counts as not found, so P is now unknown although it was in the list given
    // to the machine.
    EXPECT_THROW(m.Enter(Category::P), std::invalid_argument);
    // There is no A.Exit: leaving a destroyed state is skipped and B is entered directly.
    EXPECT_EQ(calls, (CallLog{"A.Enter", "B.Enter"}));
}

}  // namespace
