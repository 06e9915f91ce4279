/*
 * Tracks enabled renderers in one shared list and picks the material for each submesh. OnEnable
 * adds a renderer, while OnDisable and the destructor take it out.
 */
#include "engine/render/Renderer.h"

#include <algorithm>

#include "engine/core/EnabledList.h"

namespace Engine {
namespace {
EnabledList<Renderer>& EnabledRenderers() {
    static EnabledList<Renderer> list;
    return list;
}
}  // namespace

Renderer::~Renderer() { EnabledRenderers().Remove(this); }

const std::vector<Renderer*>& Renderer::AllRenderers() { return EnabledRenderers().Items(); }

Material* Renderer::SharedMaterial() const { return materials_.empty() ? nullptr : materials_.front().get(); }

void Renderer::SetSharedMaterial(std::shared_ptr<Material> material) {
    if (materials_.empty())
        materials_.push_back(std::move(material));
    else
        materials_.front() = std::move(material);
}

Material* Renderer::MaterialFor(int32_t submesh) const {
    if (materials_.empty() || submesh < 0) return nullptr;
    // With two materials, submesh 5 gives min(5, 1) = 1, the last one. The empty check must come
    // first, because size() - 1 would wrap around.
    const auto i = std::min(static_cast<size_t>(submesh), materials_.size() - 1);
    return materials_[i].get();
}

void Renderer::OnEnable() { EnabledRenderers().Add(this); }
void Renderer::OnDisable() {
    EnabledRenderers().Remove(this);
    // Clears the flag at once, so a disabled renderer does not keep reporting itself visible.
    visible_ = false;
}

}  // namespace Engine
