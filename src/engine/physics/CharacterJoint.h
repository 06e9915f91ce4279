#pragma once
#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"

namespace Engine {

class Rigidbody;

namespace detail {
struct JointState;
}

struct SoftJointLimit {
    float limit = 0.0f;  // degrees
};

// Ties the body on its object to the connected body (or to the world when there is none) at the anchor:
// the twist about Axis() stays within [low, high], the swing about SwingAxis() within +-swing1 and about
// the third axis within +-swing2. The connected bodies do not collide unless EnableCollision() is set.
class CharacterJoint final : public Behaviour {
public:
    CharacterJoint();
    ~CharacterJoint() override;

    Rigidbody* ConnectedBody() const { return connectedBody_.Get(); }
    void SetConnectedBody(Rigidbody* body);
    Vector3 Anchor() const { return anchor_; }  // in this node's frame
    void SetAnchor(const Vector3& anchor);
    Vector3 Axis() const { return axis_; }  // = (1, 0, 0), the twist axis in this node's frame
    void SetAxis(const Vector3& axis);
    Vector3 SwingAxis() const { return swingAxis_; }  // = (0, 1, 0)
    void SetSwingAxis(const Vector3& axis);
    SoftJointLimit LowTwistLimit() const { return lowTwist_; }  // = -20
    void SetLowTwistLimit(SoftJointLimit limit);
    SoftJointLimit HighTwistLimit() const { return highTwist_; }  // = 70
    void SetHighTwistLimit(SoftJointLimit limit);
    SoftJointLimit Swing1Limit() const { return swing1_; }  // = 40
    void SetSwing1Limit(SoftJointLimit limit);
    SoftJointLimit Swing2Limit() const { return swing2_; }  // = 40
    void SetSwing2Limit(SoftJointLimit limit);
    bool EnableCollision() const { return enableCollision_; }
    void SetEnableCollision(bool value);

private:
    friend class PhysicsWorld;
    void OnEnable() override;
    void OnDisable() override;
    void Changed();

    Ref<Rigidbody> connectedBody_;
    Vector3 anchor_ = Vector3::Zero();
    Vector3 axis_ = Vector3::Right();
    Vector3 swingAxis_ = Vector3::Up();
    SoftJointLimit lowTwist_{-20.0f};
    SoftJointLimit highTwist_{70.0f};
    SoftJointLimit swing1_{40.0f};
    SoftJointLimit swing2_{40.0f};
    bool enableCollision_ = false;
    std::unique_ptr<detail::JointState> state_;
};

}  // namespace Engine
