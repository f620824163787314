/*
 * Stores a line's points behind range-checked access and turns them into a triangle ribbon,
 * appended to vertex and index lists that several lines can share.
 */
#include "engine/render/LineRenderer.h"

#include "engine/core/Transform.h"
#include "engine/physics/RigidBody.h"

namespace engine {

void LineRenderer::SetPosition(int index, const Vec3& point) {
    if (index >= 0 && index < PositionCount()) points_[size_t(index)] = point;
}

Vec3 LineRenderer::GetPosition(int index) const {
    return index >= 0 && index < PositionCount() ? points_[size_t(index)] : Vec3(0.0f);
}

void LineRenderer::BuildRibbon(const Vec3& eye, std::vector<LineVertex>& vertices, std::vector<uint32_t>& indices) const {
    size_t n = points_.size();
    if (n < 2) return;
    const Mat4 toWorld = RigidBody::RenderMatrix(transform());
    std::vector<Vec3> world(n);
    for (size_t i = 0; i < n; ++i) world[i] = useWorldSpace ? points_[i] : Vec3(toWorld * Vec4(points_[i], 1.0f));
    // Closing repeats the first point: 4 points become 5 samples and 4 segments, and the end width
    // and colour land back on the starting point.
    if (loop) world.push_back(world.front());
    size_t count = world.size();
    Vec3 facing = transform().Forward();

    // Indices must count from the vertices already in the list, because earlier lines may have
    // filled it.
    auto base = uint32_t(vertices.size());
    for (size_t i = 0; i < count; ++i) {
        // At least two samples exist here, so the divisor is not zero.
        float t = float(i) / float(count - 1);
        Vec3 prev = world[i > 0 ? i - 1 : i];
        Vec3 next = world[i + 1 < count ? i + 1 : i];
        if (loop && (i == 0 || i + 1 == count)) { // the closing point joins both ends smoothly
            // The last sample is a copy of the first, so its neighbour is one further back: with 5
            // samples both ends use points 3 and 1.
            prev = world[count - 2];
            next = world[1];
        }
        Vec3 tangent = SafeNormalize(next - prev);
        Vec3 normal = alignment == LineAlignment::View ? SafeNormalize(eye - world[i]) : facing;
        Vec3 side = SafeNormalize(glm::cross(tangent, normal));
        float halfWidth = Mathf::LerpUnclamped(startWidth, endWidth, t) * 0.5f;
        Vec4 color = glm::mix(startColor, endColor, t);
        vertices.push_back({world[i] - side * halfWidth, color});
        vertices.push_back({world[i] + side * halfWidth, color});
    }
    for (uint32_t i = 0; i + 1 < uint32_t(count); ++i) {
        // With base 10, the first segment gives triangles 10, 11, 13 and 10, 13, 12.
        uint32_t a = base + 2 * i, b = a + 1, c = a + 2, d = a + 3;
        for (uint32_t k : {a, b, d, a, d, c}) indices.push_back(k);
    }
}

} // namespace engine
