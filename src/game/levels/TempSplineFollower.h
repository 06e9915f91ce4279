#pragma once
#include "engine/core/Behaviour.h"

namespace Engine {
class VertexPath;
}

namespace Game::Scripts::Levels {

// Editor tool: steps its object one unit along the road path.
class TempSplineFollower : public Engine::Behaviour {
public:
    Engine::VertexPath* m_path = nullptr;
    float _speed = 1.0f;  // unused

    void SetToZero();
    void Move();
    void MoveBack();

private:
    void Place(float distance, bool backwards);
};

}  // namespace Game::Scripts::Levels
