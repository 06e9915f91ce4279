#include "game/inventory/InventoryManager.h"

#include <cstdio>
#include <filesystem>
#include <span>
#include <system_error>

#include "engine/core/Time.h"
#include "engine/io/Files.h"
#include "engine/io/Log.h"
#include "engine/io/Paths.h"

namespace Game::Scripts::Inventory {
namespace {
constexpr const char* kUnreadableSuffix = ".unreadable";
}

std::string InventoryManager::FilePath() const {
    return (std::filesystem::path(Engine::Paths::PersistentDataPath()) / m_saveFileName).string();
}

double InventoryManager::Now() { return Engine::Time::RealtimeSinceStartupAsDouble(); }

int32_t InventoryManager::Count() const {
    return m_inventory ? m_inventory->ItemCount() : m_addedWhileLoading.ItemCount();
}

bool InventoryManager::AddItem(const std::shared_ptr<Item>& item) {
    // An item given before the load ends cannot be one of the loaded ones: those are new objects.
    Container& target = m_inventory ? *m_inventory : m_addedWhileLoading;
    if (!target.Add(item)) return false;
    m_requireSave = true;
    itemAdded.Raise(item);
    return true;
}

bool InventoryManager::RemoveItem(const std::shared_ptr<Item>& item) {
    Container& target = m_inventory ? *m_inventory : m_addedWhileLoading;
    if (!target.Remove(item)) return false;
    m_requireSave = true;
    itemRemoved.Raise(item);
    return true;
}

void InventoryManager::Awake() {
    m_initializationState = InitializationState::Initializing;
    const std::string path = FilePath();
    m_worker->Post([this, worker = m_worker.get(), path] {
        auto outcome = std::make_shared<LoadOutcome>(LoadFile(path));
        worker->Deliver([this, path, outcome] { OnLoaded(path, *outcome); });
    });
}

InventoryManager::LoadOutcome InventoryManager::LoadFile(const std::string& path) {
    LoadOutcome outcome;
    std::error_code ec;
    const auto status = std::filesystem::symlink_status(path, ec);
    if (status.type() == std::filesystem::file_type::not_found) return outcome;
    auto bytes = Engine::Files::ReadAllBytes(path);
    if (bytes)
        outcome.read = InventoryFile::Read(std::span<const uint8_t>(*bytes));
    else
        outcome.read.problem = "the file cannot be read";
    // Only a regular file is touched; a folder or anything else in its place is left as it is.
    if (outcome.read.problem.empty() || status.type() != std::filesystem::file_type::regular) return outcome;
    const std::string aside = path + kUnreadableSuffix;
    if (!bytes) {
        outcome.moved = Engine::Files::MoveAside(path, kUnreadableSuffix);
        return outcome;
    }
    // The file stays in place until the items it gave up replace it, so a crash in between loses nothing.
    outcome.copied = Engine::Files::WriteAllBytesAtomic(aside, *bytes);
    if (outcome.copied)
        outcome.repaired = Engine::Files::WriteAllBytesAtomic(path, InventoryFile::Write(outcome.read.items));
    return outcome;
}

void InventoryManager::OnLoaded(const std::string& path, LoadOutcome& outcome) {
    m_inventory = std::make_unique<Container>(outcome.read.items);
    for (const auto& item : m_addedWhileLoading.ToArray()) m_inventory->Add(item);
    m_addedWhileLoading.Dispose();
    m_initializationState = InitializationState::Initialized;
    const auto& problem = outcome.read.problem;
    if (problem.empty()) return;
    const auto kept = outcome.read.items.size();
    const std::string aside = path + kUnreadableSuffix;
    const std::string what = outcome.moved    ? "moved it to " + aside + ", "
                             : outcome.copied ? "copied it to " + aside + ", "
                                              : std::string();
    Engine::Log::Error("InventoryManager: " + path + " is unreadable (" + problem + "); " + what + "kept " +
                           std::to_string(kept) + (kept == 1 ? " item" : " items"),
                       this);
    // The items that could be read get a sound file again, unless the copy aside failed: then the damaged
    // file stays until the next change is saved.
    if (outcome.copied && !outcome.repaired) m_requireSave = true;
}

void InventoryManager::Update() { m_worker->DrainResults(); }

void InventoryManager::LateUpdate() {
    if (m_initializationState != InitializationState::Initialized || !m_requireSave || m_saveInFlight) return;
    if (Now() > m_nextSaveTime) StartSave();
}

void InventoryManager::StartSave() {
    m_requireSave = false;
    m_saveInFlight = true;
    // The bytes and the path are taken here, on the main thread; the worker only writes them.
    const std::string path = FilePath();
    auto bytes = std::make_shared<const std::vector<uint8_t>>(InventoryFile::Write(m_inventory->ToArray()));
    m_worker->Post([this, worker = m_worker.get(), path, bytes] {
        const bool written = Engine::Files::WriteAllBytesAtomic(path, *bytes);
        worker->Deliver([this, path, written] { OnSaveEnded(path, written); });
    });
}

void InventoryManager::OnSaveEnded(const std::string& path, bool written) {
    m_saveInFlight = false;
    m_nextSaveTime = Now() + static_cast<double>(m_saveTimePeriod);
    if (written) return;
    m_requireSave = true;
    char period[32];
    std::snprintf(period, sizeof period, "%g", static_cast<double>(m_saveTimePeriod));
    Engine::Log::Warning("InventoryManager: saving " + path + " failed; trying again in " + period + " s", this);
}

void InventoryManager::WaitUntilIdle() {
    m_worker->WaitUntilIdle();
    m_worker->DrainResults();
}

void InventoryManager::SaveNow() {
    // Lets a running load or save end first: one writer, and nothing added during the load is left out.
    WaitUntilIdle();
    if (m_initializationState != InitializationState::Initialized || !m_requireSave) return;
    StartSave();
    WaitUntilIdle();
}

void InventoryManager::OnApplicationPause(bool paused) {
    if (paused) SaveNow();
}

void InventoryManager::OnApplicationFocus(bool focused) {
    if (!focused) SaveNow();
}

void InventoryManager::OnApplicationQuit() { SaveNow(); }

void InventoryManager::OnDestroy() { SaveNow(); }

}  // namespace Game::Scripts::Inventory
