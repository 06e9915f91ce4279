/*
 * Listens to a camera point while enabled and, when that point fires its event, activates one list
 * of objects and deactivates another.
 */
#include "game/cameras/MirrorCameraSwitcher.h"

#include "engine/core/GameObject.h"
#include "game/cameras/FollowerCameraPoint.h"

namespace Game::Scripts::Cameras {

void MirrorCameraSwitcher::OnEnable() {
    // Remembers the point subscribed to, so OnDisable unsubscribes from that one even if the
    // editor field has changed since.
    m_listened = _followerCameraPoint;
    if (auto* point = m_listened.Get())
        point->OnPointActivated.Add(Engine::Action<>::Bind(this, &MirrorCameraSwitcher::OnPointActivated));
}

void MirrorCameraSwitcher::OnDisable() {
    if (auto* point = m_listened.Get())
        point->OnPointActivated.Remove(Engine::Action<>::Bind(this, &MirrorCameraSwitcher::OnPointActivated));
    m_listened = nullptr;
}

void MirrorCameraSwitcher::OnPointActivated() {
    for (const auto& object : _toEnable)
        if (object) object->SetActive(true);
    // Runs second, so an object in both lists ends up inactive.
    for (const auto& object : _toDisable)
        if (object) object->SetActive(false);
}

}  // namespace Game::Scripts::Cameras
