#pragma once
#include <memory>

namespace Tavro::Services {

class InAppUpdateLoadable;

// In-place app updates through the store. Nothing starts one in this game.
class InAppUpdate {
public:
    // Where an update check goes.
    class IPlatform {
    public:
        virtual ~IPlatform() = default;
        // Main thread. Throws when the check cannot be made.
        virtual void CheckForUpdates(const std::shared_ptr<InAppUpdateLoadable>& loadable) = 0;
    };

    // The start-up method before the first scene; it does nothing here.
    static void Init();
};

}  // namespace Tavro::Services
