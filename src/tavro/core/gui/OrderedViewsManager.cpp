/*
 * Keeps registered views in a list sorted by order and tells them when they become visible or
 * hidden. AddView and RemoveView edit the list and SetVisibility flips the global switch; Refresh
 * then walks from the top and tells the views whose state differs. Each node owns the one below it
 * through low, while high and lowest are plain pointers. A view's callback may call back in here,
 * so State's generation counter lets a running walk notice the change and restart.
 */
#include "tavro/core/gui/OrderedViewsManager.h"

#include <algorithm>
#include <exception>
#include <limits>
#include <string>
#include <typeinfo>

#include "engine/core/Assert.h"
#include "engine/events/Action.h"
#include "engine/io/Log.h"
#include "tavro/core/TypeNames.h"
#include "tavro/core/Utils.h"
#include "tavro/core/ads/AdsInterop.h"

namespace Tavro {
namespace {

using ViewNode = OrderedViewsManager::ViewNode;
using ADS::Core::AdsInterop;

struct State {
    std::shared_ptr<ViewNode> top;
    ViewNode* lowest = nullptr;
    bool global_visible = true;
    // Counts changes of the list and of global visibility, so a walk notices what a view's callback changed.
    uint64_t generation = 0;
    Engine::Action<bool> adsListener = [](bool adVisible) { OrderedViewsManager::SetVisibility(!adVisible); };
};

// Reads the ad flag, then subscribes to its changes. It works on its argument and not through S(),
// whose statics are still being initialised on the first call.
State& Settle(State& s) {
    s.global_visible = !AdsInterop::isFullscreenAdVisible();
    AdsInterop::OnFullscreenAdVisibilityChanged() += s.adsListener;
    return s;
}

State& S() {
    static State state;
    static State& settled = Settle(state);
    return settled;
}

// Orders are computed in 64 bits: one above the 32-bit limit stays at the limit.
int32_t OneAbove(int32_t order) {
    return static_cast<int32_t>(std::min<int64_t>(int64_t{order} + 1, std::numeric_limits<int32_t>::max()));
}

}  // namespace

// Only the shared flags are read here, so a view whose memory is gone is not touched.
IOrderedView* ViewNode::value() const {
    if (!target || !*alive || (life && !life->alive)) return nullptr;
    return target;
}

OrderedViewsManager::ViewNode* OrderedViewsManager::topNode() { return S().top.get(); }

OrderedViewsManager::ViewNode* OrderedViewsManager::lowestNode() { return S().lowest; }

bool OrderedViewsManager::IsLost(const ViewNode& node) { return node.value() == nullptr; }

void OrderedViewsManager::DropLost(const std::shared_ptr<ViewNode>& node) {
    Engine::Log::Warning("Ordered Views: The view with order " + std::to_string(node->order) +
                         " was removed from memory before `this.RemoveView()` was called.\nPlease check if you forgot "
                         "to call `this.RemoveView()` in the view's life cycle.");
    Delete(node);
}

std::shared_ptr<ViewNode> OrderedViewsManager::MakeNode(IOrderedView* view, int32_t order) {
    auto node = std::make_shared<ViewNode>();
    node->order = order;
    node->target = view;
    node->alive = view->alive_flag;
    if (auto* obj = dynamic_cast<const Engine::Object*>(view)) node->life = obj->Life();
    return node;
}

// Links a node just above below, or at the very bottom when below is null. Into 5, 3, 1 a new 3
// goes above the old 3, while a -2 has no below and lands under the 1.
void OrderedViewsManager::InsertAbove(ViewNode* below, const std::shared_ptr<ViewNode>& node) {
    State& s = S();
    ENGINE_ASSERT(!node->linked, "a node is inserted once");
    if (!below) {
        node->high = s.lowest;
        if (s.lowest)
            s.lowest->low = node;
        else
            s.top = node;
        s.lowest = node.get();
    } else {
        ENGINE_ASSERT(below->linked, "nodes are inserted next to linked nodes");
        node->high = below->high;
        // Copies the owning pointer to below from its present holder before that holder is pointed
        // at the new node; otherwise below could lose its last owner.
        node->low = below->high ? below->high->low : s.top;
        if (below->high)
            below->high->low = node;
        else
            s.top = node;
        below->high = node.get();
    }
    node->linked = true;
    ++s.generation;
}

// Unlinks a node; a repeated call does nothing, as a callback may have removed it already. The
// argument can be a reference to s.top itself, which is reassigned here, so the steps work on
// keep.
void OrderedViewsManager::Delete(const std::shared_ptr<ViewNode>& node) {
    if (!node->linked) return;
    State& s = S();
    std::shared_ptr<ViewNode> keep = node;  // the links below may hold its last owner
    if (keep->low) keep->low->high = keep->high;
    if (s.lowest == keep.get()) s.lowest = keep->high;
    if (keep->high)
        keep->high->low = keep->low;
    else
        s.top = keep->low;
    keep->high = nullptr;
    keep->low.reset();
    keep->linked = false;
    ++s.generation;
}

// Returns false when the view is gone or throws, and callers then delete the entry. True also
// covers a view that already had the wanted state.
bool OrderedViewsManager::TryVisibilityChange(ViewNode& node, bool visible, bool force) {
    IOrderedView* view = node.value();
    if (!view) return false;
    if (!force && visible == node.visible) return true;
    // Stored before the call, so a Refresh started inside the callback does not tell the view the
    // same thing again.
    node.visible = visible;
    try {
        view->OnVisibilityChanged(visible);
    } catch (...) {
        Utils::LogException(std::current_exception(), "Ordered View");
        return false;
    }
    return true;
}

void OrderedViewsManager::Refresh(bool simple) {
    // A view's callback may change the list (or global visibility); the walk then starts again from the top,
    // which tells nothing twice since telling is skipped when the visibility is already the wanted one.
    while (RefreshPass(simple)) {
    }
}

// With orders 5, 5, 3, 1 and no ad showing, both fives are wanted visible and the rest hidden;
// simple mode stops on reaching the 1, after the first hidden group.
bool OrderedViewsManager::RefreshPass(bool simple) {
    State& s = S();
    if (!s.top) return false;
    const int32_t topOrder = s.top->order;
    bool groupNoted = false;
    int32_t hiddenOrder = 0;
    for (std::shared_ptr<ViewNode> node = s.top; node;) {
        if (simple && groupNoted && node->order != hiddenOrder) return false;
        std::shared_ptr<ViewNode> next = node->low;
        if (IsLost(*node)) {
            const bool wasTop = node == s.top;
            DropLost(node);
            if (wasTop) return true;
            node = std::move(next);
            continue;
        }
        const bool wanted = s.global_visible && node->order == topOrder;
        const uint64_t generation = s.generation;
        const bool told = TryVisibilityChange(*node, wanted, false);
        const bool changed = s.generation != generation;
        if (!told) Delete(node);
        // A failed top view may leave its group empty, so the walk restarts to bring up the next
        // one. A failed hidden view changes nothing for the others.
        if (changed || (!told && wanted)) return true;
        if (simple && !wanted && s.global_visible && !groupNoted) {
            groupNoted = true;
            hiddenOrder = node->order;
        }
        node = std::move(next);
    }
    return false;
}

void OrderedViewsManager::AddView(IOrderedView* view, int32_t order) {
    if (!view) {
        Engine::Log::Error("Ordered Views: You trying add is NULL");
        return;
    }
    State& s = S();
    for (;;) {
        if (!s.top) {
            InsertAbove(nullptr, MakeNode(view, order != 0 ? order : 1));
            Refresh(false);
            return;
        }
        const int32_t effective = order != 0 ? order : OneAbove(s.top->order);
        bool lostTop = false;
        bool moved = false;
        ViewNode* below = nullptr;  // the first entry from the top whose order is not above the new one
        for (std::shared_ptr<ViewNode> node = s.top; node;) {
            std::shared_ptr<ViewNode> next = node->low;
            if (IsLost(*node)) {
                lostTop = lostTop || node == s.top;
                DropLost(node);
                node = std::move(next);
                continue;
            }
            if (node->Equals(view)) {
                // A view already in the top group stays put on order 0: with the top at 5 the call
                // asks for 6, which is the view's own 5 + 1. The 64-bit sum cannot overflow at the
                // limit.
                if (effective == node->order || (order == 0 && int64_t{effective} == int64_t{node->order} + 1)) {
                    if (lostTop) Refresh(false);
                    return;
                }
                const bool wasTop = node == s.top;
                // The old entry goes and the loop runs again, because order 0 and the insert
                // position depend on the list without it.
                Delete(node);
                if (wasTop || lostTop) Refresh(false);
                moved = true;
                break;
            }
            if (!below && node->order <= effective) below = node.get();
            node = std::move(next);
        }
        if (moved) continue;
        if (!s.top) continue;  // every entry was lost

        auto entry = MakeNode(view, effective);
        InsertAbove(below, entry);
        // An order equal to the top's also ends up here, since it is inserted above it and joins
        // the top group.
        if (entry == s.top) {
            Refresh(false);
            return;
        }
        if (lostTop) Refresh(false);
        if (s.top) {
            if (IOrderedView* topView = s.top->value()) {
                Engine::Log::Info("Ordered Views: You added new View with low order and call hide.\nYour order: " +
                                  std::to_string(effective) + " < top order: " + std::to_string(s.top->order) + " of " +
                                  TypeNames::FullName(typeid(*topView)));
            }
        }
        // Forced because a new node already counts as hidden, so the view would otherwise not be
        // told.
        if (!TryVisibilityChange(*entry, false, true)) Delete(entry);
        return;
    }
}

void OrderedViewsManager::RemoveView(IOrderedView* view) {
    if (!view) {
        Engine::Log::Error("Ordered Views: You trying remove is NULL view");
        return;
    }
    State& s = S();
    bool topRemoved = false;
    for (std::shared_ptr<ViewNode> node = s.top; node;) {
        std::shared_ptr<ViewNode> next = node->low;
        if (IsLost(*node)) {
            topRemoved = topRemoved || node == s.top;
            DropLost(node);
        } else if (node->Equals(view)) {
            topRemoved = topRemoved || node == s.top;
            Delete(node);
            // AddView keeps one entry per view, so the first match ends the walk.
            break;
        }
        node = std::move(next);
    }
    if (topRemoved) Refresh(false);
}

void OrderedViewsManager::SetVisibility(bool visible) {
    State& s = S();
    if (s.global_visible == visible) return;
    s.global_visible = visible;
    // Counts as a change, so a walk already running restarts with the new value.
    ++s.generation;
    Refresh(false);
}

// Does not walk the list, so an entry whose view is gone still counts until a walk drops it.
bool OrderedViewsManager::IsVisibilityAny() {
    const State& s = S();
    return s.global_visible && s.top;
}

int32_t OrderedViewsManager::GetNextOrder() {
    const State& s = S();
    return s.top ? OneAbove(s.top->order) : 1;
}

void OrderedViewsManager::ResetForTests() {
    State& s = S();
    while (s.top) Delete(s.top);
    s.lowest = nullptr;
    AdsInterop::OnFullscreenAdVisibilityChanged() -= s.adsListener;
    Settle(s);
}

}  // namespace Tavro
