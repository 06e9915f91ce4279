/*
 * Derives the visible world rectangle from a camera's position, orthographic size and aspect.
 * Resolve swaps a null argument for FindCamera(), the corners add or subtract half extents around
 * CameraPosition, and the four edge getters each read one component of a corner. No state is kept,
 * so every call reads the camera afresh.
 */
#include "tavro/core/screen/GetScreen.h"

#include "engine/core/Transform.h"
#include "engine/render/Camera.h"

namespace Tavro {
namespace {
Engine::Camera* Resolve(Engine::Camera* camera) { return camera ? camera : GetScreen::FindCamera(); }

// The orthographic size is already half the height: size 5 at aspect 1.6 gives half extents of 8
// by 5.
float HalfHeight(Engine::Camera* camera) { return camera ? camera->OrthographicSize() : 0.0f; }
float HalfWidth(Engine::Camera* camera) { return camera ? camera->OrthographicSize() * camera->Aspect() : 0.0f; }
}  // namespace

Engine::Camera* GetScreen::FindCamera() {
    if (auto* main = Engine::Camera::Main()) return main;
    auto cameras = Engine::Camera::AllCameras();
    for (auto* camera : cameras)
        if (camera->Name() == "Main Camera") return camera;
    return cameras.empty() ? nullptr : cameras.front();
}

Engine::Vector3 GetScreen::ScreenToWorldPoint(const Engine::Vector3& position, Engine::Camera* camera) {
    camera = Resolve(camera);
    return camera ? camera->ScreenToWorldPoint(position) : Engine::Vector3{};
}

Engine::Vector2 GetScreen::WorldToScreenPoint(const Engine::Vector3& position, Engine::Camera* camera) {
    camera = Resolve(camera);
    if (!camera) return {};
    Engine::Vector3 screen = camera->WorldToScreenPoint(position);
    return {screen.x, screen.y};
}

float GetScreen::left(Engine::Camera* camera) { return MinWorld(camera).x; }
float GetScreen::right(Engine::Camera* camera) { return MaxWorld(camera).x; }
float GetScreen::bottom(Engine::Camera* camera) { return MinWorld(camera).y; }
float GetScreen::top(Engine::Camera* camera) { return MaxWorld(camera).y; }
// Resolved first, because HalfWidth reads a null camera as 0 instead of looking one up.
float GetScreen::width(Engine::Camera* camera) { return 2.0f * HalfWidth(Resolve(camera)); }
float GetScreen::height(Engine::Camera* camera) { return 2.0f * HalfHeight(Resolve(camera)); }

Engine::Vector3 GetScreen::CameraPosition(Engine::Camera* camera) {
    camera = Resolve(camera);
    return camera ? camera->transform()->Position() : Engine::Vector3{};
}

Engine::Vector3 GetScreen::MinWorld(Engine::Camera* camera) {
    // Resolving once here takes the position and both half extents from the same camera. A camera
    // at (2, 1) with half extents 8 by 5 has its corners at (-6, -4) and (10, 6).
    camera = Resolve(camera);
    Engine::Vector3 p = CameraPosition(camera);
    return {p.x - HalfWidth(camera), p.y - HalfHeight(camera), p.z};
}

Engine::Vector3 GetScreen::MaxWorld(Engine::Camera* camera) {
    camera = Resolve(camera);
    Engine::Vector3 p = CameraPosition(camera);
    return {p.x + HalfWidth(camera), p.y + HalfHeight(camera), p.z};
}

}  // namespace Tavro
