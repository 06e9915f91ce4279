#pragma once
#include <string>

#include "engine/core/Ref.h"
#include "engine/routines/Routine.h"
#include "engine/ui/Text.h"
#include "tavro/core/services/AgentObject.h"

namespace Tavro {

// One toast-like text above every other service interface: the agent made once from the template
// "ServiceMessage" as the last child of the service canvas, hidden by deactivating its text, never destroyed.
// Without the template a silent placeholder on the service container stands in. Main thread only.
class ServiceMessage : public AgentObject<ServiceMessage> {
public:
    static constexpr const char* kTemplateName = "ServiceMessage";

    Engine::Ref<Engine::Text> message;  // set on the template
    bool is_empty_prefab = false;

    // Shows the text; a pending hide is cancelled, and a duration above 0 hides it after that many seconds of
    // game time.
    static ServiceMessage* Show(const std::string& text, float duration);
    // After delay seconds of game time, or at once for 0 or less; nothing without a message.
    static void Hide(float delay);
    // Pivot and both anchors of the text's rectangle at the anchor's point of the screen.
    static ServiceMessage* SetPosition(Engine::TextAnchor anchor);
    static ServiceMessage* SetAlligment(Engine::TextAnchor anchor);
    static ServiceMessage* SetMessage(const std::string& text);

    void HideMessage();

private:
    static ServiceMessage* Ensure();
    Engine::Routine HideLater(float seconds);
};

}  // namespace Tavro
