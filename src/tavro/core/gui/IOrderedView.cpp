/*
 * Passes the view itself to the shared ordered list, which does all the work.
 */
#include "tavro/core/gui/IOrderedView.h"

#include "tavro/core/gui/OrderedViewsManager.h"

namespace Tavro {

void IOrderedView::AddView(int32_t order) { OrderedViewsManager::AddView(this, order); }

void IOrderedView::RemoveView() { OrderedViewsManager::RemoveView(this); }

}  // namespace Tavro
