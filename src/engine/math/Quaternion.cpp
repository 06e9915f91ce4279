/*
 * Creates, converts, compares and blends rotations held as quaternions. Inputs are widened to
 * double, and most results leave through ToFloat, which restores unit length, so intermediate
 * quaternions may carry any scale that is not close to zero. Angles are degrees at the interface
 * and radians inside. Zero axes and directions give the identity instead of a division by zero.
 */
#include "engine/math/Quaternion.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Engine {
namespace {

// Rotations are composed and decomposed in double, then stored in float.
struct Quat {
    double x, y, z, w;
};

constexpr double kDeg2Rad = std::numbers::pi / 180.0;
constexpr double kRad2Deg = 180.0 / std::numbers::pi;

// Hamilton product: the result applies b first, then a, so swapping the arguments changes the
// rotation.
Quat Multiply(const Quat& a, const Quat& b) {
    return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y + a.y * b.w + a.z * b.x - a.x * b.z,
            a.w * b.z + a.z * b.w + a.x * b.y - a.y * b.x, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}

Quat ToDouble(const Quaternion& q) { return {q.x, q.y, q.z, q.w}; }

// Unit length; identity for a (nearly) zero input.
Quaternion ToFloat(const Quat& q) {
    double n = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
    // Guards the division. A NaN component fails this test and carries through to the result.
    if (n < 1e-12) return Quaternion::Identity();
    return {static_cast<float>(q.x / n), static_cast<float>(q.y / n), static_cast<float>(q.z / n),
            static_cast<float>(q.w / n)};
}

struct Vec {
    double x, y, z;
};

Vec ToDouble(const Vector3& v) { return {v.x, v.y, v.z}; }
double DotD(const Vec& a, const Vec& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
Vec Cross(const Vec& a, const Vec& b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
double Length(const Vec& v) { return std::sqrt(DotD(v, v)); }
Vec Scaled(const Vec& v, double s) { return {v.x * s, v.y * s, v.z * s}; }

// Rotation whose matrix has the given orthonormal columns.
Quaternion FromBasis(const Vec& r, const Vec& u, const Vec& f) {
    double m00 = r.x, m10 = r.y, m20 = r.z;
    double m01 = u.x, m11 = u.y, m21 = u.z;
    double m02 = f.x, m12 = f.y, m22 = f.z;
    double trace = m00 + m11 + m22;
    Quat q;
    // Each branch derives one component from a square root and divides by it, so the branch picks
    // a component that is at least about one half. A positive trace means w is large enough. A
    // half turn about Y has diagonal (-1, 1, -1) and w = 0; it takes the m11 branch with s = 4 and
    // gives y = 1.
    if (trace > 0.0) {
        double s = 0.5 / std::sqrt(trace + 1.0);
        q = {(m21 - m12) * s, (m02 - m20) * s, (m10 - m01) * s, 0.25 / s};
    } else if (m00 > m11 && m00 > m22) {
        double s = 2.0 * std::sqrt(1.0 + m00 - m11 - m22);
        q = {0.25 * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
    } else if (m11 > m22) {
        double s = 2.0 * std::sqrt(1.0 + m11 - m00 - m22);
        q = {(m01 + m10) / s, 0.25 * s, (m12 + m21) / s, (m02 - m20) / s};
    } else {
        double s = 2.0 * std::sqrt(1.0 + m22 - m00 - m11);
        q = {(m02 + m20) / s, (m12 + m21) / s, 0.25 * s, (m10 - m01) / s};
    }
    return ToFloat(q);
}

float WrapDegrees(double degrees) {
    // fmod keeps the sign of its argument, so -725 gives -5 here and 355 after the correction.
    double d = std::fmod(degrees, 360.0);
    if (d < 0.0) d += 360.0;
    auto f = static_cast<float>(d);
    if (f >= 360.0f || f == 0.0f) f = 0.0f;  // rounding up to 360, and -0
    return f;
}

}  // namespace

Quaternion Quaternion::Euler(float x, float y, float z) {
    // A turn about one axis stores the sine of the half angle on that axis and the cosine in w: 90
    // degrees about Y gives y = w = 0.7071.
    auto axis = [](double degrees, int32_t index) {
        double h = degrees * kDeg2Rad * 0.5;
        double s = std::sin(h);
        Quat q{0.0, 0.0, 0.0, std::cos(h)};
        (index == 0 ? q.x : index == 1 ? q.y : q.z) = s;
        return q;
    };
    // Z first, then X, then Y.
    return ToFloat(Multiply(Multiply(axis(y, 1), axis(x, 0)), axis(z, 2)));
}

Vector3 Quaternion::EulerAngles() const {
    Quat q = ToDouble(*this);
    // Normalises first because the matrix formulas below hold only for unit length.
    double n = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
    if (n < 1e-12) return Vector3::Zero();
    q = {q.x / n, q.y / n, q.z / n, q.w / n};
    // The rotation matrix is Ry * Rx * Rz; only the entries needed are formed.
    double m00 = 1.0 - 2.0 * (q.y * q.y + q.z * q.z);
    double m02 = 2.0 * (q.x * q.z + q.w * q.y);
    double m10 = 2.0 * (q.x * q.y + q.w * q.z);
    double m11 = 1.0 - 2.0 * (q.x * q.x + q.z * q.z);
    double m12 = 2.0 * (q.y * q.z - q.w * q.x);
    double m20 = 2.0 * (q.x * q.z - q.w * q.y);
    double m22 = 1.0 - 2.0 * (q.x * q.x + q.y * q.y);
    // m10 and m11 are cos X times the sine and cosine of Z, so this is the magnitude of cos X.
    // Being non-negative, it limits X to [-90, 90] before wrapping: Euler(100, 0, 0) reads back as
    // (80, 180, 180), the same rotation, and an X of -30 is returned as 330.
    double cosX = std::hypot(m10, m11);
    double ex, ey, ez;
    if (cosX > 1e-6) {
        ex = std::atan2(-m12, cosX);
        ey = std::atan2(m02, m22);
        ez = std::atan2(m10, m11);
    } else {
        // Looking straight up or down: Y and Z turn about the same axis, so Z takes 0.
        ex = std::copysign(std::numbers::pi / 2.0, -m12);
        // With Z fixed at 0, Y takes the whole combined turn: Euler(90, 50, 20) reads back as
        // about (90, 30, 0).
        ey = std::atan2(-m20, m00);
        ez = 0.0;
    }
    return {WrapDegrees(ex * kRad2Deg), WrapDegrees(ey * kRad2Deg), WrapDegrees(ez * kRad2Deg)};
}

Quaternion Quaternion::AngleAxis(float angle, const Vector3& axis) {
    Vec a = ToDouble(axis);
    double len = Length(a);
    if (len < 1e-12) return Identity();
    double h = angle * kDeg2Rad * 0.5;
    // Dividing by len here normalises the axis and applies the sine in one step, so the axis may
    // have any length above the cutoff.
    Vec v = Scaled(a, std::sin(h) / len);
    return ToFloat({v.x, v.y, v.z, std::cos(h)});
}

Quaternion Quaternion::LookRotation(const Vector3& forward, const Vector3& up) {
    Vec f = ToDouble(forward);
    double fl = Length(f);
    if (fl < 1e-12) return Identity();
    f = Scaled(f, 1.0 / fl);
    Vec r = Cross(ToDouble(up), f);
    double rl = Length(r);
    // The cross product vanishes when up is zero or parallel to forward, leaving no usable right
    // axis. Its length grows with that of up, hence the scaled threshold. The fallback still faces
    // forward, with the roll that the shortest turn happens to give.
    if (rl < 1e-9 * std::max(1.0, Length(ToDouble(up)))) return FromToRotation(Vector3::Forward(), forward);
    r = Scaled(r, 1.0 / rl);
    // The up column is rebuilt from f and r, so the passed up is only a hint and need not be
    // perpendicular to forward.
    return FromBasis(r, Cross(f, r), f);
}

Quaternion Quaternion::FromToRotation(const Vector3& from, const Vector3& to) {
    Vec a = ToDouble(from);
    Vec b = ToDouble(to);
    double al = Length(a);
    double bl = Length(b);
    if (al < 1e-12 || bl < 1e-12) return Identity();
    a = Scaled(a, 1.0 / al);
    b = Scaled(b, 1.0 / bl);
    double d = DotD(a, b);
    // Near opposite directions both the cross product and 1 + d approach zero, so the half-way
    // form below would have nothing to normalise.
    if (d < -1.0 + 1e-12) {
        // Opposite: half a turn about any axis perpendicular to from.
        Vec axis = Cross({1.0, 0.0, 0.0}, a);
        // The X axis fails when from lies along it; Y is then perpendicular to from.
        if (Length(axis) < 1e-6) axis = Cross({0.0, 1.0, 0.0}, a);
        return ToFloat({axis.x, axis.y, axis.z, 0.0});
    }
    // Half-way form: (a x b, 1 + a.b) is twice the rotation by the angle between them.
    Vec c = Cross(a, b);
    // ToFloat removes the common scale. Perpendicular inputs give a cross product of length 1 and
    // w = 1, which normalise to 0.7071 each, a quarter turn.
    return ToFloat({c.x, c.y, c.z, 1.0 + d});
}

Quaternion Quaternion::Inverse(const Quaternion& q) {
    float n = Dot(q, q);
    // Written as a negation so that NaN also takes this path. Dividing the conjugate by the
    // squared length gives a true inverse for non-unit input: w = 2 alone becomes 0.5.
    if (!(n > 0.0f)) return Identity();
    return {-q.x / n, -q.y / n, -q.z / n, q.w / n};
}

float Quaternion::Angle(const Quaternion& a, const Quaternion& b) {
    // Relative rotation conj(a) * b; its half angle comes from atan2, which stays exact for small angles.
    Quat r = Multiply({-static_cast<double>(a.x), -static_cast<double>(a.y), -static_cast<double>(a.z), a.w},
                      ToDouble(b));
    double s = std::sqrt(r.x * r.x + r.y * r.y + r.z * r.z);
    // q and -q are the same rotation, so the absolute value of w keeps the result in [0, 180].
    // atan2 depends only on the ratio, so the inputs need not be normalised.
    return static_cast<float>(2.0 * std::atan2(s, std::fabs(r.w)) * kRad2Deg);
}

Quaternion Quaternion::Slerp(const Quaternion& a, const Quaternion& b, float t) {
    return SlerpUnclamped(a, b, Mathf::Clamp01(t));
}

Quaternion Quaternion::SlerpUnclamped(const Quaternion& a, const Quaternion& b, float t) {
    Quat p = ToDouble(Normalize(a));
    Quat q = ToDouble(Normalize(b));
    double d = p.x * q.x + p.y * q.y + p.z * q.z + p.w * q.w;
    // Negating one end keeps its rotation but selects the shorter arc.
    if (d < 0.0) {
        q = {-q.x, -q.y, -q.z, -q.w};
        d = -d;
    }
    double wp, wq;
    // As theta nears zero the division by its sine loses accuracy, so rotations less than about
    // 1.6 degrees apart use linear weights; ToFloat restores the length.
    if (d > 0.9999) {
        wp = 1.0 - t;
        wq = t;
    } else {
        double theta = std::acos(std::min(d, 1.0));
        double s = std::sin(theta);
        // Weights for constant angular speed. Rotations 90 degrees apart have theta = 45 degrees,
        // and t = 0.5 weights both by 0.541.
        wp = std::sin((1.0 - t) * theta) / s;
        wq = std::sin(t * theta) / s;
    }
    return ToFloat({p.x * wp + q.x * wq, p.y * wp + q.y * wq, p.z * wp + q.z * wq, p.w * wp + q.w * wq});
}

Quaternion Quaternion::Lerp(const Quaternion& a, const Quaternion& b, float t) {
    t = Mathf::Clamp01(t);
    // Takes the shorter way, as in SlerpUnclamped. The straight-line blend is cheaper, but its
    // angular speed varies with t, and a longer input pulls the result towards itself.
    double sign = Dot(a, b) < 0.0f ? -1.0 : 1.0;
    double wa = 1.0 - t;
    double wb = sign * t;
    return ToFloat({a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb});
}

Quaternion Quaternion::RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegreesDelta) {
    float angle = Angle(from, to);
    // Avoids dividing by zero below.
    if (angle == 0.0f) return Normalize(to);
    // Turns the step into a fraction of the arc: 30 of 90 degrees gives t = 1/3. The cap prevents
    // overshoot, while a negative step extrapolates away from to.
    return SlerpUnclamped(from, to, Mathf::Min(1.0f, maxDegreesDelta / angle));
}

Quaternion Quaternion::Normalize(const Quaternion& q) { return ToFloat(ToDouble(q)); }

}  // namespace Engine
