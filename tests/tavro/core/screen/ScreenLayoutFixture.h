#pragma once
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Platform.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "tavro/core/services/ServicesFixture.h"

namespace TavroTests {

// A fresh engine and framework in an empty scene, with helpers for the device's screen and cameras.
class ScreenLayoutTest : public ServicesTest {
protected:
    void SetUp() override {
        ServicesTest::SetUp();
        EnterScene("Layout");
    }

    static void SetScreen(int32_t width, int32_t height) { Engine::Platform::SetScreenSize(width, height); }

    // An orthographic camera of half height `size` at `position`, tagged main unless told otherwise.
    static Engine::Camera* MakeCamera(const std::string& name, Engine::Vector3 position = {0.0f, 0.0f, -10.0f},
                                      float size = 5.0f, bool main = true) {
        auto* go = Engine::GameObject::Create(name);
        if (main) go->SetTag("MainCamera");
        go->transform()->SetPosition(position);
        auto* camera = go->AddComponent<Engine::Camera>();
        camera->SetOrthographic(true);
        camera->SetOrthographicSize(size);
        return camera;
    }

    // Adds T to a new inactive object, lets `configure` set its fields, then activates the object, so the
    // fields are in place when T wakes (as a template's would be).
    template <class T, class F>
    static T* Create(const std::string& name, F configure) {
        auto* go = Engine::GameObject::Create(name);
        go->SetActive(false);
        auto* component = go->AddComponent<T>();
        configure(*component);
        go->SetActive(true);
        return component;
    }
};

}  // namespace TavroTests
