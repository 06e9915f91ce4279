#pragma once
#include <cstdint>
#include <memory>

#include "engine/core/Object.h"
#include "tavro/core/gui/IOrderedView.h"

namespace Tavro {

// The views that compete for the screen, in one list by order: only the views of the highest order present
// are visible, and none while a full-screen ad is up (ADS::Core::AdsInterop). Views are held weakly: one deleted
// or destroyed without RemoveView is dropped with a warning the next time the list is walked. Main thread only.
class OrderedViewsManager {
public:
    // One entry of the list, from the top (highest order) down; equal orders sit together, newest above.
    class ViewNode {
    public:
        // The view, or null once it is gone.
        IOrderedView* value() const;
        // The neighbours (null past the ends); valid for the duration of a call.
        ViewNode* up() const { return high; }
        ViewNode* down() const { return low.get(); }
        [[deprecated("Use up() instead.")]] ViewNode* Next() const { return up(); }
        [[deprecated("Use down() instead.")]] ViewNode* Previous() const { return down(); }
        // True when the entry holds that very view.
        bool Equals(const IOrderedView* view) const { return view && view == target && value() == view; }
        int32_t Order() const { return order; }
        // The visibility last told to the view.
        bool Visible() const { return visible; }

    private:
        friend class OrderedViewsManager;

        ViewNode* high = nullptr;
        int32_t order = 0;
        std::shared_ptr<ViewNode> low;
        IOrderedView* target = nullptr;
        std::shared_ptr<bool> alive;
        std::shared_ptr<Engine::ObjectLife> life;  // set for views that are engine objects
        bool visible = false;
        bool linked = false;
    };

    // Registers or moves a view; order 0 means one above the current top.
    static void AddView(IOrderedView* view, int32_t order);
    // Unregisters a view without telling it anything.
    static void RemoveView(IOrderedView* view);
    // Global visibility, off while a full-screen ad is visible; a change re-evaluates the list.
    static void SetVisibility(bool visible);
    static bool IsVisibilityAny();
    // The top's order + 1 (at most the 32-bit limit), or 1 for an empty list.
    static int32_t GetNextOrder();
    // Tells every view whether it is visible; simple mode updates only the top group and the group below it.
    static void Refresh(bool simple);

    static ViewNode* topNode();
    static ViewNode* lowestNode();
    [[deprecated("Use lowestNode() instead.")]] static ViewNode* first() { return lowestNode(); }
    [[deprecated("Use topNode() instead.")]] static ViewNode* last() { return topNode(); }

    // Test hook: an empty list, global visibility from the full-screen-ad flag, subscribed to its changes
    // again, as at first use.
    static void ResetForTests();

private:
    static bool IsLost(const ViewNode& node);
    static void DropLost(const std::shared_ptr<ViewNode>& node);
    // One walk from the top; true when it must start again.
    static bool RefreshPass(bool simple);
    static bool TryVisibilityChange(ViewNode& node, bool visible, bool force);
    static std::shared_ptr<ViewNode> MakeNode(IOrderedView* view, int32_t order);
    static void InsertAbove(ViewNode* below, const std::shared_ptr<ViewNode>& node);
    static void Delete(const std::shared_ptr<ViewNode>& node);
};

}  // namespace Tavro
