/*
 * Polls the network state once per step and decides whether the routine goes on waiting. MoveNext
 * tests for an accepted connection first, then the caller's predicate, and only then deals with
 * the message box. ShowDialog and HideMessage keep panel_ and dialogVisible_ in step, so one wait
 * has at most one box open. The box's handlers act by changing the shared isUseWiFiOnly flag,
 * which the next step reads.
 */
#include "tavro/core/network/WaitAllowInternet.h"

#include "engine/core/Platform.h"
#include "tavro/core/gui/WarningPanel.h"
#include "tavro/core/localization/LocalizationManager.h"

namespace Tavro {

namespace {

bool IsRussian() { return LocalizationManager::GetLanguage() == Languages::Language::Russian; }

std::string MobileDataMessage() {
    return IsRussian() ? "Рекомендуется использовать только сеть WiFi" : "Recommended to use WiFi only";
}

std::string MobileDataToggle() { return IsRussian() ? "Использовать WiFi сеть" : "Using WiFi only"; }

}  // namespace

WaitAllowInternet::WaitAllowInternet(Predicate isStillWaitReachable, Predicate displayDialog)
    : IsStillWaitReachable(std::move(isStillWaitReachable)), isDisplayDialog(std::move(displayDialog)) {}

WaitAllowInternet::~WaitAllowInternet() = default;

std::string WaitAllowInternet::LangTextWaitNetworcConnection() {
    return IsRussian() ? "Ожидание сетевого подключения" : "Waiting for network connection";
}

// With the flag cleared, the next MoveNext accepts mobile data and ends the wait.
void WaitAllowInternet::WarningMessageCancel() { isUseWiFiOnly = false; }

bool WaitAllowInternet::MoveNext() {
    const auto reachability = Engine::Platform::InternetReachability();
    const auto r = static_cast<int32_t>(reachability);
    if (reachability == Engine::NetworkReachability::ReachableViaLocalAreaNetwork ||
        (reachability == Engine::NetworkReachability::ReachableViaCarrierDataNetwork && !isUseWiFiOnly)) {
        HideMessage();
        return false;
    }
    // Asked only while no accepted connection exists; an empty predicate means keep waiting.
    if (IsStillWaitReachable && !IsStillWaitReachable()) {
        HideMessage();
        return false;
    }
    // A changed state closes the old message and waits one step, so the next box suits the new
    // state. As currentReachability_ starts as kNoReachability, the first waiting step normally
    // just records the state, and a short gap shows no box.
    if (r != currentReachability_) {
        currentReachability_ = r;
        HideMessage();
        return true;
    }
    // False hides the box but goes on waiting; once the predicate answers true again, the box
    // comes back.
    if (isDisplayDialog && !isDisplayDialog()) {
        HideMessage();
        return true;
    }
    if (dialogVisible_) return true;
    ShowDialog();
    return true;
}

void WaitAllowInternet::ShowDialog() {
    WarningPanel* box = WarningPanel::Show(true, true);
    // MoveNext gets here on mobile data only while isUseWiFiOnly is set, which is why the toggle
    // starts switched on.
    if (currentReachability_ == static_cast<int32_t>(Engine::NetworkReachability::ReachableViaCarrierDataNetwork)) {
        // The accept handler may run after the box is gone, so it holds a reference it can test
        // and not the bare pointer.
        Engine::Ref<WarningPanel> boxRef = box;
        box->SetMessage(MobileDataMessage())
            ->SetToggle(MobileDataToggle(), {}, true)
            ->OnAccept(
                [boxRef] {
                    bool value = false;
                    if (WarningPanel* b = boxRef.Get(); b && b->TryGetToggleValue(value)) isUseWiFiOnly = value;
                },
                true)
            ->OnCancel(&WaitAllowInternet::WarningMessageCancel, true);
    } else {
        box->SetMessage(LangTextWaitNetworcConnection())->SetEndlessProgress(true);
    }
    panel_ = box;
    dialogVisible_ = true;
}

void WaitAllowInternet::HideMessage() {
    if (!dialogVisible_) return;
    if (WarningPanel* box = panel_.Get()) {
        box->HideMessage();
        panel_.Reset();
    }
    dialogVisible_ = false;
}

}  // namespace Tavro
