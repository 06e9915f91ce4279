#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/Ref.h"
#include "engine/routines/Routine.h"

namespace Tavro {

class WarningPanel;

// A wait step that keeps a routine waiting, with a message box, until the internet is reachable in an accepted
// way (a local network, or mobile data unless Wi-Fi only is chosen) or until IsStillWaitReachable answers false.
// Main thread only.
class WaitAllowInternet : public Engine::YieldInstruction {
public:
    using Predicate = std::function<bool()>;

    // The player's Wi-Fi-only choice for this run; not saved.
    static inline bool isUseWiFiOnly = false;

    static constexpr int32_t kNoReachability = 255;

    explicit WaitAllowInternet(Predicate IsStillWaitReachable = {}, Predicate isDisplayDialog = {});
    ~WaitAllowInternet() override;

    // One step per frame; true keeps waiting.
    bool MoveNext();
    bool KeepWaiting() override { return MoveNext(); }
    void Reset() {}

    bool dialogVisible() const { return dialogVisible_; }
    int32_t currentReachability() const { return currentReachability_; }
    WarningPanel* panel() const { return panel_.Get(); }

    static std::string LangTextWaitNetworcConnection();
    static void WarningMessageCancel();

private:
    void HideMessage();
    void ShowDialog();

    Predicate IsStillWaitReachable;
    Predicate isDisplayDialog;
    bool dialogVisible_ = false;
    int32_t currentReachability_ = kNoReachability;
    Engine::Ref<WarningPanel> panel_;
};

}  // namespace Tavro
