#pragma once
#include <memory>
#include <string>

#include "engine/events/Event.h"
#include "engine/scenes/AsyncOperation.h"
#include "engine/scenes/Scene.h"

namespace Engine {

class GameObject;

class SceneManager {
public:
    static Scene GetActiveScene();
    static bool SetActiveScene(Scene scene);
    static int SceneCount();  // loaded scenes, without the persistent one
    static Scene GetSceneAt(int index);
    static Scene GetSceneByName(const std::string& name);
    static Scene GetSceneByBuildIndex(int buildIndex);

    // Completes at the start of the next frame.
    static void LoadScene(const std::string& name, LoadSceneMode mode = LoadSceneMode::Single);
    static void LoadScene(int buildIndex, LoadSceneMode mode = LoadSceneMode::Single);
    // Loads over a few frames (progress up to 0.9), then waits for AllowSceneActivation and activates.
    // Null when the scene cannot be loaded (an error is logged).
    static AsyncOperationPtr LoadSceneAsync(const std::string& name, LoadSceneMode mode = LoadSceneMode::Single);
    static AsyncOperationPtr LoadSceneAsync(int buildIndex, LoadSceneMode mode = LoadSceneMode::Single);
    static AsyncOperationPtr UnloadSceneAsync(Scene scene);
    static AsyncOperationPtr UnloadSceneAsync(const std::string& name);
    // An empty scene made at run time, loaded but not active.
    static Scene CreateScene(const std::string& name);
    static void MoveGameObjectToScene(GameObject* go, Scene scene);
    static bool CanLoad(const std::string& name);

    static Event<Scene, LoadSceneMode>& sceneLoaded();
    static Event<Scene>& sceneUnloaded();
    static Event<Scene, Scene>& activeSceneChanged();

    // How many frames a simulated asynchronous load takes before it is ready to activate (default 3).
    static void SetLoadFrames(int frames);

    // Engine internals.
    static Scene DontDestroyOnLoadScene();
    static Scene CreationTarget();  // where new root objects go
    static void AdoptRoot(Scene scene, std::unique_ptr<GameObject> go);
    static std::unique_ptr<GameObject> ReleaseRoot(GameObject* go);
    // Takes the scene's destroyed roots out, their memory to be freed at the end of the frame.
    static void BuryDestroyedRoots(int handle);
    // Destroys every root of the scene, and the objects their teardown makes there.
    static void DestroyRoots(int handle);
    static std::vector<GameObject*> Roots(int handle);
    static int RootIndex(GameObject* go);
    static void SetRootIndex(GameObject* go, int index);
    static void LoadImmediately(const std::string& name, LoadSceneMode mode);
    static void Update();  // pending loads and asynchronous operations, once per frame
    static void Reset();   // drops every scene (objects are destroyed)
    static bool IsValidHandle(int handle);
    static bool IsLoadedHandle(int handle);
    static std::string NameOf(int handle);
    static int BuildIndexOf(int handle);
};

}  // namespace Engine
