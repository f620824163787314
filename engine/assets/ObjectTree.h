#pragma once
#include "engine/assets/FieldReader.h"
#include "engine/core/GameObject.h"

#include <string_view>

namespace engine {

// Builds objects from a JSON description: one object per node,
//
//     { "name": "Car",                               required
//       "active": true, "tag": "Player", "layer": 8,  optional
//       "position": [0, 0, 0], "rotation": [0, 90, 0], "scale": [1, 1, 1],   local; Euler degrees
//       "CarInfo": { ...fields... },                  a component by registered type name
//       "Collider": [ { ... }, { ... } ],             a list gives several of that type
//       "children": [ { ...node... }, ... ] }
//
// Components are created first for the whole tree, then their fields are read (so references to
// other objects of the tree resolve, see FieldReader), then the tree is switched on: Awake sees the fields. A
// problem throws an AssetError naming the file and the place and leaves no objects behind.
class ObjectTree {
public:
    static GameObject* Build(const Json& description, std::string_view file, Transform* parent = nullptr);
};

} // namespace engine
