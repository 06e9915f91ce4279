#pragma once
#include <cstdint>
#include <exception>
#include <list>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/events/Action.h"
#include "tavro/core/CatchedException.h"

namespace Tavro {

namespace detail {
template <class>
inline constexpr bool kAlwaysFalse = false;
}  // namespace detail

// Listeners are Engine::Action callables; any other type is refused at compile time.
template <class T>
class SafeEvent {
    static_assert(detail::kAlwaysFalse<T>, "Supported Delegate types only.");
};

// Multicast event whose failing listeners are logged and dropped, so a broken subscriber stops neither the
// publisher nor the other subscribers. Each listener is held at most once, by Engine::Action identity.
// Main thread only.
template <class... Args>
class SafeEvent<Engine::Action<Args...>> {
public:
    using Listener = Engine::Action<Args...>;

    SafeEvent() = default;
    SafeEvent(Listener call) { *this += std::move(call); }  // NOLINT: converts like the listener it holds
    SafeEvent(const SafeEvent&) = delete;
    SafeEvent& operator=(const SafeEvent&) = delete;
    SafeEvent(SafeEvent&& other) noexcept : invocationList(std::exchange(other.invocationList, NewList())) {}
    SafeEvent& operator=(SafeEvent&& other) noexcept {
        if (this != &other) invocationList = std::exchange(other.invocationList, NewList());
        return *this;
    }
    ~SafeEvent() { Clear(*invocationList); }

    // Appends the listener unless it is empty or already subscribed.
    SafeEvent& operator+=(Listener call) {
        if (!call || Find(*invocationList, call) != invocationList->nodes.end()) return *this;
        invocationList->nodes.push_back(Node{std::move(call), false});
        ++invocationList->live;
        return *this;
    }

    // Removes the first equal listener, if any.
    SafeEvent& operator-=(const Listener& call) {
        auto it = Find(*invocationList, call);
        if (it != invocationList->nodes.end()) Erase(*invocationList, it);
        return *this;
    }

    // True while at least one listener is subscribed.
    explicit operator bool() const { return invocationList->live > 0; }
    int32_t Count() const { return invocationList->live; }

    // Calls every listener in order. One that throws is logged with the prefix "SafeEvent" and removed.
    // The successor is taken before each call: a listener may unsubscribe itself; one appended during the pass
    // is reached unless the running listener was the last; one unsubscribed before its turn is not called.
    void Invoke(const Args&... args) {
        // Holding the list keeps the pass safe even when a listener destroys the event's owner.
        std::shared_ptr<List> list = invocationList;
        PassScope pass(*list);
        auto end = list->nodes.end();
        auto it = SkipRemoved(list->nodes.begin(), end);
        while (it != end) {
            auto next = SkipRemoved(std::next(it), end);
            if (!Call(it->call, args...) && !it->removed) Erase(*list, it);
            it = SkipRemoved(next, end);
        }
    }

    // Calls every listener once and leaves the event empty. Failures are logged and the pass goes on.
    // Subscriptions made during the pass land in the fresh list: they are kept and not called by this pass.
    void InvokeAndClear(const Args&... args) {
        if (invocationList->live == 0) return;
        std::shared_ptr<List> old = std::exchange(invocationList, NewList());
        {
            PassScope pass(*old);
            auto end = old->nodes.end();
            for (auto it = SkipRemoved(old->nodes.begin(), end); it != end; it = SkipRemoved(std::next(it), end))
                Call(it->call, args...);
        }
        Clear(*old);
    }

    void Clear() { Clear(*invocationList); }

    std::list<Listener> CopyToList() const {
        std::list<Listener> out;
        for (const auto& node : invocationList->nodes)
            if (!node.removed) out.push_back(node.call);
        return out;
    }

    std::vector<Listener> GetInvocationList() const {
        std::vector<Listener> out;
        out.reserve(static_cast<size_t>(invocationList->live));
        for (const auto& node : invocationList->nodes)
            if (!node.removed) out.push_back(node.call);
        return out;
    }

    // Retired entry points.
    template <class U = Listener>
    void Add(U) {
        static_assert(detail::kAlwaysFalse<U>, "Deprecated. Use += operator instead.");
    }
    template <class U = Listener>
    void Remove(U) {
        static_assert(detail::kAlwaysFalse<U>, "Deprecated. Use -= operator instead.");
    }

private:
    struct Node {
        Listener call;
        bool removed;
    };
    // While a pass walks the list, removed nodes are only marked, so no iterator a pass holds goes stale;
    // the last pass to end erases them.
    struct List {
        std::list<Node> nodes;
        int32_t live = 0;
        int32_t passes = 0;
    };
    using NodeIt = typename std::list<Node>::iterator;

    class PassScope {
    public:
        explicit PassScope(List& list) : m_list(list) { ++m_list.passes; }
        ~PassScope() {
            if (--m_list.passes == 0) m_list.nodes.remove_if([](const Node& n) { return n.removed; });
        }
        PassScope(const PassScope&) = delete;
        PassScope& operator=(const PassScope&) = delete;

    private:
        List& m_list;
    };

    static std::shared_ptr<List> NewList() { return std::make_shared<List>(); }

    static NodeIt SkipRemoved(NodeIt it, NodeIt end) {
        while (it != end && it->removed) ++it;
        return it;
    }

    static NodeIt Find(List& list, const Listener& call) {
        for (auto it = list.nodes.begin(); it != list.nodes.end(); ++it)
            if (!it->removed && it->call == call) return it;
        return list.nodes.end();
    }

    static void Erase(List& list, NodeIt it) {
        --list.live;
        if (list.passes > 0)
            it->removed = true;
        else
            list.nodes.erase(it);
    }

    static void Clear(List& list) {
        if (list.passes > 0) {
            for (auto& node : list.nodes) node.removed = true;
        } else {
            list.nodes.clear();
        }
        list.live = 0;
    }

    // False when the listener threw; the failure is logged.
    static bool Call(const Listener& call, const Args&... args) {
        try {
            call(args...);
            return true;
        } catch (...) {
            CatchedException::Log("SafeEvent", std::current_exception());
            return false;
        }
    }

    std::shared_ptr<List> invocationList = NewList();
};

}  // namespace Tavro
