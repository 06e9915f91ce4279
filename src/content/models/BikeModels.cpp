/*
 * Turns a table of five motorcycle styles into simple meshes and hangs them on scene nodes.
 * GetBikeModel resolves a name to a style, builds its body, fork, wheels and rider from boxes,
 * cylinders and struts on the first request, and keeps the result in a cache. AttachBikeModel
 * fetches that model and places its meshes under the given nodes; BuildBikeShowModel first makes
 * such nodes itself. Body and rider are modelled in bike space, with the road at y = 0 and the
 * origin midway between the axles, while fork and wheels are modelled around their axle.
 */
#include "content/models/BikeModels.h"

#include <cmath>
#include <map>
#include <string>

#include "content/models/MeshBuilder.h"
#include "content/models/ModelParts.h"
#include "content/models/SpinFollower.h"
#include "content/templates/MotorcycleTemplates.h"
#include "engine/core/Assert.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Shader.h"

namespace Content::Models {
namespace {

using Engine::Color;
using Engine::Quaternion;
using Engine::Vector3;

// Picks the parts that differ between bikes. The exhaust switch has a default, but Headlamp and
// the tail switch in Bodywork have none, so a new value needs a case in both or it gets no
// headlamp and no tail lamp position.
enum class Shape { Sport, Naked, Tourer, Chopper, Super };

// Bodywork and Rider read the same points, so moving a grip or peg moves the hand or boot with it.
// The table below fills the fields by position, so their order matters.
struct BikeStyle {
    const char* name;
    Shape shape;
    Color paint, trim, frame;
    Color suit, suitTrim, helmet;
    float seatHeight;  // m above the road
    float seatZ;       // m, the seat's middle
    Vector3 grip;      // the right grip; the left mirrors it
    Vector3 knee;      // the right knee
    Vector3 peg;       // the right foot
    float headTopY;    // m, the fork's top
    float headTopZ;
    float tyreWidth;   // m
    float lean;        // degrees the torso bends forward
};

const Color kBlack(0.05f, 0.05f, 0.06f), kRubber(0.07f, 0.07f, 0.07f), kSteel(0.55f, 0.56f, 0.58f),
    kChrome(0.82f, 0.83f, 0.86f), kGlass(0.18f, 0.22f, 0.28f), kHeadlamp(1.0f, 0.97f, 0.85f),
    kTailLamp(0.95f, 0.06f, 0.04f), kVisor(0.08f, 0.1f, 0.14f);

const BikeStyle kStyles[] = {
    {"Bike_1", Shape::Sport, {0.82f, 0.1f, 0.1f}, {0.95f, 0.95f, 0.95f}, {0.2f, 0.2f, 0.22f},
     {0.12f, 0.12f, 0.14f}, {0.82f, 0.1f, 0.1f}, {0.95f, 0.95f, 0.95f},
     0.82f, -0.22f, {0.3f, 0.92f, 0.36f}, {0.2f, 0.66f, 0.18f}, {0.17f, 0.36f, -0.12f}, 0.98f, 0.48f, 0.16f, 38.0f},
    {"Bike_2", Shape::Naked, {0.95f, 0.72f, 0.08f}, {0.1f, 0.1f, 0.1f}, {0.12f, 0.12f, 0.13f},
     {0.25f, 0.26f, 0.28f}, {0.95f, 0.72f, 0.08f}, {0.1f, 0.1f, 0.1f},
     0.84f, -0.2f, {0.38f, 1.04f, 0.3f}, {0.2f, 0.7f, 0.2f}, {0.17f, 0.36f, -0.08f}, 1.0f, 0.5f, 0.15f, 18.0f},
    {"Bike_3", Shape::Tourer, {0.12f, 0.2f, 0.45f}, {0.72f, 0.74f, 0.78f}, {0.18f, 0.18f, 0.2f},
     {0.32f, 0.3f, 0.26f}, {0.12f, 0.12f, 0.14f}, {0.12f, 0.2f, 0.45f},
     0.84f, -0.24f, {0.36f, 1.06f, 0.26f}, {0.21f, 0.7f, 0.22f}, {0.18f, 0.38f, 0.02f}, 1.02f, 0.5f, 0.17f, 10.0f},
    {"Bike_4", Shape::Chopper, {0.07f, 0.07f, 0.08f}, {0.82f, 0.83f, 0.86f}, {0.1f, 0.1f, 0.1f},
     {0.35f, 0.2f, 0.1f}, {0.1f, 0.08f, 0.06f}, {0.07f, 0.07f, 0.08f},
     0.68f, -0.28f, {0.42f, 1.18f, 0.12f}, {0.24f, 0.7f, 0.2f}, {0.25f, 0.34f, 0.42f}, 1.05f, 0.32f, 0.14f, -6.0f},
    {"Bike_5", Shape::Super, {0.25f, 0.72f, 0.2f}, {0.06f, 0.06f, 0.07f}, {0.15f, 0.15f, 0.16f},
     {0.25f, 0.72f, 0.2f}, {0.95f, 0.95f, 0.95f}, {0.06f, 0.06f, 0.07f},
     0.86f, -0.24f, {0.3f, 0.9f, 0.38f}, {0.2f, 0.66f, 0.16f}, {0.17f, 0.38f, -0.14f}, 0.98f, 0.5f, 0.19f, 45.0f},
};

constexpr int32_t kLampSubmesh = 1;
const float kRadius = kMotorcycleWheelRadius, kHalfBase = 0.5f * kMotorcycleWheelBase;

Vector3 Mirror(const Vector3& v) { return {-v.x, v.y, v.z}; }
Pose At(const Vector3& position, const Quaternion& rotation = Quaternion::Identity()) { return {position, rotation}; }
// A cylinder whose axis runs along Z (the cylinder primitive runs along X).
Pose AlongZ(const Vector3& position) { return {position, Quaternion::Euler(0.0f, 90.0f, 0.0f)}; }

// Lamps are placed from the fork's top, so they follow each style's geometry. On Sport and Super
// the boxes share the fairing's 20 degree tilt and stand only about 4 mm proud of its face; moved
// further back, they would vanish inside it.
void Headlamp(MeshBuilder& b, const BikeStyle& s) {
    switch (s.shape) {
        case Shape::Sport:
        case Shape::Super:
            for (float x : {-0.085f, 0.085f})
                b.Box(At({x, 0.86f, s.headTopZ + 0.245f}, Quaternion::Euler(-20.0f, 0.0f, 0.0f)), {0.11f, 0.06f, 0.02f},
                      kHeadlamp, kLampSubmesh);
            break;
        case Shape::Tourer:
            b.Box(At({0.0f, 0.9f, s.headTopZ + 0.255f}), {0.22f, 0.08f, 0.02f}, kHeadlamp, kLampSubmesh);
            break;
        case Shape::Naked:
        case Shape::Chopper:
            b.Cylinder(AlongZ({0.0f, s.headTopY - 0.1f, s.headTopZ + 0.15f}), 0.09f, 0.12f, kBlack, 12);
            b.Cylinder(AlongZ({0.0f, s.headTopY - 0.1f, s.headTopZ + 0.215f}), 0.075f, 0.02f, kHeadlamp, 12,
                       kLampSubmesh);
            break;
    }
}

void Bodywork(MeshBuilder& b, const BikeStyle& s) {
    const bool faired = s.shape == Shape::Sport || s.shape == Shape::Super || s.shape == Shape::Tourer;
    // Frame, engine and swingarm.
    Strut(b, {0.0f, s.headTopY - 0.12f, s.headTopZ}, {0.0f, s.seatHeight - 0.06f, s.seatZ - 0.05f}, 0.08f, s.frame);
    Strut(b, {0.0f, s.headTopY - 0.2f, s.headTopZ}, {0.0f, 0.3f, 0.0f}, 0.07f, s.frame);
    b.Box(At({0.0f, 0.42f, 0.02f}), {0.34f, 0.32f, 0.44f}, s.shape == Shape::Chopper ? kChrome : s.frame);
    // The angle also sets the offset: -25 gives z = 0.02 - 0.1 = -0.08 and leans back, 25 gives z
    // = 0.12 and leans forward, which opens the V upward.
    if (s.shape == Shape::Chopper)
        for (float angle : {-25.0f, 25.0f})  // the twin's two cylinders
            b.Cone(At({0.0f, 0.6f, 0.02f + angle * 0.004f}, Quaternion::Euler(angle, 0.0f, 0.0f)), 0.1f, 0.08f, 0.26f,
                   kChrome, 10);
    for (float x : {-0.11f, 0.11f})
        Strut(b, {x, 0.36f, -0.12f}, {x, kRadius, -kHalfBase}, 0.06f, s.frame);
    // Tank and seat.
    const float tankLength = s.shape == Shape::Chopper ? 0.42f : 0.48f;
    b.Box(At({0.0f, s.seatHeight + 0.02f, s.seatZ + 0.48f}, Quaternion::Euler(s.shape == Shape::Chopper ? -8.0f : 6.0f, 0.0f, 0.0f)),
          {0.36f, 0.22f, tankLength}, s.paint);
    b.Box(At({0.0f, s.seatHeight + 0.11f, s.seatZ + 0.48f}), {0.12f, 0.02f, 0.3f}, s.trim);  // stripe
    b.Box(At({0.0f, s.seatHeight, s.seatZ}), {0.3f, 0.08f, 0.46f}, kBlack);
    // Tail, rear fender and tail lamp.
    Vector3 tailLamp;
    switch (s.shape) {
        case Shape::Sport:
        case Shape::Super: {
            b.Box(At({0.0f, s.seatHeight + 0.08f, s.seatZ - 0.4f}, Quaternion::Euler(-14.0f, 0.0f, 0.0f)),
                  {0.24f, 0.14f, 0.46f}, s.paint);
            if (s.shape == Shape::Super)
                b.Box(At({0.0f, s.seatHeight + 0.13f, s.seatZ - 0.3f}), {0.2f, 0.08f, 0.22f}, s.trim);  // seat cowl
            tailLamp = {0.0f, s.seatHeight + 0.15f, s.seatZ - 0.63f};
            break;
        }
        case Shape::Tourer:
            // The panniers below use fixed coordinates. Their inner faces lie at x = 0.2, clear of
            // the rear tyre, whose width of 0.17 + 0.03 = 0.2 m reaches only x = 0.1.
            b.Box(At({0.0f, s.seatHeight + 0.04f, s.seatZ - 0.42f}), {0.3f, 0.14f, 0.4f}, s.paint);
            b.Box(At({0.0f, s.seatHeight + 0.26f, s.seatZ - 0.62f}), {0.46f, 0.3f, 0.36f}, s.paint);  // top case
            for (float x : {-0.3f, 0.3f})
                b.Box(At({x, 0.58f, -0.56f}), {0.2f, 0.34f, 0.5f}, s.paint);  // panniers
            tailLamp = {0.0f, s.seatHeight + 0.04f, s.seatZ - 0.63f};
            break;
        case Shape::Naked:
            b.Box(At({0.0f, s.seatHeight + 0.02f, s.seatZ - 0.38f}, Quaternion::Euler(-10.0f, 0.0f, 0.0f)),
                  {0.2f, 0.1f, 0.34f}, s.paint);
            tailLamp = {0.0f, s.seatHeight + 0.05f, s.seatZ - 0.56f};
            break;
        case Shape::Chopper:
            b.Box(At({0.0f, 2.0f * kRadius + 0.05f, -kHalfBase - 0.05f}, Quaternion::Euler(-12.0f, 0.0f, 0.0f)),
                  {0.2f, 0.04f, 0.55f}, s.paint);
            tailLamp = {0.0f, 2.0f * kRadius + 0.02f, -kHalfBase - 0.32f};
            break;
    }
    b.Box(At(tailLamp), {0.14f, 0.06f, 0.03f}, kTailLamp, kLampSubmesh);
    // Fairing and screen.
    if (faired) {
        const float width = s.shape == Shape::Tourer ? 0.6f : 0.44f;
        b.Box(At({0.0f, 0.84f, s.headTopZ + 0.12f}, Quaternion::Euler(-20.0f, 0.0f, 0.0f)), {width, 0.38f, 0.26f}, s.paint);
        const float screen = s.shape == Shape::Tourer ? 0.42f : 0.22f;
        // The 0.4 is close to half the cosine of the 35 degree tilt, which keeps the screen's
        // lower edge near 1.02 m at either height: the tourer's centre is at 1.188 and half its
        // height covers 0.172, the others have 1.108 and 0.09.
        b.Box(At({0.0f, 1.02f + 0.4f * screen, s.headTopZ + 0.04f}, Quaternion::Euler(-35.0f, 0.0f, 0.0f)),
              {width * 0.8f, screen, 0.02f}, kGlass);
        for (float x : {-0.2f, 0.2f})
            b.Box(At({x, 0.52f, 0.2f}), {0.04f, 0.32f, 0.62f}, s.shape == Shape::Super ? s.trim : s.paint);
    }
    Headlamp(b, s);
    // Handlebar.
    Strut(b, Mirror(s.grip), s.grip, 0.035f, kBlack);
    // The bar belongs to the body mesh and not to the fork's, so it stays still when the fork
    // steers. The rider's hands are fixed in their own mesh and would lose a bar that turned.
    Strut(b, {0.0f, s.headTopY, s.headTopZ}, {0.0f, s.grip.y, s.grip.z}, 0.05f, s.shape == Shape::Chopper ? kChrome : kBlack);
    if (s.shape == Shape::Tourer || s.shape == Shape::Naked)
        for (float x : {-1.0f, 1.0f}) {
            Strut(b, {x * 0.9f * s.grip.x, s.grip.y, s.grip.z}, {x * (s.grip.x + 0.05f), s.grip.y + 0.18f, s.grip.z + 0.02f},
                  0.015f, kBlack);
            b.Box(At({x * (s.grip.x + 0.06f), s.grip.y + 0.2f, s.grip.z + 0.02f}), {0.1f, 0.06f, 0.02f}, kBlack);
        }
    // Exhaust.
    switch (s.shape) {
        case Shape::Chopper:
            for (float y : {0.3f, 0.42f}) Strut(b, {0.2f, y, 0.1f}, {0.22f, y - 0.04f, -0.95f}, 0.07f, kChrome);
            break;
        case Shape::Tourer:
            for (float x : {-0.24f, 0.24f}) Strut(b, {x, 0.32f, -0.05f}, {x, 0.36f, -0.8f}, 0.1f, kChrome);
            break;
        case Shape::Super:
            Strut(b, {0.0f, 0.26f, 0.1f}, {0.0f, 0.3f, -0.2f}, 0.1f, kSteel);  // under the engine
            b.Box(At({0.15f, 0.34f, -0.28f}), {0.12f, 0.14f, 0.3f}, kBlack);
            break;
        default:
            Strut(b, {0.12f, 0.28f, 0.05f}, {0.2f, 0.5f, -0.62f}, 0.1f, kSteel);
            break;
    }
    // Foot pegs.
    for (float x : {-1.0f, 1.0f}) b.Box(At({x * (s.peg.x + 0.03f), s.peg.y - 0.05f, s.peg.z}), {0.08f, 0.025f, 0.025f}, kSteel);
}

// The fork legs, their clamp and the front fender, around the front axle.
void Fork(MeshBuilder& b, const BikeStyle& s, const Vector3& axle) {
    // Each point in this method is given in bike space and has the axle subtracted, so a leg's
    // lower end becomes (x, 0, 0) and the mesh can turn about the axle node. A point added without
    // that subtraction would land a wheel radius too high and half a wheelbase too far forward.
    const Color legs = s.shape == Shape::Chopper ? kChrome : (s.shape == Shape::Super ? Color(0.75f, 0.6f, 0.15f) : kSteel);
    for (float x : {-0.1f, 0.1f})
        Strut(b, Vector3(x, kRadius, kHalfBase) - axle, Vector3(x, s.headTopY, s.headTopZ) - axle, 0.05f, legs);
    b.Box(At(Vector3(0.0f, s.headTopY - 0.02f, s.headTopZ) - axle), {0.26f, 0.04f, 0.08f}, kBlack);
    b.Box(At(Vector3(0.0f, kRadius * 2.0f + 0.05f, kHalfBase) - axle), {s.tyreWidth + 0.04f, 0.03f, 0.36f},
          s.shape == Shape::Chopper ? kChrome : s.paint);
}

// Builds a wheel around the origin with its axis along X, so turning its node about X spins it in
// place. The layers grow wider from the tyre outward: tyre w, disc w + 0.01, spokes w + 0.02, hub
// w + 0.04. With equal widths their side faces would share a plane and flicker.
void WheelMesh(MeshBuilder& b, const BikeStyle& s, bool front) {
    const float w = s.tyreWidth + (front ? 0.0f : 0.03f);
    // The sum of the channels serves as a rough brightness. Bike_2's trim gives 0.3, so its spokes
    // take the yellow paint; Bike_1's gives 2.85 and is used as it is. Chopper and Tourer take
    // chrome whatever the sum.
    const bool darkTrim = s.trim.r + s.trim.g + s.trim.b < 0.9f;  // spokes must stand out from the tyre
    const Color rim = s.shape == Shape::Chopper || s.shape == Shape::Tourer ? kChrome : (darkTrim ? s.paint : s.trim);
    b.Cylinder(At(Vector3::Zero()), kRadius, w, kRubber, 16);
    b.Cylinder(At(Vector3::Zero()), 0.74f * kRadius, w + 0.01f, kBlack, 16);
    b.Cylinder(At(Vector3::Zero()), 0.16f * kRadius, w + 0.04f, kSteel, 8);
    // Each bar runs through the hub, so three at 60 degree steps make six spokes. Their half
    // length of 0.71 radius ends inside the 0.74 disc.
    for (float angle : {0.0f, 60.0f, 120.0f})  // spokes, so the spin shows
        b.Box(At(Vector3::Zero(), Quaternion::Euler(angle, 0.0f, 0.0f)), {w + 0.02f, 1.42f * kRadius, 0.045f}, rim);
    if (front)
        for (float x : {-1.0f, 1.0f}) b.Cylinder(At({x * (0.5f * w + 0.025f), 0.0f, 0.0f}), 0.5f * kRadius, 0.008f, kSteel, 12);
}

// A seated rider: hands on the grips, feet on the pegs, the torso bent by the style's lean.
void Rider(MeshBuilder& b, const BikeStyle& s) {
    // The limbs have no fixed length. Their struts join points derived from the style, so a new
    // seat height or grip stretches the arms and legs and leaves the hands and feet in place.
    const Vector3 hip(0.0f, s.seatHeight + 0.14f, s.seatZ - 0.04f);
    const float lean = s.lean * Engine::Mathf::Deg2Rad;
    // Unit vector from hip to neck. It has to match the Euler pitch on the torso box, which takes
    // degrees while cos and sin take radians. For Bike_1's 38 degrees it is (0, 0.79, 0.62), so
    // the neck lies 0.44 m above and 0.34 m ahead of the hip; the chopper's -6 tips the rider
    // back.
    const Vector3 spine(0.0f, std::cos(lean), std::sin(lean));
    constexpr float kTorso = 0.56f;  // m
    const Vector3 chest = hip + 0.5f * kTorso * spine, neck = hip + kTorso * spine;
    b.Box(At(chest, Quaternion::Euler(s.lean, 0.0f, 0.0f)), {0.38f, kTorso, 0.24f}, s.suit);
    // The offset is the spine turned a quarter backward: (0, 0, -1) for an upright rider. At 0.125
    // m the stripe straddles the torso's back face at 0.12 m and stands 1.5 cm proud of it.
    b.Box(At(chest + 0.125f * Vector3(0.0f, spine.z, -spine.y), Quaternion::Euler(s.lean, 0.0f, 0.0f)),
          {0.2f, 0.5f * kTorso, 0.02f}, s.suitTrim);  // back stripe
    const Vector3 head = neck + 0.17f * spine + Vector3(0.0f, 0.02f, 0.0f);
    b.Sphere(At(head), 0.15f, s.helmet, 6, 12);
    b.Box(At(head + Vector3(0.0f, -0.01f, 0.125f)), {0.2f, 0.08f, 0.06f}, kVisor);
    for (float side : {-1.0f, 1.0f}) {
        const Vector3 shoulder = neck - 0.06f * spine + Vector3(side * 0.2f, 0.0f, 0.0f);
        const Vector3 grip(side * s.grip.x, s.grip.y + 0.02f, s.grip.z);
        // The midpoint between shoulder and hand, pushed 7 cm outward and 6 cm down, bends the
        // arm; on the straight line the two struts would look like one rod.
        const Vector3 elbow = 0.5f * (shoulder + grip) + Vector3(side * 0.07f, -0.06f, 0.0f);
        Strut(b, shoulder, elbow, 0.1f, s.suit);
        Strut(b, elbow, grip, 0.085f, s.suitTrim);
        b.Box(At(grip), {0.09f, 0.07f, 0.09f}, kBlack);
        const Vector3 hipJoint = hip + Vector3(side * 0.11f, 0.0f, 0.0f);
        const Vector3 knee(side * s.knee.x, s.knee.y, s.knee.z), foot(side * s.peg.x, s.peg.y, s.peg.z);
        Strut(b, hipJoint, knee, 0.15f, s.suit);
        Strut(b, knee, foot, 0.12f, s.suit);
        b.Box(At(foot + Vector3(0.0f, -0.02f, 0.06f)), {0.1f, 0.1f, 0.22f}, kBlack);
    }
}

// Three stacked dark quads, each smaller than the last: a blob that darkens toward its middle.
std::shared_ptr<Engine::Mesh> BuildShadow() {
    MeshBuilder b;
    for (float scale : {1.0f, 0.8f, 0.6f}) {
        // Half sizes: the largest quad reaches 0.45 m to each side and 10 cm past both tyres, the
        // next ones 0.36 and 0.27 m to the side. As they overlap, the rim is blended once, the
        // next ring twice and the middle three times.
        const float x = 0.45f * scale, z = (kHalfBase + kRadius + 0.1f) * scale;
        const Vector3 corners[4] = {{-x, 0.0f, -z}, {-x, 0.0f, z}, {x, 0.0f, z}, {x, 0.0f, -z}};
        b.Quad(corners, Color(1.0f, 1.0f, 1.0f, 0.5f));
    }
    return b.Build("BikeShadow");
}

BikeModel BuildModel(const BikeStyle& s) {
    BikeModel model;
    MeshBuilder body, fork, front, rear, rider;
    Bodywork(body, s);
    Fork(fork, s, Vector3(0.0f, kRadius, kHalfBase));
    WheelMesh(front, s, true);
    WheelMesh(rear, s, false);
    Rider(rider, s);
    const std::string name = s.name;
    model.body = body.Build(name + "_Body");
    model.fork = fork.Build(name + "_Fork");
    model.frontWheel = front.Build(name + "_FrontWheel");
    model.rearWheel = rear.Build(name + "_RearWheel");
    model.rider = rider.Build(name + "_Rider");
    // The blob depends on the wheel constants and not on a style, so it is built once and shared
    // by all models.
    static const std::shared_ptr<Engine::Mesh> shadow = BuildShadow();
    model.shadow = shadow;
    return model;
}

// The match is exact and case-sensitive. An unknown or empty name yields the first table entry, so
// callers get no sign of a misspelt name.
const BikeStyle& StyleOf(std::string_view name) {
    for (const BikeStyle& style : kStyles)
        if (name == style.name) return style;
    return kStyles[0];
}

Engine::MeshRenderer* Attach(Engine::Transform* parent, const char* name, const std::shared_ptr<Engine::Mesh>& mesh,
                             std::vector<std::shared_ptr<Engine::Material>> materials,
                             const Vector3& localPosition = Vector3::Zero()) {
    auto* renderer = AttachMesh(parent->gameObject(), name, mesh, std::move(materials));
    renderer->transform()->SetLocalPosition(localPosition);
    renderer->gameObject()->SetLayer(parent->gameObject()->Layer());
    return renderer;
}

// The axle node sits axleLift above the wheel's centre, so the mesh is lowered by that amount: a
// lift of 0.1 puts it at y = -0.1. Without a spin node the wheel gets no SpinFollower.
void AttachWheel(Engine::Transform* axle, Engine::Transform* spin, const std::shared_ptr<Engine::Mesh>& mesh,
                 float axleLift) {
    auto* wheel = Attach(axle, "Wheel", mesh, {PaintMaterial()}, Vector3(0.0f, -axleLift, 0.0f));
    if (spin) wheel->gameObject()->AddComponent<SpinFollower>()->m_source = spin;
}

}  // namespace

const BikeModel& GetBikeModel(std::string_view bikeName) {
    // Map entries keep their address when others are added, and nothing is erased here, so
    // returned references stay valid.
    static std::map<std::string, BikeModel, std::less<>> cache;
    const BikeStyle& style = StyleOf(bikeName);
    // Looks up the resolved style's name and not the requested one, so unknown names share
    // Bike_1's entry instead of adding copies of it.
    auto found = cache.find(style.name);
    if (found == cache.end()) found = cache.emplace(style.name, BuildModel(style)).first;
    return found->second;
}

// The order has to follow the submesh numbers, with the lamp material at kLampSubmesh; swapped,
// the bodywork would get the lamp material.
std::vector<std::shared_ptr<Engine::Material>> BikeBodyMaterials() { return {PaintMaterial(), LampMaterial()}; }

std::shared_ptr<Engine::Material> BikeShadowMaterial() {
    static const std::shared_ptr<Engine::Material> material =
        Engine::Material::Create(Engine::Shader::kTransparent, Color(0.0f, 0.0f, 0.0f, 0.6f));
    return material;
}

// The two spin nodes may be null, the other three nodes may not. Each call adds new children
// without looking for earlier ones, so a second call on the same bike would double its meshes. The
// model's shadow is not attached here.
void AttachBikeModel(std::string_view bikeName, const BikeMounts& mounts, bool withRider) {
    ENGINE_ASSERT(mounts.graphics && mounts.frontAxle && mounts.rearAxle, "a bike's look needs its body and axle nodes");
    // Where the assertion does not stop the program, this returns before a null node is
    // dereferenced.
    if (!mounts.graphics || !mounts.frontAxle || !mounts.rearAxle) return;
    const BikeModel& model = GetBikeModel(bikeName);
    Attach(mounts.graphics, "Model", model.body, BikeBodyMaterials());
    if (withRider) Attach(mounts.graphics, "Rider", model.rider, {PaintMaterial()});
    Attach(mounts.frontAxle, "Fork", model.fork, {PaintMaterial()}, Vector3(0.0f, -mounts.axleLift, 0.0f));
    AttachWheel(mounts.frontAxle, mounts.frontSpin, model.frontWheel, mounts.axleLift);
    AttachWheel(mounts.rearAxle, mounts.rearSpin, model.rearWheel, mounts.axleLift);
}

Engine::GameObject* BuildBikeShowModel(std::string_view bikeName) {
    auto* root = Engine::GameObject::Create(std::string(bikeName));
    auto* front = Engine::GameObject::Create("FrontAxle");
    front->transform()->SetParent(root->transform(), false);
    front->transform()->SetLocalPosition({0.0f, kRadius, kHalfBase});
    auto* rear = Engine::GameObject::Create("RearAxle");
    rear->transform()->SetParent(root->transform(), false);
    rear->transform()->SetLocalPosition({0.0f, kRadius, -kHalfBase});
    // The root itself serves as the body node. The axle nodes sit exactly at the wheels' centres,
    // so the lift is 0, and with no spin nodes the wheels stand still.
    AttachBikeModel(bikeName, {root->transform(), front->transform(), rear->transform(), nullptr, nullptr, 0.0f}, false);
    return root;
}

}  // namespace Content::Models
