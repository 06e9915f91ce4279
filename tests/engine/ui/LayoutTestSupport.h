#pragma once
#include <string>

#include "UiTestSupport.h"
#include "engine/core/GameObject.h"
#include "engine/math/Rect.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UI.h"

namespace UiTest {

// Sizes a LayoutElement is given; -1 leaves one unset.
struct Sizes {
    float minWidth = -1, preferredWidth = -1, flexibleWidth = -1;
    float minHeight = -1, preferredHeight = -1, flexibleHeight = -1;
};

class LayoutFixture : public Fixture {
protected:
    static Engine::RectTransform* Root(const std::string& name, Engine::Vector2 size) {
        auto* rt = Engine::UI::CreateObject(name);
        rt->SetSizeDelta(size);
        return rt;
    }
    static Engine::LayoutElement* Element(Engine::RectTransform* rt, const Sizes& s) {
        auto* e = rt->gameObject()->AddComponent<Engine::LayoutElement>();
        e->SetMinWidth(s.minWidth);
        e->SetPreferredWidth(s.preferredWidth);
        e->SetFlexibleWidth(s.flexibleWidth);
        e->SetMinHeight(s.minHeight);
        e->SetPreferredHeight(s.preferredHeight);
        e->SetFlexibleHeight(s.flexibleHeight);
        return e;
    }
    static Engine::RectTransform* Child(Engine::RectTransform* parent, const std::string& name, const Sizes& s) {
        auto* rt = Engine::UI::CreateObject(name, parent);
        Element(rt, s);
        return rt;
    }
    // Where the child sits in its parent, scale included, as the layout measures it: x from the parent's left
    // edge, y from its top edge down to the child's top.
    static Engine::Rect Placed(Engine::RectTransform* child) {
        Engine::Rect parent = child->ParentRectTransform()->Rect();
        Engine::Rect own = child->Rect();
        Engine::Vector3 p = child->transform()->LocalPosition();
        Engine::Vector3 s = child->transform()->LocalScale();
        float left = p.x + own.x * s.x;
        float top = p.y + own.YMax() * s.y;
        return {left - parent.x, parent.YMax() - top, own.width * s.x, own.height * s.y};
    }
};

}  // namespace UiTest
