/*
 * Tests actions, which are comparable callables, and events, which hold ordered lists of them. The
 * tests cover equality, removal, changes made while an event is being raised, and bindings whose
 * target object has been destroyed. The global allocation functions are replaced for the whole
 * binary so that one test can count what a raise allocates; a thread-local pointer switches the
 * counting on for the current thread only.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <new>
#include <stdexcept>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/events/Event.h"
#include "support/EngineFixture.h"

// This binary's global allocation functions: plain malloc and free, counting the calls made on a thread
// while that thread's counter is armed.
namespace {
// Null means not counting. Being per thread, it keeps allocations made by other threads out of the
// total.
thread_local int* t_allocations = nullptr;
}  // namespace

void* operator new(std::size_t size) {
    if (t_allocations) ++*t_allocations;
    // malloc may return null for a size of 0, which would look like a failure, so at least one
    // byte is requested.
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
// Forwards to the single-object form, which does the counting, so an array allocation counts once.
void* operator new[](std::size_t size) { return ::operator new(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    if (t_allocations) ++*t_allocations;
    return std::malloc(size ? size : 1);
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept { return ::operator new(size, tag); }
// The delete forms here all call free, to match the malloc used by the new forms above.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }

using namespace Engine;

namespace {

// Counts the allocations made on this thread while it lives.
class AllocationCount {
public:
    // The thread's counter points into this object, which is why copying is deleted. Use one at a
    // time on a thread, since the destructor sets the pointer to null rather than to an earlier
    // counter.
    AllocationCount() { t_allocations = &count_; }
    ~AllocationCount() { t_allocations = nullptr; }
    AllocationCount(const AllocationCount&) = delete;
    AllocationCount& operator=(const AllocationCount&) = delete;
    int Count() const { return count_; }

private:
    int count_ = 0;
};

struct Listener {
    std::vector<int> got;
    void On(int v) { got.push_back(v); }
    // Stores the negated value, so a call to the wrong member would be visible in the results.
    void Other(int v) { got.push_back(-v); }
};

// A member binding is identified by its object and its member function together. A lambda's action
// equals its own copies but not another action made from identical code, and two empty actions are
// equal.
TEST(ActionTest, IdentityOfMemberBindingsAndLambdas) {
    Listener a, b;
    EXPECT_EQ(Action<int>::Bind(&a, &Listener::On), Action<int>::Bind(&a, &Listener::On));
    EXPECT_FALSE(Action<int>::Bind(&a, &Listener::On) == Action<int>::Bind(&b, &Listener::On));
    EXPECT_FALSE(Action<int>::Bind(&a, &Listener::On) == Action<int>::Bind(&a, &Listener::Other));
    Action<int> lambda = [](int) {};
    Action<int> copy = lambda;
    Action<int> twin = [](int) {};
    EXPECT_EQ(lambda, copy);
    EXPECT_FALSE(lambda == twin);
    EXPECT_EQ(Action<int>(), Action<int>());
}

TEST(EventTest, DuplicatesRemoveLastAndFreshBindingRemoves) {
    Listener a;
    std::vector<int> order;
    Event<int> e;
    Action<int> first = [&](int) { order.push_back(1); };
    Action<int> second = [&](int) { order.push_back(2); };
    e += first;
    e += second;
    e += first;
    e.Raise(0);
    EXPECT_EQ(order, (std::vector<int>{1, 2, 1}));
    order.clear();
    e -= first;  // takes the last occurrence
    e.Raise(0);
    EXPECT_EQ(order, (std::vector<int>{1, 2}));

    e += Action<int>::Bind(&a, &Listener::On);
    e.Raise(5);
    // A newly made binding equals the one added before, so no copy has to be kept for removal; the
    // 6 raised next is not received.
    e -= Action<int>::Bind(&a, &Listener::On);
    e.Raise(6);
    EXPECT_EQ(a.got, (std::vector<int>{5}));
}

// The raise calls the listeners present when it began, so the one added on the way is not called,
// and the exception keeps the third from running. The count of 4 is the three original listeners
// plus the added one.
TEST(EventTest, RaiseUsesASnapshotAndAnExceptionStopsIt) {
    Event<> e;
    std::vector<int> order;
    Action<> late = [&] { order.push_back(9); };
    e += [&] {
        order.push_back(1);
        e += late;  // not called by this raise
    };
    e += [&] { throw std::runtime_error("stop"); };
    e += [&] { order.push_back(3); };
    EXPECT_THROW(e.Raise(), std::runtime_error);
    EXPECT_EQ(order, (std::vector<int>{1}));
    EXPECT_EQ(e.Count(), 4u);
}

// Raise(1) records 11, removes third and raises 2, which records 21 and 22. The list is then
// cleared, but the outer raise goes on over its own snapshot and records 12 and 13.
TEST(EventTest, ChangesDuringARaiseLeaveThatRaiseAlone) {
    Event<int> e;
    std::vector<int> order;
    Action<int> second = [&](int v) { order.push_back(v * 10 + 2); };
    Action<int> third = [&](int v) { order.push_back(v * 10 + 3); };
    e += [&](int v) {
        order.push_back(v * 10 + 1);
        if (v != 1) return;
        e -= third;  // still called by this raise, not by the nested one
        e.Raise(2);
        e.Clear();
    };
    e += second;
    e += third;
    e.Raise(1);
    EXPECT_EQ(order, (std::vector<int>{11, 21, 22, 12, 13}));
    EXPECT_EQ(e.Count(), 0u);
    e += second;
    e.Raise(3);
    EXPECT_EQ(order.back(), 32);
}

TEST(EventTest, RaiseDoesNotAllocatePerListener) {
    Event<int> e;
    std::vector<Listener> listeners(100);
    for (auto& l : listeners) e += Action<int>::Bind(&l, &Listener::On);
    // Room for both raises below, so that push_back in a listener doesn't allocate and spoil the
    // count.
    for (auto& l : listeners) l.got.reserve(2);
    int allocations = 0;
    {
        AllocationCount count;
        e.Raise(1);
        // Copied out while counting is on; the scope then ends it before the test's own checks can
        // allocate.
        allocations = count.Count();
    }
    EXPECT_EQ(allocations, 0);
    EXPECT_EQ(listeners.back().got, (std::vector<int>{1}));
    e -= Action<int>::Bind(&listeners.back(), &Listener::On);
    e.Raise(2);
    EXPECT_EQ(listeners.back().got, (std::vector<int>{1}));
    EXPECT_EQ(listeners.front().got, (std::vector<int>{1, 2}));
}

class IHearing {
public:
    virtual ~IHearing() = default;
    virtual void Hear(int v) = 0;
};

// Has two bases, so it can be bound either by its own type or through an interface that is not
// itself an engine object type.
class Hearer : public Behaviour, public IHearing {
public:
    // Points at a total kept by the test, which can still be read after this object is gone.
    int* heard = nullptr;
    void Hear(int v) override { *heard += v; }
    void OnHeard(int v) { *heard += v; }
};

using ActionLifeTest = TestSupport::EngineTest;

TEST_F(ActionLifeTest, ABindingToADestroyedObjectIsSkipped) {
    struct Case {
        const char* name;
        bool viaInterface;
        bool destroyComponentOnly;
    };
    const Case cases[] = {
        {"object type, game object destroyed", false, false},
        {"interface, component destroyed", true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto& runner = Runner();
        auto* go = GameObject::Create("hearer");
        auto* hearer = go->AddComponent<Hearer>();
        int heard = 0, others = 0;
        hearer->heard = &heard;
        Action<int> bound = c.viaInterface ? Action<int>::Bind(static_cast<IHearing*>(hearer), &IHearing::Hear)
                                           : Action<int>::Bind(hearer, &Hearer::OnHeard);
        Event<int> e;
        e += bound;
        e += [&](int v) { others += v; };
        e.Raise(1);
        EXPECT_EQ(heard, 1);

        if (c.destroyComponentOnly)
            Object::DestroyImmediate(hearer);
        else
            Object::DestroyImmediate(go);
        runner.RunFrames(1);  // frees the destroyed memory
        e.Raise(2);
        // Calling the action directly, without the event, must skip the destroyed target too.
        bound(3);
        EXPECT_EQ(heard, 1);
        // The other listener received 1 and 2; the direct call with 3 did not go through the
        // event.
        EXPECT_EQ(others, 3);
        e -= bound;  // identity still holds
        EXPECT_EQ(e.Count(), 1u);
    }
}

}  // namespace
