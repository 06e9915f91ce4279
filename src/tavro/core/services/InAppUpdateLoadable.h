#pragma once
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/routines/Routine.h"
#include "tavro/core/scenemanagement/ILoadable.h"
#include "tavro/core/services/InAppUpdate.h"

namespace Tavro::Services {

// An update check and download that a scene switch waits for. It is in progress from construction until the
// update is skipped, the check fails or the task is disposed; a download in progress keeps it in progress.
// The update callbacks may come from a plug-in's thread: the numbers are atomics, and the progress text and the
// platform are handed over through the main-thread queue. Made with std::make_shared.
class InAppUpdateLoadable : public ILoadable, public std::enable_shared_from_this<InAppUpdateLoadable> {
public:
    explicit InAppUpdateLoadable(std::shared_ptr<InAppUpdate::IPlatform> platform_);

    std::string identifier() const override { return "Update application version"; }
    bool isDone() const override { return !isUpdateInProgress.load(); }
    float progress() const override { return m_progress.load(); }
    // Main thread.
    std::string GetProgressBytesString() const override { return progressString; }
    // Checks for an update through the platform (none ends the update at once), then waits while it is in
    // progress.
    Engine::Routine GetEnumerator() override;
    // Main thread: the waiting ends.
    void Dispose() override;

    // Any thread.
    void OnSkipped();
    void OnBeginLoadUpdate(int64_t total);
    // Any thread. Before a download has begun (no total yet) the progress stays as it is.
    void OnLoadProgressChanged(int64_t loaded);

    std::atomic<bool> isUpdateInProgress{true};
    std::atomic<int64_t> totalBytes{0};
    std::string progressString = "...";  // main thread
    std::shared_ptr<InAppUpdate::IPlatform> platform;  // main thread

private:
    static Engine::Routine Run(std::shared_ptr<InAppUpdateLoadable> self);
    // Now on the main thread, else at the next drain of the main-thread queue (when the task still exists).
    void OnMainThread(void (*apply)(InAppUpdateLoadable&, const std::string&), std::string value);

    std::atomic<float> m_progress{0.0f};
};

}  // namespace Tavro::Services
