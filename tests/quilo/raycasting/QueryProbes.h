#pragma once
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "quilo/overlapping/Overlapper.h"
#include "quilo/raycasting/Caster.h"

namespace QueryProbes {

// A caster without physics: its cast writes hits at the scripted distances and logs its name.
class ScriptedCaster : public Quilo::Raycasting::Caster {
public:
    float castDistance() const override { return 0.0f; }
    void SetCastDistance(float) override {}
    Engine::Vector3 castOrigin() const override { return {}; }
    void SetCastOrigin(const Engine::Vector3&) override {}
    Engine::Vector3 castOriginWorldSpace() const override { return {}; }
    Engine::Vector3 castDirection() const override { return {}; }
    void SetCastDirection(const Engine::Vector3&) override {}
    Engine::Vector3 castDirectionWorldSpace() const override { return {}; }
    int32_t maxHitCount() const override { return maxHits; }

    int32_t maxHits = 8;
    std::vector<float> distances;
    std::vector<std::string>* log = nullptr;
    std::function<void()> onCast;

protected:
    int32_t CastCommand(const Engine::Matrix4x4&) override {
        if (log) log->push_back("cast " + gameObject()->Name());
        if (onCast) onCast();
        auto count = std::min(distances.size(), m_hits.size());
        for (size_t i = 0; i < count; ++i) m_hits[i].distance = distances[i];
        return static_cast<int32_t>(count);
    }
};

class CountingOverlapper : public Quilo::Overlapping::Overlapper {
public:
    int32_t maxOverlapCount() const override { return maxHits; }
    int32_t maxHits = 4;
    std::vector<std::string>* log = nullptr;

protected:
    int32_t OverlapCommand(const Engine::Matrix4x4&) override {
        if (log) log->push_back("overlap " + gameObject()->Name());
        return 0;
    }
};

// Marks the engine passes in the log; runs before every default-order component.
class PassProbe : public Engine::Behaviour {
public:
    static constexpr int kExecutionOrder = -1000;
    std::vector<std::string>* log = nullptr;
    void FixedUpdate() override { log->push_back("step"); }
    void Update() override { log->push_back("frame"); }
    void LateUpdate() override { log->push_back("after frame"); }
};

// Builds the component whole before it wakes, so its fields are set as an editor would set them.
template <class T>
T* Make(const std::string& name, const std::function<void(T&)>& setup = {}) {
    Engine::Application::BuildScope scope;
    auto* component = Engine::GameObject::Create(name)->AddComponent<T>();
    if (setup) setup(*component);
    return component;
}

}  // namespace QueryProbes
