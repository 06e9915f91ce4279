/*
 * Checks how an event built on SafeEvent calls its listeners when they throw, subscribe,
 * unsubscribe, clear, invoke again or destroy the event in the middle of a pass. Four recorders
 * share one list of calls, so each expected list gives both who was called and in what order. A
 * recorder's one-time hook makes the change during its own call, and a second pass then shows
 * which subscriptions are left. Errors are read from the captured log, since a listener's
 * exception is expected to stay inside the pass.
 */
#include "tavro/core/SafeEvent.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/io/Log.h"

namespace {

using Engine::Action;
using Engine::LogLevel;
using Tavro::SafeEvent;

using IntEvent = SafeEvent<Action<int>>;

// Listeners bound to member functions, so a fresh binding finds the subscribed one. A hook runs once,
// after the listener has recorded its call.
struct Recorder {
    // Points at the list shared by all recorders of a test, which must outlive them; sharing it is
    // what makes the order between listeners visible.
    std::vector<std::string>* calls;
    std::string name;
    std::function<void()> hook;
    bool fail = false;

    void Hear(int value) {
        // The call is recorded before the hook and the throw, so a listener that fails or changes
        // the event still shows up in the expected list.
        calls->push_back(name + std::to_string(value));
        // The member is emptied before the hook runs. When the hook invokes the event again and
        // reaches this same listener, the nested call only records itself instead of recursing
        // without end.
        if (hook) std::exchange(hook, nullptr)();
        // Throwing comes last, so one call can first change the subscriptions and then fail, as
        // the "then throws" cases need.
        if (fail) throw std::logic_error(name + " broke");
    }
    // Builds a new binding on each call. Unsubscribing with it works only because bindings of the
    // same object and method compare equal.
    Action<int> Listener() { return Action<int>::Bind(this, &Recorder::Hear); }
};

class SafeEventTest : public ::testing::Test {
public:
    std::vector<std::string> calls;
    Recorder a{&calls, "a"}, b{&calls, "b"}, c{&calls, "c"}, d{&calls, "d"};
    Engine::ScopedLogCapture log;

