#pragma once
#include "engine/assets/AssetError.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <type_traits>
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
//
// A reader over a copy map reads no content: it walks a component's description after
// Instantiate copied the component (see ComponentTypes) and points the references it visits at
// their copies. For it every key is absent (Has is false, Raw null), so values stay as the copy
// constructor left them; it visits references (single or in lists), nested objects and the
// elements of lists read into a container (ReadList with a container), never the objects of a
// ReadList that only hands out readers.
class FieldReader {
public:
    FieldReader(const Json& object, std::string where, GameObject* self = nullptr, GameObject* treeRoot = nullptr);
    explicit FieldReader(const CopyMap& copies);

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
    void Read(std::string_view key, Ref<GameObject>& out) { ReadTarget(key, out); }
    // A component of type T on an object of the tree.
    template <class T> void ReadRef(std::string_view key, Ref<T>& out) { ReadTarget(key, out); }
    // Lists of them, from lists of paths. A std::vector takes the list's length, a std::array
    // wants exactly its size.
    void Read(std::string_view key, std::vector<Ref<GameObject>>& out) { ReadTargets(key, out); }
    template <size_t N> void Read(std::string_view key, std::array<Ref<GameObject>, N>& out) { ReadTargets(key, out); }
    template <class T> void ReadRef(std::string_view key, std::vector<Ref<T>>& out) { ReadTargets(key, out); }
    template <class T, size_t N> void ReadRef(std::string_view key, std::array<Ref<T>, N>& out) { ReadTargets(key, out); }

    // A nested object read by fn.
    void ReadObject(std::string_view key, const std::function<void(FieldReader&)>& fn);
    // Each object of a list read by fn (content only: a copy map's reader does not visit them).
    void ReadList(std::string_view key, const std::function<void(FieldReader&)>& fn);
    // Each object of a list read by fn(reader, element) into the matching element of out: a
    // std::vector takes the list's length (its elements start afresh), a std::array wants
    // exactly its size.
    template <class List, class Fn> void ReadList(std::string_view key, List& out, Fn fn) {
        if (copies_) {
            for (auto& element : out) fn(*this, element);
            return;
        }
        const Json* v = Raw(key);
        if (!v) return;
        if (!v->is_array()) Fail(key, "expected a list");
        Resize(key, *v, out);
        for (size_t i = 0; i < v->size(); ++i) {
            FieldReader nested = Nested((*v)[i], std::string(key) + "/" + std::to_string(i));
            fn(nested, out[i]);
            nested.Finish();
        }
    }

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
    // The object a path names, or a failure at key.
    GameObject& Resolve(std::string_view key, const Json& path) const;

    template <class T> Ref<T> Target(std::string_view key, const Json& path) const {
        GameObject& object = Resolve(key, path);
        if constexpr (std::is_same_v<T, GameObject>) {
            return &object;
        } else {
            T* component = object.GetComponent<T>();
            if (!component) Fail(key, "the object '" + object.Name() + "' has no component of the wanted kind");
            return component;
        }
    }
    template <class T> void ReadTarget(std::string_view key, Ref<T>& out) {
        if (copies_)
            Remap(out);
        else if (const Json* v = Raw(key))
            out = Target<T>(key, *v);
    }
    template <class List> void ReadTargets(std::string_view key, List& out) {
        if (copies_) {
            for (auto& ref : out) Remap(ref);
            return;
        }
        const Json* v = Raw(key);
        if (!v) return;
        if (!v->is_array() || !std::all_of(v->begin(), v->end(), [](const Json& e) { return e.is_string(); }))
            Fail(key, "expected a list of paths of object names");
        Resize(key, *v, out);
        for (size_t i = 0; i < v->size(); ++i)
            out[i] = Target<typename List::value_type::element_type>(std::string(key) + "/" + std::to_string(i), (*v)[i]);
    }
    // A reference to something of the original tree becomes one to its copy; others stay.
    template <class T> void Remap(Ref<T>& ref) const {
        if (auto it = copies_->find(ref.get()); it != copies_->end()) ref = dynamic_cast<T*>(it->second);
    }
    template <class E> void Resize(std::string_view, const Json& list, std::vector<E>& out) const {
        out.clear();
        out.resize(list.size());
    }
    template <class E, size_t N> void Resize(std::string_view key, const Json& list, std::array<E, N>&) const {
        if (list.size() != N) Fail(key, "expected a list of " + std::to_string(N));
    }

    const Json& json_;
    std::string where_;
    GameObject* self_ = nullptr;
    GameObject* root_ = nullptr;
    const CopyMap* copies_ = nullptr;
    std::vector<std::string> read_;
};

} // namespace engine
