#pragma once
#include "engine/assets/AssetError.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

// Content files keep their keys in file order.
using Json = nlohmann::ordered_json;

// Reads the fields of one JSON object into C++ values, checking each type. Every problem throws
// an AssetError that names the file and the place ("assets/ui/Garage.json: /children/2/Image/color:
// expected 4 numbers"). Absent keys leave the value as it is. Finish() rejects keys nobody read,
// so a misspelt field is an error rather than silently ignored.
//
// Object references are paths of names inside the tree being built, resolved when read: from the
// object being read ("Fill Area/Fill"; "" is that object), or from the tree's root when they
// start with '/' ("/Body/Wheel FL"; "/" is the root).
class FieldReader {
public:
    FieldReader(const Json& object, std::string where, GameObject* self = nullptr, GameObject* treeRoot = nullptr);

    const std::string& Where() const { return where_; }
    bool Has(std::string_view key) const;
    // The raw value, marked as read; null when absent.
    const Json* Raw(std::string_view key);

    void Read(std::string_view key, bool& out);
    void Read(std::string_view key, int& out);
    void Read(std::string_view key, float& out);
    void Read(std::string_view key, std::string& out);
    void Read(std::string_view key, Vec2& out);
    void Read(std::string_view key, Vec3& out);
    void Read(std::string_view key, Vec4& out);
    void Read(std::string_view key, std::vector<std::string>& out);
    void Read(std::string_view key, std::vector<int>& out);
    void Read(std::string_view key, std::vector<float>& out);
    void Read(std::string_view key, std::vector<Vec2>& out);
    void Read(std::string_view key, std::vector<Vec4>& out);

    // A string naming one of the enumeration's values.
    template <class E>
    void ReadEnum(std::string_view key, E& out, std::initializer_list<std::pair<std::string_view, E>> names) {
        const Json* v = Raw(key);
        if (!v) return;
        if (v->is_string())
            for (auto& [name, value] : names)
                if (*v == name) {
                    out = value;
                    return;
                }
        std::string allowed;
        for (auto& [name, value] : names) allowed += (allowed.empty() ? "" : ", ") + std::string(name);
        Fail(key, "expected one of " + allowed);
    }

    // An object of the tree by path.
    void Read(std::string_view key, Ref<GameObject>& out);
    // A component of type T on an object of the tree.
    template <class T> void ReadRef(std::string_view key, Ref<T>& out) {
        Ref<GameObject> object;
        Read(key, object);
        if (!object) return;
        T* component = object->GetComponent<T>();
        if (!component) Fail(key, "the object '" + object->Name() + "' has no component of the wanted kind");
        out = component;
    }

    // A nested object, or each object of a list, read by fn.
    void ReadObject(std::string_view key, const std::function<void(FieldReader&)>& fn);
    void ReadList(std::string_view key, const std::function<void(FieldReader&)>& fn);

    // Throws when a key was never read.
    void Finish() const;
    [[noreturn]] void Fail(std::string_view key, std::string_view problem) const;

private:
    // A number that fits the type, else a failure at key (a whole number beyond int, a float beyond
    // the float range: content never means those).
    int Int(std::string_view key, const Json& v) const;
    float Float(std::string_view key, const Json& v) const;
    template <int N> glm::vec<N, float> Numbers(std::string_view key, const Json& v, std::string_view expected) const;
    FieldReader Nested(const Json& value, std::string_view suffix) const;

    const Json& json_;
    std::string where_;
    GameObject* self_;
    GameObject* root_;
    std::vector<std::string> read_;
};

} // namespace engine
