/*
 * Follows one finger from press to release and raises its scaled movement. OnPointerDown stores
 * the finger and its start position, Update looks that finger up in the touch cache each frame,
 * and OnPointerUp ends the tracking. m_lastDelta keeps the last value raised and decides whether
 * there is something new to report.
 */
#include "game/ui/UIDragSender.h"

#include <string>

#include "engine/io/Log.h"
#include "game/boot/TouchesCache.h"

namespace Game::Scripts::UI {

namespace {
std::string PointerLine(const char* what, int32_t pointerId, int32_t fingerId) {
    return std::string(what) + ": ID = " + std::to_string(pointerId) + ", touch ID = " + std::to_string(fingerId);
}
}  // namespace

void UIDragSender::OnPointerDown(Engine::PointerEventData& eventData) {
    if (eventData.pointerId < 0) return;
    m_fingerId = eventData.pointerId;
    Engine::Log::Info(PointerLine("Pointer Down", eventData.pointerId, m_fingerId));
    m_startMousePos = eventData.position;
}

void UIDragSender::OnPointerUp(Engine::PointerEventData& eventData) {
    if (eventData.pointerId < 0) return;
    Engine::Log::Info(PointerLine("Pointer Up", eventData.pointerId, m_fingerId));
    m_fingerId = -1;
    // Listeners last told a non-zero value get a closing zero.
    if (m_lastDelta.x != 0.0f || m_lastDelta.y != 0.0f) {
        m_lastDelta = Engine::Vector2::Zero();
        m_valueChanged.Raise(m_lastDelta);
    }
}

void UIDragSender::Update() {
    if (m_fingerId == -1 || !Marwendi::TouchesCache::HasInstance()) return;
    Engine::Touch touch;
    if (!Marwendi::TouchesCache::Instance()->GetTouchByFingerId(m_fingerId, touch)) return;
    // A start of (100, 50) and a touch at (130, 50) give (-30, 0); scaled by 2 and swapped, that
    // is raised as (0, -60).
    Engine::Vector2 raw = m_sendDelta ? touch.deltaPosition : m_startMousePos - touch.position;
    Engine::Vector2 value = Engine::Vector2::Scale(raw, m_scale);
    if (m_swapAxis) value = {value.y, value.x};
    if (!m_alwaysSend && (value - m_lastDelta).SqrMagnitude() < 9.99999944e-11f) return;
    m_valueChanged.Raise(value);
    m_lastDelta = value;
}

}  // namespace Game::Scripts::UI
