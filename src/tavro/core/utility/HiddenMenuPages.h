#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "tavro/core/utility/HiddenMenuExtension.h"
#include "tavro/core/utility/HiddenMenuExtensionAttribute.h"

namespace Engine {
class RectTransform;
}

namespace Tavro::Utility {

// The registered developer-menu pages, in place of a search for marked methods, and the calls by kind that the
// developer menu makes. A page that throws is logged as an exception "Hidden menu attach <kind> extension failed.
// Target: <full name>" and the other pages still run. Main thread only.
class HiddenMenuPages {
public:
    // The pages of that kind, highest priority first; equal priorities in the order they were registered.
    static std::vector<const HiddenMenuPage*> Pages(HiddenMenuExtension type);

    static void CallBuildInfo(std::string& builder);
    // Each Utility page gets the row that rowFor gives for its place among them (0, 1, ...), so the menu decides
    // where a new row starts.
    static void CallUtility(const std::function<Engine::RectTransform*(int32_t index)>& rowFor);
    static void CallGUILine(Engine::RectTransform* parent);
    // Chains the blocks: each gets the height position the one before returned (a failing one changes nothing);
    // returns the last.
    static float CallGUIBlock(Engine::RectTransform* parent, float heightPosition);
    static void CallOnClosed();

    // Calls one page of a control kind (Utility, GUILine) with that parent; false when it failed.
    static bool CallControl(const HiddenMenuPage& page, Engine::RectTransform* parent);

private:
    friend class HiddenMenuPage;
    static void Register(const HiddenMenuPage* page);
    static void Unregister(const HiddenMenuPage* page);

    template <class F>
    static bool Invoke(const HiddenMenuPage& page, F&& call);
    static void LogFailure(const HiddenMenuPage& page, const std::string& what);
};

}  // namespace Tavro::Utility
