/*
 * Runs an update check as a routine that yields frame by frame until isUpdateInProgress is
 * cleared. GetEnumerator obtains a shared pointer to the task, and Run hands it to the platform,
 * whose callbacks report back to the task. They write the atomics at once, while the progress text
 * and the platform pointer change only through OnMainThread.
 */
#include "tavro/core/services/InAppUpdateLoadable.h"

#include <exception>

#include "engine/core/Assert.h"
#include "tavro/core/scenemanagement/LoadableObject.h"
#include "tavro/core/services/MainThread.h"
#include "tavro/core/services/NextFrameCall.h"
#include "tavro/core/utility/TavroDebugExtensions.h"

namespace Tavro::Services {

InAppUpdateLoadable::InAppUpdateLoadable(std::shared_ptr<InAppUpdate::IPlatform> platform_)
    : platform(std::move(platform_)) {}

Engine::Routine InAppUpdateLoadable::GetEnumerator() {
    auto self = weak_from_this().lock();
    ENGINE_ASSERT(self != nullptr, "InAppUpdateLoadable is made with std::make_shared");
    if (!self) return {};
    return Run(std::move(self));
}

// The routine owns its shared pointer, so the task lives at least as long as the routine that
// waits on it.
Engine::Routine InAppUpdateLoadable::Run(std::shared_ptr<InAppUpdateLoadable> self) {
    // The local copy keeps the platform alive during the check, even if a callback or Dispose
    // resets the member meanwhile.
    if (auto checker = self->platform) {
        try {
            checker->CheckForUpdates(self);
        } catch (...) {
            Utility::TavroDebugExtensions::Exception(Utility::TavroDebug::SceneLoader, "Check app version",
                                                     std::current_exception());
            self->platform.reset();
            // With the flag cleared, the loop below ends without waiting a single frame.
            self->isUpdateInProgress.store(false);
        }
    } else {
        self->isUpdateInProgress.store(false);
    }
    while (self->isUpdateInProgress.load()) co_await Engine::NextFrame{};
}

void InAppUpdateLoadable::Dispose() {
    platform.reset();
    isUpdateInProgress.store(false);
}

void InAppUpdateLoadable::OnMainThread(void (*apply)(InAppUpdateLoadable&, const std::string&), std::string value) {
    if (MainThread::IsCurrent()) {
        apply(*this, value);
        return;
    }
    // Captured weakly, so a queued change neither prolongs the task's life nor touches a destroyed
    // one.
    NextFrameCall::Add([weak = weak_from_this(), apply, value = std::move(value)] {
        if (auto self = weak.lock()) apply(*self, value);
    });
}

void InAppUpdateLoadable::OnSkipped() {
    // The flag drops at once on the calling thread and ends the wait; only the release of the
    // platform may come later.
    isUpdateInProgress.store(false);
    OnMainThread([](InAppUpdateLoadable& self, const std::string&) { self.platform.reset(); }, {});
}

void InAppUpdateLoadable::OnBeginLoadUpdate(int64_t total) {
    totalBytes.store(total);
    m_progress.store(0.0f);
}

void InAppUpdateLoadable::OnLoadProgressChanged(int64_t loaded) {
    // Read once, so that the check, the division and the text use the same total. With 50 of 200
    // bytes loaded the progress becomes 0.25.
    const int64_t total = totalBytes.load();
    if (total <= 0) return;
    m_progress.store(static_cast<float>(static_cast<double>(loaded) / static_cast<double>(total)));
    OnMainThread([](InAppUpdateLoadable& self, const std::string& text) { self.progressString = text; },
                 LoadableObject::BytesToString(loaded, total));
}

}  // namespace Tavro::Services
