// PENDING(SceneContent): placeholders until each scene's content is authored.
// The game's scenes in build order. Scenes whose content has not been authored yet are placeholders holding one
// object named after the scene. From "InitScene" the scene loader hands over to the settings' first scene.

#include <string>

#include "content/models/BikeModels.h"
#include "content/models/MeshBuilder.h"
#include "content/scenes/SceneGraphicsSettings.h"
#include "content/sounds/SoundAsset.h"
#include "content/templates/MotorcycleTemplates.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/scenes/SceneRegistry.h"
#include "game/common/GameContext.h"
#include "game/common/MusicManager.h"
#include "game/common/playerprogress/PlayerProgressService.h"

namespace Content {
namespace {

// Scenes that get only an object with their own name. Giving one real content means taking it out
// of here and registering its own builder below.
constexpr const char* kPlaceholders[] = {"ShopScene", "Simulation-Scene"};

void InitScene(Engine::Scene) {
    Engine::GameObject::Create("InitScene");
    BuildGraphicsSettings();
}

using Engine::Color;
using Engine::Vector3;

// The bike the player rides: the progress's selection when it names one, else the first.
std::string SelectedBike() {
    // Both the service and its progress may be null, for instance before a profile is loaded. A
    // stored name that matches no known bike also falls through to the first, so the result can
    // always be built; the list of names must not be empty.
    auto* service = Game::Scripts::Common::GameContext::PlayerProgressService();
    auto* progress = service ? service->Progress() : nullptr;
    if (progress)
        for (const char* name : MotorcycleNames())
            if (progress->SelectedBike == name) return name;
    return MotorcycleNames().front();
}

Engine::Light* AddLight(const char* name, Engine::LightType type, const Vector3& position, const Vector3& lookAt,
                        const Color& color, float intensity, float range) {
    auto* go = Engine::GameObject::Create(name);
    // The position has to come first, because LookAt aims from where the object stands.
    go->transform()->SetPosition(position);
    go->transform()->LookAt(lookAt);
    auto* light = go->AddComponent<Engine::Light>();
    light->SetType(type);
    light->SetColor(color);
    light->SetIntensity(intensity);
    light->SetRange(range);
    return light;
}

// A small showroom: a floor with a turntable, back walls, a key light, two lamps, and a camera on the bike.
void BuildShowroom(Engine::GameObject* garage) {
    // These settings are global, so each one a level's look may have left behind is replaced here,
    // fog included.
    Engine::RenderSettings::SetAmbientLight(Color(0.32f, 0.32f, 0.36f));
    Engine::RenderSettings::SetFog(false);
    Engine::RenderSettings::SetSkyColor(Color(0.08f, 0.08f, 0.1f));
    Engine::RenderSettings::SetHorizonColor(Color(0.12f, 0.12f, 0.14f));
    Engine::RenderSettings::SetGroundColor(Color(0.06f, 0.06f, 0.07f));

    Models::MeshBuilder room;
    const Color floor(0.22f, 0.22f, 0.24f), wall(0.42f, 0.44f, 0.48f), trim(0.85f, 0.35f, 0.08f);
    // Centred 5 cm down and 10 cm thick, so the floor's top is at height 0.
    room.Box({{0.0f, -0.05f, 0.0f}}, {12.0f, 0.1f, 12.0f}, floor);
    room.Cone({{0.0f, 0.04f, 0.0f}}, 1.7f, 1.7f, 0.08f, Color(0.1f, 0.1f, 0.11f), 32);   // turntable
    // Slightly wider than the turntable but 1 cm lower at the top, so only a 5 cm ring of it
    // shows.
    room.Cone({{0.0f, 0.045f, 0.0f}}, 1.75f, 1.75f, 0.05f, trim, 32);
    room.Box({{0.0f, 2.0f, -4.0f}}, {12.0f, 4.0f, 0.2f}, wall);   // behind the bike
    room.Box({{-4.0f, 2.0f, 0.0f}}, {0.2f, 4.0f, 12.0f}, wall);   // to its left
    // The wall's front is at -3.9 and the strip spans -3.9 to -3.86, so it stands 4 cm proud of
    // the wall instead of sharing its surface.
    room.Box({{0.0f, 1.2f, -3.88f}}, {12.0f, 0.12f, 0.04f}, trim);
    room.Box({{-3.88f, 1.2f, 0.0f}}, {0.04f, 0.12f, 12.0f}, trim);
    auto* roomRenderer = Models::AttachMesh(garage, "Room", room.Build("Garage_Room"), {Models::LitMaterial()});
    roomRenderer->SetShadowCasting(Engine::ShadowCastingMode::Off);

    auto* bike = Models::BuildBikeShowModel(SelectedBike());
    // With false the bike keeps its local values instead of its world pose; the two calls below
    // then set them relative to the garage.
    bike->transform()->SetParent(garage->transform(), false);
    // The turntable is 8 cm high, so this must change along with it.
    bike->transform()->SetLocalPosition({0.0f, 0.08f, 0.0f});  // on the turntable
    bike->transform()->SetLocalRotation(Engine::Quaternion::Euler(0.0f, -30.0f, 0.0f));

    const Vector3 target(0.0f, 0.65f, 0.0f);
    // A directional light shines the same way everywhere: its position only gives the direction
    // towards the target, and its range of 0 has no effect.
    AddLight("KeyLight", Engine::LightType::Directional, {3.0f, 5.0f, 3.0f}, target, Color(1.0f, 0.96f, 0.9f), 1.0f, 0.0f)
        ->SetShadows(Engine::LightShadows::Soft);
    AddLight("FillLight", Engine::LightType::Point, {-2.5f, 2.8f, 2.0f}, target, Color(0.6f, 0.7f, 1.0f), 0.8f, 8.0f);
    AddLight("RimLight", Engine::LightType::Point, {1.5f, 2.5f, -3.0f}, target, Color(1.0f, 0.6f, 0.3f), 0.8f, 7.0f);

    auto* cameraObject = Engine::GameObject::Create("Main Camera");
    cameraObject->SetTag("MainCamera");
    // Stands in the corner opposite the two walls, about 4 m from the target, so that they fill
    // the background. The open sides are never built, so moving the camera round would show the
    // plain background colour.
    cameraObject->transform()->SetPosition({2.6f, 1.45f, 3.0f});
    cameraObject->transform()->LookAt(target);
    auto* camera = cameraObject->AddComponent<Engine::Camera>();
    camera->SetFieldOfView(40.0f);
    camera->SetNearClipPlane(0.1f);
    camera->SetFarClipPlane(50.0f);
    camera->SetClearFlags(Engine::CameraClearFlags::SolidColor);
    camera->SetBackgroundColor(Color(0.08f, 0.08f, 0.1f));
}

void Garage(Engine::Scene) {
    BuildShowroom(Engine::GameObject::Create("Garage"));
    BuildGraphicsSettings();
    auto* music = Engine::GameObject::Create("MusicManager")->AddComponent<Game::Scripts::Common::MusicManager>();
    music->_music = {SoundAsset("Music_Garage")};
}

// Its constructor fills the scene registry. Names tie the build list to the builders, so both must
// be spelled alike, and the list's order is the build order.
struct GameSceneList {
    GameSceneList() {
        Engine::SceneRegistry::SetBuildList({"InitScene", "ShopScene", "Garage", "Level_1", "Level_2", "Level_3",
                                             "Level_4", "Level_5", "Level_6", "Level_7", "Simulation-Scene", "TestRoad"});
        Engine::SceneRegistry::RegisterBuilder("InitScene", &InitScene);
        Engine::SceneRegistry::RegisterBuilder("Garage", &Garage);
        // The lambda copies the pointer, which stays valid because it points to a string literal;
        // a reference to the loop variable would dangle once the loop ends.
        for (const char* name : kPlaceholders)
            Engine::SceneRegistry::RegisterBuilder(name, [name](Engine::Scene) { Engine::GameObject::Create(name); });
    }
};

// Exists only for its constructor, which runs during static initialisation. The registry must
// therefore be usable that early, as C++ fixes no order between the statics of different source
// files.
const GameSceneList s_sceneList;

}  // namespace
}  // namespace Content
