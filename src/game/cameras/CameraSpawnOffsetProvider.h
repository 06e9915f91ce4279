#pragma once
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"

namespace Game::Scripts::Cameras {

// Where the race camera starts, relative to the bike, when it is reset at a road distance.
class CameraSpawnOffsetProvider : public Engine::Behaviour {
public:
    virtual bool IsCanProvideOffset(float pathDistance) const = 0;
    virtual Engine::Vector3 GetOffset(float pathDistance) const = 0;
};

class DefaultCameraSpawnOffsetProvider : public CameraSpawnOffsetProvider {
public:
    Engine::Vector3 _offset;

    bool IsCanProvideOffset(float /*pathDistance*/) const override { return true; }
    Engine::Vector3 GetOffset(float /*pathDistance*/) const override { return _offset; }
};

// Able only from _fromDistance to _toDistance, both included.
class RangeCameraSpawnOffsetProvider : public CameraSpawnOffsetProvider {
public:
    float _fromDistance = 0.0f;
    float _toDistance = 0.0f;
    Engine::Vector3 _offset;

    bool IsCanProvideOffset(float pathDistance) const override {
        return _fromDistance <= pathDistance && pathDistance <= _toDistance;
    }
    Engine::Vector3 GetOffset(float /*pathDistance*/) const override { return _offset; }
};

// The first able provider's offset, else _defaultOffset.
class CombinedCameraSpawnOffsetProvider : public CameraSpawnOffsetProvider {
public:
    std::vector<Engine::Ref<CameraSpawnOffsetProvider>> _cameraSpawnOffsetProviders;
    Engine::Vector3 _defaultOffset;

    bool IsCanProvideOffset(float /*pathDistance*/) const override { return true; }
    Engine::Vector3 GetOffset(float pathDistance) const override;
};

}  // namespace Game::Scripts::Cameras
