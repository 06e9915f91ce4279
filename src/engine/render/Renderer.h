#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/math/Bounds.h"
#include "engine/render/Material.h"

namespace Engine {

class Mesh;

enum class ShadowCastingMode : int32_t { Off = 0, On = 1, TwoSided = 2, ShadowsOnly = 3 };

// Something the cameras draw: its materials (one per submesh; the last repeats for the rest) and how it
// takes part in shadows. Only enabled renderers on active objects are drawn.
class Renderer : public Behaviour {
public:
    ~Renderer() override;

    // The enabled renderers on active objects, in the order they were enabled.
    static const std::vector<Renderer*>& AllRenderers();

    // The first material, or null.
    Material* SharedMaterial() const;
    void SetSharedMaterial(std::shared_ptr<Material> material);
    const std::vector<std::shared_ptr<Material>>& SharedMaterials() const { return materials_; }
    void SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials) { materials_ = std::move(materials); }
    // The material drawn for a submesh, or null.
    Material* MaterialFor(int32_t submesh) const;

    ShadowCastingMode ShadowCasting() const { return shadowCasting_; }
    void SetShadowCasting(ShadowCastingMode mode) { shadowCasting_ = mode; }
    bool ReceiveShadows() const { return receiveShadows_; }
    void SetReceiveShadows(bool value) { receiveShadows_ = value; }
    // Orders transparent renderers of one queue before their distance does (lower first).
    int32_t SortingOrder() const { return sortingOrder_; }
    void SetSortingOrder(int32_t order) { sortingOrder_ = order; }

    // The mesh it draws, or null (then nothing is drawn).
    virtual Mesh* GetMesh() const { return nullptr; }
    // The world-space box around what it draws.
    virtual Engine::Bounds WorldBounds() const = 0;
    // Whether some camera drew it in the last rendered frame.
    bool IsVisible() const { return visible_; }
    void SetVisibleForRenderer(bool visible) { visible_ = visible; }

    void OnEnable() override;
    void OnDisable() override;

private:
    std::vector<std::shared_ptr<Material>> materials_;
    ShadowCastingMode shadowCasting_ = ShadowCastingMode::On;
    bool receiveShadows_ = true;
    int32_t sortingOrder_ = 0;
    bool visible_ = false;
};

}  // namespace Engine
