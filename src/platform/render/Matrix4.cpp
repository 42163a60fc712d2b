/*
 * Builds and combines 4x4 transforms that act on column vectors, with the translation in column 3.
 * In a product the right-hand matrix applies first, so a projection goes to the left of a view.
 * The builders write only the entries that differ from the identity and so rely on a new matrix
 * being one. Camera space looks along positive z.
 */
#include "platform/render/Matrix4.h"

#include <cmath>

namespace fl {

Matrix4 Matrix4::translation(const Vector3& t) {
    Matrix4 r;
    r.at(0, 3) = t.x;
    r.at(1, 3) = t.y;
    r.at(2, 3) = t.z;
    return r;
}

Matrix4 Matrix4::scale(const Vector3& s) {
    Matrix4 r;
    r.at(0, 0) = s.x;
    r.at(1, 1) = s.y;
    r.at(2, 2) = s.z;
    return r;
}

Matrix4 Matrix4::rotation(const Quaternion& q) {
    // Columns are the rotated axes, so the matrix agrees with Quaternion * Vector3.
    const Vector3 axes[3] = {q * Vector3::right(), q * Vector3::up(), q * Vector3::forward()};
    Matrix4 r;
    for (int c = 0; c < 3; ++c) {
        r.at(0, c) = axes[c].x;
        r.at(1, c) = axes[c].y;
        r.at(2, c) = axes[c].z;
    }
    return r;
}

Matrix4 Matrix4::trs(const Vector3& t, const Quaternion& r, const Vector3& s) {
    Matrix4 out = rotation(r);
    const float k[3] = {s.x, s.y, s.z};
    for (int c = 0; c < 3; ++c) {
        for (int row = 0; row < 3; ++row) {
            // Scaling the columns of the rotation equals translation * rotation * scale without
            // two full products.
            out.at(row, c) *= k[c];
        }
    }
    out.at(0, 3) = t.x;
    out.at(1, 3) = t.y;
    out.at(2, 3) = t.z;
    return out;
}

Matrix4 Matrix4::view(const Vector3& position, const Quaternion& rotation) {
    // The inverse of a rotation is its transpose; the translation follows it.
    const Matrix4 rot = Matrix4::rotation(rotation);
    Matrix4 out;
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c) {
            out.at(r, c) = rot.at(c, r);
        }
    }
    // The position is turned into camera axes before it is negated. An unrotated camera at (0, 0,
    // 5) gets -5 in z, so a point at z 7 lands at 2.
    const Vector3 t = out.transformDirection(position);
    out.at(0, 3) = -t.x;
    out.at(1, 3) = -t.y;
    out.at(2, 3) = -t.z;
    return out;
}

Matrix4 Matrix4::perspective(float fovDegrees, float aspect, float nearPlane, float farPlane) {
    // Dividing by 360 halves the angle while turning it into radians: 90 degrees gives tan 45, so
    // f is 1.
    const float f = 1.0f / std::tan(fovDegrees * 3.14159265f / 360.0f);
    Matrix4 r;
    r.at(0, 0) = f / aspect;
    r.at(1, 1) = f;
    // Depth runs from -1 at the near plane to 1 at the far one. With planes 1 and 3 the two
    // entries are 2 and -3: z 1 gives (2 - 3) / 1 = -1, and z 3 gives (6 - 3) / 3 = 1.
    r.at(2, 2) = (farPlane + nearPlane) / (farPlane - nearPlane);
    r.at(2, 3) = -2.0f * farPlane * nearPlane / (farPlane - nearPlane);
    // This copies z into w, so the later divide by w makes far things smaller; the identity's 1 in
    // the corner must be cleared for that.
    r.at(3, 2) = 1.0f;
    r.at(3, 3) = 0.0f;
    return r;
}

Matrix4 Matrix4::operator*(const Matrix4& o) const {
    Matrix4 r;
    for (int row = 0; row < 4; ++row) {
        for (int col = 0; col < 4; ++col) {
            float sum = 0.0f;
            for (int k = 0; k < 4; ++k) {
                sum += at(row, k) * o.at(k, col);
            }
            r.at(row, col) = sum;
        }
    }
    return r;
}

Vector3 Matrix4::transformPoint(const Vector3& p) const {
    const float x = at(0, 0) * p.x + at(0, 1) * p.y + at(0, 2) * p.z + at(0, 3);
    const float y = at(1, 0) * p.x + at(1, 1) * p.y + at(1, 2) * p.z + at(1, 3);
    const float z = at(2, 0) * p.x + at(2, 1) * p.y + at(2, 2) * p.z + at(2, 3);
    const float w = at(3, 0) * p.x + at(3, 1) * p.y + at(3, 2) * p.z + at(3, 3);
    // A point with w near 0 has no finite image; it is returned undivided to avoid dividing by
    // zero.
    const float inv = std::fabs(w) > 1e-12f ? 1.0f / w : 1.0f;
    return {x * inv, y * inv, z * inv};
}

// Leaves out the translation and the divide by w, so scale still changes the length.
Vector3 Matrix4::transformDirection(const Vector3& d) const {
    return {at(0, 0) * d.x + at(0, 1) * d.y + at(0, 2) * d.z,
            at(1, 0) * d.x + at(1, 1) * d.y + at(1, 2) * d.z,
            at(2, 0) * d.x + at(2, 1) * d.y + at(2, 2) * d.z};
}

// The left half starts as this matrix and the right half as the identity. The row steps that turn
// the left into the identity turn the right into the inverse.
Matrix4 Matrix4::inverse() const {
    // Gauss-Jordan elimination with partial pivoting, in double for well-conditioned results.
    double a[4][8];
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            a[r][c] = at(r, c);
            a[r][c + 4] = r == c ? 1.0 : 0.0;
        }
    }
    for (int c = 0; c < 4; ++c) {
        // The largest remaining entry of the column is moved onto the diagonal, which avoids
        // dividing by a zero or tiny one.
        int pivot = c;
        for (int r = c + 1; r < 4; ++r) {
            if (std::fabs(a[r][c]) > std::fabs(a[pivot][c])) {
                pivot = r;
            }
        }
        // A matrix that cannot be inverted, such as one with a zero scale axis, yields the
        // identity, and the caller gets no other sign of it.
        if (std::fabs(a[pivot][c]) < 1e-12) {
            return identity();
        }
        for (int k = 0; k < 8; ++k) {
            std::swap(a[c][k], a[pivot][k]);
        }
        const double inv = 1.0 / a[c][c];
        for (int k = 0; k < 8; ++k) {
            a[c][k] *= inv;
        }
        // Rows above and below are both cleared, so no back substitution is needed afterwards.
        for (int r = 0; r < 4; ++r) {
            if (r != c) {
                const double f = a[r][c];
                for (int k = 0; k < 8; ++k) {
                    a[r][k] -= f * a[c][k];
                }
            }
        }
    }
    Matrix4 out;
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            out.at(r, c) = static_cast<float>(a[r][c + 4]);
        }
    }
    return out;
}

}  // namespace fl
