#pragma once
#include <climits>
#include <vector>

#include "engine/input/Input.h"
#include "game/common/Singleton.h"

namespace Marwendi {

// The first script of every frame: caches the frame's touches for look-up by finger id.
class TouchesCache : public Game::Singleton<TouchesCache> {
public:
    static constexpr int kExecutionOrder = INT_MIN + 1000;

    // False with an all-zero touch when no touch has the finger id.
    bool GetTouchByFingerId(int fingerId, Engine::Touch& touch);

    void Update() override { m_requireUpdate = true; }

protected:
    void OnInstanceAssigned() override;
    void OnInstanceDestroyed() override;

private:
    void Refresh();

    std::vector<Engine::Touch> m_touches;
    bool m_hasTouches = false;
    bool m_requireUpdate = true;
    int m_touchCount = 0;
};

}  // namespace Marwendi