    // Subscribes in the order a, b, c, d, on which the expected lists depend.
    void SubscribeAll(IntEvent& e) {
        for (Recorder* r : {&a, &b, &c, &d}) e += r->Listener();
    }
    // Starts from an empty list and returns a copy, so the result holds just the calls of this
    // pass, including those of passes nested in it.
    std::vector<std::string> Pass(IntEvent& e, int value) {
        calls.clear();
        e.Invoke(value);
        return calls;
    }
};

using Calls = std::vector<std::string>;

TEST_F(SafeEventTest, ListenersAreHeldOnceByIdentity) {
    IntEvent e;
    EXPECT_FALSE(e);
    e += a.Listener();
    e += a.Listener();  // a fresh binding of the same method and object
    EXPECT_EQ(e.Count(), 1);
    EXPECT_EQ(Pass(e, 1), (Calls{"a1"}));

    e -= a.Listener();
    EXPECT_EQ(e.Count(), 0);
    EXPECT_FALSE(e);

    e += Action<int>();  // empty listeners are never added
    EXPECT_EQ(e.Count(), 0);
    // Removing an absent listener must leave no trace: the b added on the next line still counts
    // as one.
    e -= b.Listener();  // not subscribed: nothing changes
    e += b.Listener();
    e -= c.Listener();
    EXPECT_EQ(e.Count(), 1);
    EXPECT_TRUE(e);

    Action<int> lambda = [this](int v) { calls.push_back("l" + std::to_string(v)); };
    e += lambda;
    e += lambda;  // copies of one lambda action are the same listener
    EXPECT_EQ(e.Count(), 2);
    EXPECT_EQ(Pass(e, 3), (Calls{"b3", "l3"}));
    e -= lambda;
    EXPECT_EQ(e.Count(), 1);

    // A single action converts to an event: a bound one becomes its only listener, an empty one
    // gives an event with none.
    IntEvent converted = c.Listener();
    EXPECT_EQ(converted.Count(), 1);
    IntEvent empty = Action<int>();
    EXPECT_FALSE(empty);
}

TEST_F(SafeEventTest, ListsAreCopies) {
    IntEvent e;
    SubscribeAll(e);
    auto list = e.CopyToList();
    auto array = e.GetInvocationList();
    list.clear();
    array.pop_back();
    EXPECT_EQ(e.Count(), 4);
    ASSERT_EQ(e.GetInvocationList().size(), 4u);
    EXPECT_TRUE(e.GetInvocationList()[3] == d.Listener());
    EXPECT_TRUE(e.CopyToList().front() == a.Listener());
    e.Clear();
    EXPECT_FALSE(e);
    EXPECT_TRUE(e.GetInvocationList().empty());
}

TEST_F(SafeEventTest, ThrowingListenerIsLoggedAndDroppedWhileOthersRun) {
    IntEvent e;
    e += a.Listener();
    b.fail = true;
    e += b.Listener();
    e += c.Listener();
    EXPECT_EQ(Pass(e, 1), (Calls{"a1", "b1", "c1"}));
    ASSERT_EQ(log->Entries().size(), 1u);
    const auto entry = log->Entries()[0];
    EXPECT_EQ(entry.level, LogLevel::Exception);
    // The message is built from the exception's type name and its text, here "logic_error" and "b
    // broke".
    EXPECT_EQ(entry.message, "SafeEvent logic_error - b broke");
    EXPECT_EQ(e.Count(), 2);

    // The listener that threw was dropped by the first pass, so this one neither calls b nor logs
    // again.
    EXPECT_EQ(Pass(e, 2), (Calls{"a2", "c2"}));
    EXPECT_EQ(log->Entries().size(), 1u);
}

TEST_F(SafeEventTest, ExceptionsOfAnyTypeAreCaught) {
    IntEvent e;
    // An int has no message to read, so the log entry ends after the dash with only the type
    // named.
    e += [](int) { throw 42; };
    e += a.Listener();
    EXPECT_EQ(Pass(e, 5), (Calls{"a5"}));
    ASSERT_EQ(log->Count(LogLevel::Exception), 1u);
    EXPECT_EQ(log->Entries()[0].message, "SafeEvent int - ");
    EXPECT_EQ(e.Count(), 1);
}

// One pass over [a, b, c, d] in which b changes the subscriptions during its call.
TEST_F(SafeEventTest, ChangesDuringAPassStaySafe) {
    struct Case {
        const char* name;
        std::function<void(SafeEventTest&, IntEvent&)> duringB;
        bool bFails;
        Calls firstPass;
        Calls secondPass;
    };
    // When b re-subscribes, the list becomes a, c, d, b, and the running pass goes on to c and d
    // and then reaches the new b, giving a second "b1". If b also fails, the first throw must not
    // take the new subscription with it; the second call throws too, and only then is b gone from
    // the next pass. A nested pass runs completely before the outer one resumes at c.
    const Case cases[] = {
        {"b removes itself", [](SafeEventTest& t, IntEvent& e) { e -= t.b.Listener(); }, false,
         {"a1", "b1", "c1", "d1"}, {"a2", "c2", "d2"}},
        {"b removes itself, then throws", [](SafeEventTest& t, IntEvent& e) { e -= t.b.Listener(); }, true,
         {"a1", "b1", "c1", "d1"}, {"a2", "c2", "d2"}},
        {"b removes c before its turn", [](SafeEventTest& t, IntEvent& e) { e -= t.c.Listener(); }, false,
         {"a1", "b1", "d1"}, {"a2", "b2", "d2"}},
        {"b removes c and d", [](SafeEventTest& t, IntEvent& e) { e -= t.c.Listener(); e -= t.d.Listener(); }, false,
         {"a1", "b1"}, {"a2", "b2"}},
        {"b removes a, already called", [](SafeEventTest& t, IntEvent& e) { e -= t.a.Listener(); }, false,
         {"a1", "b1", "c1", "d1"}, {"b2", "c2", "d2"}},
        {"b clears the event", [](SafeEventTest&, IntEvent& e) { e.Clear(); }, false, {"a1", "b1"}, {}},
        {"b re-subscribes itself", [](SafeEventTest& t, IntEvent& e) { e -= t.b.Listener(); e += t.b.Listener(); },
         false, {"a1", "b1", "c1", "d1", "b1"}, {"a2", "c2", "d2", "b2"}},
        {"b re-subscribes itself, then throws",
         [](SafeEventTest& t, IntEvent& e) { e -= t.b.Listener(); e += t.b.Listener(); }, true,
         {"a1", "b1", "c1", "d1", "b1"}, {"a2", "c2", "d2"}},
        {"b invokes the event again", [](SafeEventTest& t, IntEvent& e) { t.calls.push_back("|"); e.Invoke(9); },
         false, {"a1", "b1", "|", "a9", "b9", "c9", "d9", "c1", "d1"}, {"a2", "b2", "c2", "d2"}},
    };
    for (const auto& k : cases) {
        IntEvent e;
        SubscribeAll(e);
        // The hook refers to this iteration's case and event, which is sound because the first
        // pass below uses it up.
        b.hook = [&] { k.duringB(*this, e); };
        b.fail = k.bFails;
        EXPECT_EQ(Pass(e, 1), k.firstPass) << k.name;
        // Failing is switched off so that the second pass shows only what the first one left
        // subscribed.
        b.fail = false;
        EXPECT_EQ(Pass(e, 2), k.secondPass) << k.name;
        EXPECT_EQ(e.Count(), static_cast<int32_t>(k.secondPass.size())) << k.name;
    }
}

TEST_F(SafeEventTest, AppendedListenerIsReachedUnlessTheRunningOneWasLast) {
    {
        IntEvent e;
        e += a.Listener();
        e += b.Listener();
        // b is still to come when a appends c, so the pass goes on to the end of the longer list.
        a.hook = [&] { e += c.Listener(); };
        EXPECT_EQ(Pass(e, 1), (Calls{"a1", "b1", "c1"}));
    }
    {
        IntEvent e;
        e += a.Listener();
        e += b.Listener();
        // b is the last listener when it appends c, so this pass ends with b and c is first heard
        // in the next.
        b.hook = [&] { e += c.Listener(); };
        EXPECT_EQ(Pass(e, 1), (Calls{"a1", "b1"}));
        EXPECT_EQ(Pass(e, 2), (Calls{"a2", "b2", "c2"}));
    }
}

TEST_F(SafeEventTest, InvokeAndClearCallsEveryoneOnceAndEmpties) {
    IntEvent e;
    SubscribeAll(e);
    b.fail = true;
    // During the pass: a subscribes a newcomer, c unsubscribes d (d is still called by this pass).
    Recorder newcomer{&calls, "n"};
    a.hook = [&] { e += newcomer.Listener(); };
    c.hook = [&] { e -= d.Listener(); };
    calls.clear();
    e.InvokeAndClear(1);
    EXPECT_EQ(calls, (Calls{"a1", "b1", "c1", "d1"}));
    ASSERT_EQ(log->Count(LogLevel::Exception), 1u);
    EXPECT_EQ(log->Entries()[0].message, "SafeEvent logic_error - b broke");
    // Only the newcomer is left. It was subscribed during the pass, so the clearing must not
    // remove it, and the pass itself must not call it.
    EXPECT_EQ(e.Count(), 1);
    EXPECT_EQ(Pass(e, 2), (Calls{"n2"}));

    IntEvent empty;
    empty.InvokeAndClear(3);
    EXPECT_FALSE(empty);
}

TEST_F(SafeEventTest, InvokeAndClearInsideAPassEndsThatPass) {
    IntEvent e;
    SubscribeAll(e);
    b.hook = [&] {
        calls.push_back("|");
        e.InvokeAndClear(9);
    };
    // The inner call reaches all four, b included because its hook is spent. The outer pass then
    // finds the event empty, so "c1" and "d1" are missing.
    EXPECT_EQ(Pass(e, 1), (Calls{"a1", "b1", "|", "a9", "b9", "c9", "d9"}));
    EXPECT_FALSE(e);
}

TEST_F(SafeEventTest, OwnerDestroyedByAListener) {
    auto owned = std::make_unique<IntEvent>();
    SubscribeAll(*owned);
    // The hook lives in the recorder, not in the event, so destroying the event does not destroy
    // the recorder that is running.
    b.hook = [&] { owned.reset(); };
    calls.clear();
    owned->Invoke(1);  // the event object is gone after b; the pass ends without touching it
    EXPECT_EQ(calls, (Calls{"a1", "b1"}));
    EXPECT_EQ(owned, nullptr);
}

TEST_F(SafeEventTest, MovedEventKeepsListeners) {
    IntEvent e;
    SubscribeAll(e);
    IntEvent moved = std::move(e);
    EXPECT_EQ(moved.Count(), 4);
    EXPECT_EQ(e.Count(), 0);  // NOLINT: a moved-from event is empty and usable
    e += a.Listener();
    EXPECT_EQ(Pass(e, 1), (Calls{"a1"}));
}

TEST_F(SafeEventTest, ListenersWithoutArgumentsOrWithSeveral) {
    int heard = 0;
    SafeEvent<Action<>> none;
    none += [&] { ++heard; };
    none.Invoke();
    SafeEvent<Action<const std::string&, bool>> two;
    two += [&](const std::string& s, bool flag) { heard += flag ? static_cast<int>(s.size()) : 0; };
    two.Invoke("abc", true);
    // One from the call without arguments plus three for the length of "abc".
    EXPECT_EQ(heard, 4);
}

}  // namespace
