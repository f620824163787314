#pragma once
#include <vector>

namespace engine {

// A response curve: keys (time, value) joined by straight lines, flat beyond the first and last key.
// Without keys it is the identity.
class Curve {
public:
    struct Key {
        float time;
        float value;
    };

    Curve() = default;
    Curve(std::initializer_list<Key> keys);

    void AddKey(float time, float value);
    const std::vector<Key>& Keys() const { return keys_; }
    float Evaluate(float time) const;

private:
    std::vector<Key> keys_; // sorted by time
};

} // namespace engine
