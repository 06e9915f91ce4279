/*
 * Keeps the tasks that a scene switch has to wait for and runs them in list order, one at a time.
 * LoadResourcesAction hands out the wait as a routine whose state lives in a shared LoadResources
 * object. Each round of Run picks the first entry that is neither done nor already tried, and
 * RunEntry starts it as a separate routine, turning its progress into the overall progress and its
 * byte text into the please-wait message. A round that finds nothing ends the wait, hides the
 * message and empties the list.
 */
#include "tavro/core/scenemanagement/PendingLoadables.h"

#include <algorithm>
#include <exception>
#include <utility>

#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "tavro/core/localization/LocalizationManager.h"
#include "tavro/core/scenemanagement/SceneLoaderHooks.h"
#include "tavro/core/services/CoroutineHandler.h"
#include "tavro/core/utility/TavroDebugExtensions.h"

namespace Tavro::SceneManagement {

using Utility::TavroDebug;
using Utility::TavroDebugExtensions;

namespace {

// Marks the entry's run as ended: when its routine returns or fails, and at the latest when the runner's
// frame goes (stopped, or never started).
class EndSignal {
public:
    explicit EndSignal(std::shared_ptr<bool> ended) : m_ended(std::move(ended)) {}
    // A moved-from shared_ptr is null, so the temporary that was moved into the runner's frame
    // does not mark the run as ended when it is destroyed.
    EndSignal(EndSignal&& other) noexcept = default;
    EndSignal& operator=(EndSignal&&) = delete;
    ~EndSignal() { Fire(); }
    void Fire() {
        if (m_ended) *m_ended = true;
    }

private:
    std::shared_ptr<bool> m_ended;
};

// Stops the entry's routine when the wait itself is torn down first (a stopped transition).
class StopOnExit {
public:
    explicit StopOnExit(Engine::RoutineHandle handle) : m_handle(handle) {}
    StopOnExit(const StopOnExit&) = delete;
    StopOnExit& operator=(const StopOnExit&) = delete;
    ~StopOnExit() {
        if (m_handle.IsRunning()) CoroutineHandler::Stop(m_handle);
    }

private:
    Engine::RoutineHandle m_handle;
};

// Both parameters are taken by value so that the coroutine frame owns them for the whole run. A
// failure is logged and goes no further, so the wait sees it just as an ended run, the same as a
// normal return.
Engine::Routine RunGuarded(Engine::Routine routine, EndSignal signal) {
    try {
        co_await std::move(routine);
    } catch (...) {
        TavroDebugExtensions::Exception(TavroDebug::SceneLoader, "Loadable", std::current_exception());
    }
    signal.Fire();
}

}  // namespace

// ---- LoadResources ------------------------------------------------------------------------------------

PendingLoadables::LoadResources::LoadResources(Languages::Language language)
    : loading_message(LoadingMessage(language)) {
    TavroDebugExtensions::Log(TavroDebug::SceneLoader,
                              "Load resources for scene count: " + std::to_string(loaddable_list.size()));
}

std::string PendingLoadables::LoadResources::LoadingMessage(Languages::Language language) {
    // Languages other than Russian get the English text. Both texts start with a space because
    // UpdateMessage appends them directly to the byte text.
    if (language == Languages::Language::Russian)
        return " Пожалуйста, подождите, скачивается обновление.";
    return " Please wait, the update is downloading.";
}

Engine::Routine PendingLoadables::LoadResources::Run(std::shared_ptr<LoadResources> self) {
    // Entries already run in this wait; a task queued twice, or one that ended without becoming done, is
    // not run again.
    std::vector<std::shared_ptr<ILoadable>> ran;
    for (;;) {
        if (!self->continueLoad) {
            self->Finish();
            co_return;
        }
        // Cleared before the search and set again once an entry is found, so a round without a
        // find reaches Finish on the next pass. Nothing suspends in between, so no task can be
        // queued unnoticed between the last search and the clearing of the list.
        self->continueLoad = false;
        const size_t count = loaddable_list.size();
        size_t position = 0;
        std::shared_ptr<ILoadable> next;
        // The search starts from the front in every round, because tasks may be added or removed
        // while an entry runs. The position also counts the entries passed over, whether done,
        // already tried or null.
        for (const auto& entry : loaddable_list) {
            if (entry && !entry->isDone() && std::find(ran.begin(), ran.end(), entry) == ran.end()) {
                next = entry;
                break;
            }
            ++position;
        }
        if (!next) continue;
        self->continueLoad = true;
        // With four entries and the third one next, position is 2 and the share is 2 / 4 = 0.5.
        // The count cannot be zero here, since an entry was found.
        self->done_percent = static_cast<float>(position) / static_cast<float>(count);
        // Has to come before the next line, which moves the pointer away.
        ran.push_back(next);
        co_await self->RunEntry(std::move(next), count);
    }
}

Engine::Routine PendingLoadables::LoadResources::RunEntry(std::shared_ptr<ILoadable> entry, size_t count) {
    TavroDebugExtensions::Log(TavroDebug::SceneLoader, "Load resources for scene: " + entry->identifier());
    Current = entry;
    Engine::Routine routine = entry->GetEnumerator();
    if (!routine.Valid()) {
        // Without a routine there is no progress to follow, so the wait gives up one frame and
        // goes on to the next entry.
        co_await Engine::EndOfFrame();
        co_return;
    }
    // The entry runs as a routine of its own, so that this wait can follow its progress frame by frame;
    // its nested routines still need no frame of their own.
    auto ended = std::make_shared<bool>(false);
    // The signal holds its own reference to the flag, so the flag stays valid whichever of the two
    // routines goes first.
    StopOnExit stop(CoroutineHandler::Start(RunGuarded(std::move(routine), EndSignal(ended))));
    bool atEndOfFrame = false;
    for (;;) {
        // Runs before the check of the flag, so that the progress the task ended with is still
        // taken into account.
        UpdateProgress(*entry, count);
        if (*ended) break;
        co_await Engine::EndOfFrame();
        atEndOfFrame = true;
        UpdateMessage(*entry);
    }
    if (!entry->isDone())
        TavroDebugExtensions::Warning(TavroDebug::SceneLoader,
                                      "Loadable ended without being done: " + entry->identifier());
    // An entry that had already ended on the first pass left the loop without waiting; this makes
    // every entry take at least one frame.
    if (!atEndOfFrame) co_await Engine::EndOfFrame();
}

void PendingLoadables::LoadResources::UpdateProgress(const ILoadable& entry, size_t count) {
    const float target = done_percent + entry.progress() / static_cast<float>(count);
    // The shown value moves towards the target by at most the frame time per call. With four
    // entries, a done share of 0.5 and a task at 0.5, the target is 0.5 + 0.5 / 4 = 0.625; from
    // 0.5 a frame of 0.02 seconds gets to 0.52. The value can therefore lag behind tasks that
    // finish quickly.
    load_percent = Engine::Mathf::MoveTowards(load_percent, target, Engine::Time::DeltaTime());
    SceneLoaderHooks::ChangeLoadProgress(load_percent);
}

void PendingLoadables::LoadResources::UpdateMessage(const ILoadable& entry) {
    std::string bytes = entry.GetProgressBytesString();
    if (bytes.empty()) {
        HideMessage();
        return;
    }
    std::string text = bytes + loading_message;
    if (!service_mes) {
        service_mes = ServiceMessage::Show(text, 0.0f);
        ServiceMessage::SetPosition(Engine::TextAnchor::LowerCenter);
        ServiceMessage::SetAlligment(Engine::TextAnchor::UpperRight);
        return;
    }
    // Setting even an equal text would lay it out again.
    const Engine::Text* shown = service_mes->message.Get();
    if (!shown || shown->GetText() != text) ServiceMessage::SetMessage(text);
}

void PendingLoadables::LoadResources::HideMessage() {
    if (!service_mes) return;
    service_mes = nullptr;
    ServiceMessage::Hide(0.0f);
}

void PendingLoadables::LoadResources::Finish() {
    HideMessage();
    Current.reset();
    // Also drops the entries that ended without becoming done, so the next wait does not meet them
    // again.
    loaddable_list.clear();
    TavroDebugExtensions::Log(TavroDebug::SceneLoader, "Load resources for scene done!");
}

// ---- the pending list --------------------------------------------------------------------------------

void PendingLoadables::AddLoadable(std::shared_ptr<ILoadable> loadable) {
    if (!loadable || loadable->isDone()) return;
    loaddable_list.push_back(std::move(loadable));
}

void PendingLoadables::RemoveLoadable(const ILoadable& loadable) {
    if (loadable.isDone()) return;
    RemoveLoadable(loadable.identifier());
}

void PendingLoadables::RemoveLoadable(const std::string& identifier) {
    if (identifier.empty()) return;
    // Disposing may touch the list, so the matching entries are taken out first.
    std::vector<std::shared_ptr<ILoadable>> removed;
    for (auto it = loaddable_list.begin(); it != loaddable_list.end();) {
        if (*it && (*it)->identifier() == identifier) {
            removed.push_back(std::move(*it));
            // Erasing returns the following position, so the iterator is advanced by hand just for
            // entries that stay.
            it = loaddable_list.erase(it);
        } else {
            ++it;
        }
    }
    for (const auto& entry : removed) {
        try {
            // Guarded one by one, so a task that fails to dispose does not keep the others from
            // being disposed.
            entry->Dispose();
        } catch (...) {
            TavroDebugExtensions::Exception(TavroDebug::SceneLoader, "Loadable", std::current_exception());
        }
    }
}

bool PendingLoadables::IsResourcesAreWaiting() {
    for (const auto& entry : loaddable_list)
        if (entry && !entry->isDone()) return true;
    // Whatever is left is done or null, so nothing that still has to run is lost.
    loaddable_list.clear();
    return false;
}

Engine::Routine PendingLoadables::LoadResourcesAction() {
    if (!IsResourcesAreWaiting()) {
        TavroDebugExtensions::Log(TavroDebug::SceneLoader, "Not found waiting respurces for target scene");
        return {};
    }
    // The routine takes the shared pointer by value, which keeps the state alive as long as the
    // routine. The language is read once here, so the message keeps it for the whole wait.
    return LoadResources::Run(std::make_shared<LoadResources>(LocalizationManager::GetLanguage()));
}

void PendingLoadables::ResetForTests() { loaddable_list.clear(); }

}  // namespace Tavro::SceneManagement
