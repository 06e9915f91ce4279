#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "engine/events/Event.h"

using namespace Engine;

namespace {

struct Listener {
    std::vector<int> got;
    void On(int v) { got.push_back(v); }
    void Other(int v) { got.push_back(-v); }
};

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
    e -= Action<int>::Bind(&a, &Listener::On);
    e.Raise(6);
    EXPECT_EQ(a.got, (std::vector<int>{5}));
}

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

}  // namespace
