#pragma once
#include "engine/core/Behaviour.h"
#include "engine/events/Event.h"
#include "tavro/core/gui/IOrderedView.h"
#include "tavro/core/obsoletesupport/IExternalLink.h"

namespace Tavro {

// An ordered view while enabled: order -100 when static, else one above the current top. Its visibility is
// passed on through OnExternalLinkShow and OnExternalLinkHide.
class [[deprecated("Better use Ordered Game Object instead.")]] ExternalLinkComponent : public Engine::Behaviour,
                                                                                      public IOrderedView,
                                                                                      public IExternalLinkView {
public:
    static constexpr int32_t staticOrder = -100;

    bool is_static = false;
    Engine::Event<> OnExternalLinkHide;
    Engine::Event<> OnExternalLinkShow;

    void OnEnable() override;
    void OnDisable() override;
    void OnVisibilityChanged(bool visible) override;
    bool IsStatic() const override { return is_static; }
    void Show(bool visible) override;
};

}  // namespace Tavro
