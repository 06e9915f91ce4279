#pragma once
#include <cstdint>
#include <memory>

namespace Tavro {

class OrderedViewsManager;

// A view that competes for the screen in the ordered-views list (OrderedViewsManager).
class IOrderedView {
public:
    IOrderedView() = default;
    // A copy is a view of its own: it is not registered and has a liveness of its own.
    IOrderedView(const IOrderedView&) {}
    IOrderedView& operator=(const IOrderedView&) { return *this; }
    virtual ~IOrderedView() { *alive_flag = false; }

    virtual void OnVisibilityChanged(bool visible) = 0;

    // OrderedViewsManager::AddView and RemoveView for this view.
    void AddView(int32_t order);
    void RemoveView();

private:
    friend class OrderedViewsManager;
    // Shared with the list, which outlives views that are not engine objects.
    std::shared_ptr<bool> alive_flag = std::make_shared<bool>(true);
};

}  // namespace Tavro
