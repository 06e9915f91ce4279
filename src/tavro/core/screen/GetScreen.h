#pragma once
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace Engine {
class Camera;
}

namespace Tavro {

// Screen bounds in world units for an orthographic camera (size = half the visible height, aspect = width /
// height). A null camera stands for FindCamera(); with no camera at all every bound reads 0.
class GetScreen {
public:
    // The main camera; else the first enabled camera named "Main Camera"; else the first enabled camera.
    static Engine::Camera* FindCamera();

    static Engine::Vector3 ScreenToWorldPoint(const Engine::Vector3& position, Engine::Camera* camera = nullptr);
    static Engine::Vector2 WorldToScreenPoint(const Engine::Vector3& position, Engine::Camera* camera = nullptr);

    static float left(Engine::Camera* camera = nullptr);
    static float right(Engine::Camera* camera = nullptr);
    static float bottom(Engine::Camera* camera = nullptr);
    static float top(Engine::Camera* camera = nullptr);
    static float width(Engine::Camera* camera = nullptr);
    static float height(Engine::Camera* camera = nullptr);

    // The camera's world position (the centre of the view).
    static Engine::Vector3 CameraPosition(Engine::Camera* camera);
    // Lower-left and upper-right corners of the view at the camera's depth.
    static Engine::Vector3 MinWorld(Engine::Camera* camera);
    static Engine::Vector3 MaxWorld(Engine::Camera* camera);
};

}  // namespace Tavro
