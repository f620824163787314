#pragma once
#include <cstdint>

namespace engine {

// Where text (or a block of laid-out children) sits inside its rect.
enum class TextAnchor : uint8_t {
    UpperLeft, UpperCenter, UpperRight,
    MiddleLeft, MiddleCenter, MiddleRight,
    LowerLeft, LowerCenter, LowerRight,
};

// 0 left, 0.5 centre, 1 right.
inline float HorizontalFraction(TextAnchor a) { return static_cast<float>(static_cast<int>(a) % 3) * 0.5f; }
// Left and right swapped (mirrored layouts).
inline TextAnchor Mirrored(TextAnchor a) {
    const int i = static_cast<int>(a);
    return static_cast<TextAnchor>(i / 3 * 3 + (2 - i % 3));
}
// 0 bottom, 0.5 middle, 1 top.
inline float VerticalFraction(TextAnchor a) { return 1.0f - static_cast<float>(static_cast<int>(a) / 3) * 0.5f; }

} // namespace engine
