#pragma once
#include <cstdint>
#include <limits>
#include <memory>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/events/Event.h"
#include "engine/core/WorkerThread.h"
#include "game/inventory/Container.h"
#include "game/inventory/InventoryFile.h"
#include "game/inventory/Item.h"

namespace Game::Scripts::Inventory {

enum class InitializationState { Uninitialized = 0, Initializing = 1, Initialized = 2 };

// The player's items, loaded from and saved to a MessagePack file in the persistent-data folder. The file is
// read and written on a worker thread; the items are only touched on the main thread. Saves are throttled to
// one per period after the previous one ended, and pending changes are written at once on pause, focus loss,
// quit and destruction.
class InventoryManager : public Engine::Behaviour {
public:
    Engine::Event<std::shared_ptr<Item>> itemAdded;
    Engine::Event<std::shared_ptr<Item>> itemRemoved;

    // Editor fields.
    std::string m_saveFileName = "Inventory.pack";
    float m_saveTimePeriod = 15.0f;  // in seconds

    // Also before the load has finished: such items join the loaded ones once it has.
    bool AddItem(const std::shared_ptr<Item>& item);
    bool RemoveItem(const std::shared_ptr<Item>& item);
    InitializationState initializationState() const { return m_initializationState; }
    // Items held, counting those added while the load runs.
    int32_t Count() const;

    // Blocks until the worker is idle and applies what it handed back: the load's result, a save's end.
    // For shutdown paths and tests.
    void WaitUntilIdle();

    void Awake() override;
    void Update() override;
    void LateUpdate() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationFocus(bool focused) override;
    void OnApplicationQuit() override;
    void OnDestroy() override;

private:
    struct LoadOutcome {
        InventoryFile::ReadResult read;
        bool moved = false;     // a file that could not be read was renamed aside
        bool copied = false;    // a damaged file's bytes were written aside
        bool repaired = false;  // then the file was replaced by the items that could be read
    };

    std::string FilePath() const;
    void StartSave();
    void SaveNow();
    void OnLoaded(const std::string& path, LoadOutcome& outcome);
    void OnSaveEnded(const std::string& path, bool written);
    static LoadOutcome LoadFile(const std::string& path);
    static double Now();

    std::unique_ptr<Container> m_inventory;  // null until loaded
    InitializationState m_initializationState = InitializationState::Uninitialized;
    // On the real-time clock, which a change of the device's wall clock cannot move.
    double m_nextSaveTime = std::numeric_limits<double>::lowest();
    bool m_saveInFlight = false;
    bool m_requireSave = false;
    Container m_addedWhileLoading;
    std::unique_ptr<Engine::WorkerThread> m_worker = std::make_unique<Engine::WorkerThread>();  // last: joined first
};

}  // namespace Game::Scripts::Inventory
