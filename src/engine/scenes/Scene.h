#pragma once
#include <string>
#include <vector>

namespace Engine {

class GameObject;

enum class LoadSceneMode { Single = 0, Additive = 1 };

// A handle to a loaded (or loading) scene; a default handle is invalid.
class Scene {
public:
    Scene() = default;
    explicit Scene(int handle) : handle_(handle) {}

    int Handle() const { return handle_; }
    bool IsValid() const;
    bool IsLoaded() const;
    std::string Name() const;
    int BuildIndex() const;
    int RootCount() const;
    std::vector<GameObject*> GetRootGameObjects() const;

    friend bool operator==(const Scene& a, const Scene& b) { return a.handle_ == b.handle_; }

private:
    int handle_ = 0;
};

}  // namespace Engine
