/*
 * Writes a caster's first hit into a UI text as a name and a distance. The caster calls the count
 * form, which clears the text when there is no hit and otherwise passes the span on to its first
 * element. Each form answers true, so this check does not stop the ones after it.
 */
#include "quilo/raycasting/RaycastText.h"

#include <charconv>
#include <string>

#include "engine/core/Assert.h"
#include "engine/core/Transform.h"
#include "engine/ui/Text.h"
#include "quilo/raycasting/Caster.h"

namespace Quilo {

namespace {

// "{0}, dist:{1:0.00}"
std::string HitText(const Engine::RaycastHit& hit) {
    // A hit without a transform has an empty name, so a distance of 2.5 then reads ", dist:2.50".
    std::string text = hit.transform ? hit.transform->Name() : std::string();
    text += ", dist:";
    char buffer[64];
    auto result =
        std::to_chars(buffer, buffer + sizeof buffer, static_cast<double>(hit.distance), std::chars_format::fixed, 2);
    // to_chars writes no terminator, so the end comes from result.ptr. Even the largest finite
    // float needs fewer than 64 characters here.
    text.append(buffer, result.ptr);
    return text;
}

}  // namespace

void RaycastText::Start() {
    if (m_caster) m_caster->AddCheck(this);
}

void RaycastText::OnDestroy() {
    if (m_caster) m_caster->RemoveCheck(this);
}

void RaycastText::SetTarget(Raycasting::Caster* caster) {
    // The old caster is left first, so that it stops feeding this text; a null target only
    // detaches.
    if (m_caster) m_caster->RemoveCheck(this);
    m_caster = caster;
    if (caster) caster->AddCheck(this);
}

void RaycastText::SetText(std::string text) {
    if (m_text) m_text->SetText(std::move(text));
}

bool RaycastText::Execute(const Engine::RaycastHit& hit) {
    if (hit == m_lastHit) return true;
    SetText(HitText(hit));
    m_lastHit = hit;
    return true;
}

bool RaycastText::Execute(std::span<const Engine::RaycastHit> hits) {
    ENGINE_ASSERT(!hits.empty(), "the hits hold a first hit");
    if (hits.empty()) return true;
    return Execute(hits.front());
}

bool RaycastText::Execute(int32_t count, std::span<const Engine::RaycastHit> hits) {
    if (count <= 0) {
        SetText(std::string());
        return true;
    }
    return Execute(hits);
}

}  // namespace Quilo
