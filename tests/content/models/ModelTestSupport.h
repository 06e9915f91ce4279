/*
 * Lookup helpers that lead from an object to a named child, its renderer and its mesh. Each takes
 * null and passes it on, so the calls can be nested with one null check at the end. A further
 * helper boils a mesh down to one colour for comparison.
 */
#pragma once
#include <vector>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Color32.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"

namespace ModelTests {

// The node at a path of child names below root; null when a step is missing.
inline Engine::Transform* At(Engine::GameObject* root, const std::vector<const char*>& path) {
    Engine::Transform* node = root ? root->transform() : nullptr;
    // Once a step is missing, node stays null through the remaining names. An empty path gives the
    // root's own transform.
    for (const char* name : path) node = node ? node->Find(name) : nullptr;
    return node;
}

inline Engine::MeshRenderer* RendererAt(Engine::GameObject* root, const std::vector<const char*>& path) {
    auto* node = At(root, path);
    return node ? node->gameObject()->GetComponent<Engine::MeshRenderer>() : nullptr;
}

inline Engine::Mesh* MeshOf(const Engine::Renderer* renderer) {
    auto* filter = renderer ? renderer->gameObject()->GetComponent<Engine::MeshFilter>() : nullptr;
    return filter ? filter->SharedMesh() : nullptr;
}

// The mean vertex colour, to tell paints apart.
inline Engine::Color MeanColor(const Engine::Mesh& mesh) {
    Engine::Color sum(0.0f, 0.0f, 0.0f, 0.0f);
    for (const Engine::Color32& c : mesh.Colors()) {
        // Bytes become the range 0 to 1: 51 gives 0.2. Alpha is left out of the sum and returned
        // as 1.
        sum.r += c.r / 255.0f;
        sum.g += c.g / 255.0f;
        sum.b += c.b / 255.0f;
    }
    // A mesh without colours is divided by 1 and comes out black instead of NaN.
    const float n = mesh.Colors().empty() ? 1.0f : static_cast<float>(mesh.Colors().size());
    return {sum.r / n, sum.g / n, sum.b / n, 1.0f};
}

}  // namespace ModelTests
