#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "engine/routines/Routine.h"
#include "tavro/core/scenemanagement/ILoadable.h"
#include "tavro/core/scenemanagement/ISceneOffer.h"

namespace Tavro {

// A loadable task with a loading routine of its own. It can be queued for the next scene switch, started at
// once, or tied to a list of scenes: as a scene offer it then queues itself before a switch to one of them.
// Made with std::make_shared, since it queues and registers itself. Main thread only.
class LoadableObject : public ILoadable, public ISceneOffer, public std::enable_shared_from_this<LoadableObject> {
public:
    class LoadableEnumerator;
    class WaitUntilDone;

    static constexpr uint8_t modeNotLoad = 0;
    static constexpr uint8_t modeLoadAsync = 1;
    static constexpr uint8_t modeLoadForNextScene = 2;

    explicit LoadableObject(std::string identifier);

    std::string identifier() const override { return m_identifier; }
    bool isDone() const override { return m_isDone; }
    uint8_t loadMode() const { return m_loadMode; }
    // Empty when the size is unknown.
    std::string GetProgressBytesString() const override;
    // Not started: the loading routine; started: a wait until it is done.
    Engine::Routine GetEnumerator() override;
    // Abandons the task: it counts as done and nobody waits for it any longer.
    void Dispose() override;

    // Queued for the next scene switch; a done task is refused with an error.
    LoadableObject& LoadForNextScene();
    LoadableObject& Preload() { return LoadForNextScene(); }
    LoadableObject& SetNecessaryAll() { return LoadForNextScene(); }
    // Starts the loading routine on the persistent routine host unless done or started.
    LoadableObject& LoadAsync();
    // In the boot scene only queued, so that the first switch runs it; elsewhere started and queued.
    LoadableObject& LoadOnZeroScene();
    // Needed before a switch to any of the scenes (to any scene when the set is empty).
    LoadableObject& SetNecessaryFor(SceneNames scenes);
    LoadableObject& ClearNecessaryAll();

    // The identifier is an absolute, well-formed https address.
    bool IsValidURL() const;
    // "1.5/3 Mb": both amounts in the unit of the total, rounded to 2 decimals.
    static std::string BytesToString(int64_t current, int64_t total);

    // The scene-offer side: queues the task before a switch to one of its scenes; never shown.
    bool IsEmpty() override { return false; }
    bool IsValid() override { return !m_isDone && dependent_scenes.has_value(); }
    int32_t priority() const override { return 40; }
    OfferReply TryShow(const std::string& current_scene, const std::string& target_scene) override;
    const SceneNames* ScenesList() const override { return dependent_scenes ? &*dependent_scenes : nullptr; }
    std::optional<std::string> OfferScene() const override { return std::nullopt; }

protected:
    void SetIdentifier(std::string value) { m_identifier = std::move(value); }
    void SetIsDone(bool value) { m_isDone = value; }
    void SetLoadMode(uint8_t value) { m_loadMode = value; }

    // The subclass's loading routine.
    virtual Engine::Routine GetInstruction() = 0;

    // The load has started.
    bool loadPrepared = false;
    // The scenes before which the task must be loaded.
    std::optional<SceneNames> dependent_scenes;
    // Total size in bytes, 0 when unknown.
    int64_t content_length = 0;

private:
    static Engine::Routine DefaultLoader(std::shared_ptr<LoadableObject> self);
    std::shared_ptr<LoadableObject> Self();

    std::string m_identifier;
    bool m_isDone = false;
    uint8_t m_loadMode = modeNotLoad;
    // The default loader is running; a wait for a task whose loader ended without marking it done ends.
    bool m_loading = false;
};

// A plain routine as a loadable task; its progress is a saw-tooth of game time, filling in 3 1/3 s.
class LoadableObject::LoadableEnumerator : public LoadableObject {
public:
    LoadableEnumerator(Engine::Routine instruction, std::string identifier);

    float progress() const override;

protected:
    // The routine once; later calls give an empty routine.
    Engine::Routine GetInstruction() override { return std::move(instruction); }

    Engine::Routine instruction;
};

// Keeps waiting while the task is not done and its loader still runs.
class LoadableObject::WaitUntilDone : public Engine::YieldInstruction {
public:
    explicit WaitUntilDone(std::shared_ptr<LoadableObject> loadable) : m_loadable(std::move(loadable)) {}
    bool KeepWaiting() override { return !m_loadable->isDone() && m_loadable->m_loading; }

private:
    std::shared_ptr<LoadableObject> m_loadable;
};

}  // namespace Tavro
