/*
 * Pins down the delivery rules of EventBus: who is called, how often, in what order, and what
 * happens when a handler changes the list or throws. Each test makes its own bus and lets the
 * handlers write to a trace, which is then compared with the expected calls. Ping carries a value
 * and is the type mostly posted; Pong serves as a second, independent type.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "game/questsmodule/events/EventBus.h"

namespace {
using Game::QuestsModule::Scripts::Events::EventBus;
using Game::QuestsModule::Scripts::Events::IEventBusEvent;

struct Ping : IEventBusEvent {
    int32_t value = 0;
};
struct Pong : IEventBusEvent {};

struct Recorder {
    // Not owned; it must point to a live vector before OnPing is called.
    std::vector<std::string>* trace = nullptr;
    void OnPing(const Ping& e) { trace->push_back("ping" + std::to_string(e.value)); }
};

// Makes a new handler on each call. Handlers bound to the same object and method compare equal,
// which is how one call's result can remove what another call added.
EventBus::Handler<Ping> Record(Recorder& r) { return EventBus::Handler<Ping>::Bind(&r, &Recorder::OnPing); }

// Duplicates are kept and each counts: two adds and one remove leave one call. Removes that find
// no match do nothing, so one add and three removes end at zero.
TEST(EventBusTest, SubscriptionTable) {
    struct Case {
        const char* name;
        int adds;     // times the handler is subscribed
        int removes;  // times a fresh binding of it is removed
        size_t calls;
    };
    const Case cases[] = {
        {"once", 1, 0, 1},
        {"twice is called twice", 2, 0, 2},
        {"one remove drops one duplicate", 2, 1, 1},
        {"remove of an absent handler", 0, 1, 0},
        {"remove more than added", 1, 3, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EventBus bus;
        std::vector<std::string> trace;
        Recorder recorder{&trace};
        for (int i = 0; i < c.adds; ++i) bus.AddListener(Record(recorder));
        for (int i = 0; i < c.removes; ++i) bus.RemoveListener(Record(recorder));
        bus.Invoke(Ping{});
        EXPECT_EQ(trace.size(), c.calls);
    }
}

TEST(EventBusTest, PostingOrRemovingAnUnknownTypeMakesNoList) {
    EventBus bus;
    bus.Invoke(Pong{});
    // The lambda was never added; removing it must neither fail nor create a Pong list as a side
    // effect.
    bus.RemoveListener(EventBus::Handler<Pong>([](const Pong&) {}));
    EXPECT_FALSE(bus.HasList<Pong>());
}

TEST(EventBusTest, HandlersRunInSubscriptionOrderAndOnlyTheFirstEqualEntryIsRemoved) {
    EventBus bus;
    std::vector<std::string> trace;
    Recorder recorder{&trace};
    const EventBus::Handler<Ping> other = [&](const Ping&) { trace.push_back("other"); };
    bus.AddListener(Record(recorder));
    bus.AddListener(other);
    bus.AddListener(Record(recorder));
    // The list is recorder, other, recorder. Dropping the first match leaves other, recorder, so
    // the order of the trace shows which duplicate went.
    bus.RemoveListener(Record(recorder));
    // The inner braces initialise the empty base struct, so 7 lands in value.
    bus.Invoke(Ping{{}, 7});
    EXPECT_EQ(trace, (std::vector<std::string>{"other", "ping7"}));
}

// Posting is synchronous and nested: Pong's whole delivery takes place inside the first Ping
// handler. It does not touch the Ping list, so the outer walk carries on.
TEST(EventBusTest, AnotherTypePostedFromAHandlerIsDeliveredBeforeTheWalkGoesOn) {
    EventBus bus;
    std::vector<std::string> trace;
    bus.AddListener(EventBus::Handler<Pong>([&](const Pong&) { trace.push_back("pong"); }));
    bus.AddListener(EventBus::Handler<Ping>([&](const Ping&) {
        trace.push_back("first");
        bus.Invoke(Pong{});
    }));
    bus.AddListener(EventBus::Handler<Ping>([&](const Ping&) { trace.push_back("second"); }));
    bus.Invoke(Ping{});
    EXPECT_EQ(trace, (std::vector<std::string>{"first", "pong", "second"}));
}

TEST(EventBusTest, ChangingThePostedTypesListFromItsHandlerStopsTheWalkWithAnError) {
    for (bool subscribe : {true, false}) {
        SCOPED_TRACE(subscribe ? "subscribe" : "unsubscribe");
        EventBus bus;
        std::vector<std::string> trace;
        const EventBus::Handler<Ping> late = [&](const Ping&) { trace.push_back("late"); };
        // Captures itself by reference, which works because it is not called until its
        // initialisation is complete.
        const EventBus::Handler<Ping> self = [&](const Ping&) {
            trace.push_back("self");
            if (subscribe)
                bus.AddListener(late);
            else
                bus.RemoveListener(self);
        };
        bus.AddListener(self);
        bus.AddListener(EventBus::Handler<Ping>([&](const Ping&) { trace.push_back("next"); }));
        // The change is noticed once self has returned and before the next handler runs, so the
        // trace stops at one entry. Both adding and removing count as a change.
        EXPECT_THROW(bus.Invoke(Ping{}), std::logic_error);
        EXPECT_EQ(trace, (std::vector<std::string>{"self"}));
        // The change itself stands; later posts walk the new list.
        trace.clear();
        if (subscribe) {
            // Left in the list, self would subscribe late again and make the next post throw too.
            bus.RemoveListener(self);
            bus.Invoke(Ping{});
            EXPECT_EQ(trace, (std::vector<std::string>{"next", "late"}));
        } else {
            bus.Invoke(Ping{});
            EXPECT_EQ(trace, (std::vector<std::string>{"next"}));
        }
    }
}

// The bus does not catch the handler's exception: the poster gets it with its own type, and
// handlers further down the list are skipped for that post.
TEST(EventBusTest, AThrowingHandlerEndsTheWalkAndTheErrorReachesThePoster) {
    EventBus bus;
    int later = 0;
    bus.AddListener(EventBus::Handler<Ping>([](const Ping&) { throw std::runtime_error("handler"); }));
    bus.AddListener(EventBus::Handler<Ping>([&](const Ping&) { ++later; }));
    EXPECT_THROW(bus.Invoke(Ping{}), std::runtime_error);
    EXPECT_EQ(later, 0);
    // The list is unharmed.
    EXPECT_EQ(bus.ListenerCount<Ping>(), 2u);
}

}  // namespace
