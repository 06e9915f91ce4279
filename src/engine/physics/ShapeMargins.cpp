#include <BulletCollision/CollisionShapes/btConvexHullShape.h>
#include <LinearMath/btConvexHullComputer.h>

#include <algorithm>

#include "engine/physics/PhysicsWorldImpl.h"

namespace Engine::detail {

namespace {
constexpr float kBoxMarginFraction = 0.1f;   // of the smallest half extent
constexpr float kHullShrinkClamp = 0.5f;     // of the hull's inner radius
}  // namespace

void FitBoxMargin(btBoxShape& box, const btVector3& halfExtents) {
    float smallest = std::max(halfExtents[halfExtents.minAxis()], btScalar(0));
    box.setMargin(std::min(box.getMargin(), kBoxMarginFraction * smallest));
}

std::unique_ptr<btConvexHullShape> FittedHull(const std::vector<btVector3>& points) {
    auto hull = std::make_unique<btConvexHullShape>();
    btConvexHullComputer computer;
    btScalar shrunk = points.empty() ? btScalar(0)
                                     : computer.compute(&points[0].x(), sizeof(btVector3), static_cast<int>(points.size()),
                                                        hull->getMargin(), kHullShrinkClamp);
    if (shrunk > 0 && computer.vertices.size() >= 4) {
        for (int i = 0; i < computer.vertices.size(); ++i) hull->addPoint(computer.vertices[i], false);
        hull->setMargin(shrunk);
    } else {
        // Flat or degenerate: no inner radius to shrink into, so the margin rounds it out as before.
        for (auto& p : points) hull->addPoint(p, false);
        hull->optimizeConvexHull();
    }
    hull->recalcLocalAabb();
    return hull;
}

}  // namespace Engine::detail
