/*
 * Reads the engine's touches lazily: Update only marks the cache stale, and the first look-up with
 * a valid finger id after that refreshes it. Further look-ups in the frame reuse the copy.
 */
#include "game/boot/TouchesCache.h"

#include "engine/core/GameObject.h"

namespace Marwendi {

void TouchesCache::OnInstanceAssigned() {
    Engine::Object::DontDestroyOnLoad(gameObject());
    m_touches.clear();
    m_touches.reserve(12);
    m_hasTouches = true;
}

void TouchesCache::OnInstanceDestroyed() { m_touches.clear(); }

void TouchesCache::Refresh() {
    int n = Engine::Input::TouchCount();
    m_touchCount = n;
    size_t count = static_cast<size_t>(n);
    // Slots are overwritten and the vector never shrinks here, so entries from m_touchCount
    // onwards may be left from earlier frames. Searches must stop at m_touchCount, not at size().
    for (size_t i = 0; i < count; ++i) {
        auto t = Engine::Input::GetTouch(static_cast<int32_t>(i));
        if (i < m_touches.size())
            m_touches[i] = t;
        else
            m_touches.push_back(t);
    }
}

bool TouchesCache::GetTouchByFingerId(int fingerId, Engine::Touch& touch) {
    if (fingerId >= 0 && m_hasTouches) {
        if (m_requireUpdate) {
            Refresh();
            m_requireUpdate = false;
        }
        for (int i = 0; i < m_touchCount; ++i) {
            if (m_touches[static_cast<size_t>(i)].fingerId == fingerId) {
                touch = m_touches[static_cast<size_t>(i)];
                return true;
            }
        }
    }
    touch = Engine::Touch{};
    return false;
}

}  // namespace Marwendi
