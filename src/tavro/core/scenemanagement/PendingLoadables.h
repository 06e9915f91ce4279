#pragma once
#include <cstddef>
#include <list>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/routines/Routine.h"
#include "tavro/core/localization/Languages.h"
#include "tavro/core/scenemanagement/ILoadable.h"

namespace Tavro::SceneManagement {

// The scene loader's pending loadable tasks, and the wait that runs them while a transition has darkened the
// screen. Main thread only.
class PendingLoadables {
public:
    // The wait: runs the pending tasks one after another, each at most once, and drives the load progress
    // from theirs. A task whose routine ends or fails without the task becoming done counts as finished, so
    // the wait always ends.
    class LoadResources {
    public:
        explicit LoadResources(Languages::Language language);

        static std::string LoadingMessage(Languages::Language language);
        static Engine::Routine Run(std::shared_ptr<LoadResources> self);

        float load_percent = 0.0f;
        std::string loading_message;
        // The please-wait text while it is shown.
        std::optional<std::string> service_mes;
        bool continueLoad = true;
        // The share of the tasks before the running one.
        float done_percent = 0.0f;
        // The task being waited for.
        std::shared_ptr<ILoadable> Current;

    private:
        Engine::Routine RunEntry(std::shared_ptr<ILoadable> entry, size_t count);
        void UpdateProgress(const ILoadable& entry, size_t count);
        void UpdateMessage(const ILoadable& entry);
        void HideMessage();
        void Finish();
    };

    // Appended unless absent or done; the same task may be appended twice.
    static void AddLoadable(std::shared_ptr<ILoadable> loadable);
    // Nothing when the task is done; otherwise every entry with its identifier goes.
    static void RemoveLoadable(const ILoadable& loadable);
    // Every entry with the identifier is disposed and removed; nothing for an empty identifier.
    static void RemoveLoadable(const std::string& identifier);
    // The first pending entry that is a T.
    template <class T>
    static std::shared_ptr<T> FindLoadable() {
        for (const auto& entry : loaddable_list)
            if (auto found = std::dynamic_pointer_cast<T>(entry)) return found;
        return nullptr;
    }
    // Whether some entry is not done; when none is, the list is emptied.
    static bool IsResourcesAreWaiting();
    // The wait, or an empty routine when nothing is waiting.
    static Engine::Routine LoadResourcesAction();

    static void ResetForTests();

    static inline std::list<std::shared_ptr<ILoadable>> loaddable_list;
};

}  // namespace Tavro::SceneManagement
