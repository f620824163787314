/*
 * Turns the fields of a JSON object into checked C++ values and reports failures with the path to
 * the field. Lookups go through Raw, which notes the key in read_; Finish compares the object's
 * keys with that record, so it has to run after the last read. Nested readers extend the path,
 * share the tree and keep a record of their own. With a copy map the reader sits on an empty
 * object, so the same calls find no keys.
 */
#include "engine/assets/FieldReader.h"

#include "engine/assets/JsonParse.h"

#include <algorithm>

namespace engine {

// The reader keeps a reference to object, so the JSON has to outlive it. Without treeRoot, paths
// with and without a leading '/' start from the same object.
FieldReader::FieldReader(const Json& object, std::string where, GameObject* self, GameObject* treeRoot)
    : json_(object), where_(std::move(where)), self_(self), root_(treeRoot ? treeRoot : self) {
    // List elements come through here too, so a bare number inside a list of objects fails with
    // its index in the path.
    if (!json_.is_object()) throw AssetError(where_ + ": expected an object");
}

namespace {
// A lasting object and not a temporary, because json_ only refers to it.
const Json kNoContent = Json::object();
} // namespace

FieldReader::FieldReader(const CopyMap& copies) : json_(kNoContent), copies_(&copies) {}

// Asking does not mark the key as read: a key that is only asked about is still rejected by
// Finish.
bool FieldReader::Has(std::string_view key) const { return json_.contains(key); }

const Json* FieldReader::Raw(std::string_view key) {
    auto it = json_.find(key);
    if (it == json_.end()) return nullptr;
    if (std::find(read_.begin(), read_.end(), key) == read_.end()) read_.emplace_back(key);
    return &*it;
}

void FieldReader::Fail(std::string_view key, std::string_view problem) const {
    throw AssetError(where_ + "/" + std::string(key) + ": " + std::string(problem));
}

void FieldReader::Read(std::string_view key, bool& out) {
    if (const Json* v = Raw(key)) {
        if (!v->is_boolean()) Fail(key, "expected true or false");
        out = v->get<bool>();
    }
}

// 3.0 is stored as a floating-point number and fails the first test; 3000000000 passes it but
// fails the second, as int ends at 2147483647.
int FieldReader::Int(std::string_view key, const Json& v) const {
    if (!v.is_number_integer()) Fail(key, "expected a whole number");
    if (!FitsInt(v)) Fail(key, "the number " + v.dump() + " is too large");
    return v.get<int>();
}

float FieldReader::Float(std::string_view key, const Json& v) const {
    if (!v.is_number()) Fail(key, "expected a number");
    if (!FitsFloat(v)) Fail(key, "the number " + v.dump() + " is too large");
    return v.get<float>();
}

void FieldReader::Read(std::string_view key, int& out) {
    if (const Json* v = Raw(key)) out = Int(key, *v);
}

void FieldReader::Read(std::string_view key, float& out) {
    if (const Json* v = Raw(key)) out = Float(key, *v);
}

void FieldReader::Read(std::string_view key, std::string& out) {
    if (const Json* v = Raw(key)) {
        if (!v->is_string()) Fail(key, "expected a string");
        out = v->get<std::string>();
    }
}

// The length is tested before any element is touched, since indexing a const array past its end is
// undefined. The caller passes the message, so a list of points can describe the whole list.
template <int N> glm::vec<N, float> FieldReader::Numbers(std::string_view key, const Json& v, std::string_view expected) const {
    if (!v.is_array() || v.size() != N) Fail(key, expected);
    glm::vec<N, float> out;
    for (int i = 0; i < N; ++i) {
        if (!v[i].is_number()) Fail(key, expected);
        out[i] = Float(key, v[i]);
    }
    return out;
}

void FieldReader::Read(std::string_view key, Vec2& out) {
    if (const Json* v = Raw(key)) out = Numbers<2>(key, *v, "expected 2 numbers");
}

void FieldReader::Read(std::string_view key, Vec3& out) {
    if (const Json* v = Raw(key)) out = Numbers<3>(key, *v, "expected 3 numbers");
}

void FieldReader::Read(std::string_view key, Vec4& out) {
    if (const Json* v = Raw(key)) out = Numbers<4>(key, *v, "expected 4 numbers");
}

void FieldReader::Read(std::string_view key, std::vector<std::string>& out) {
    if (const Json* v = Raw(key)) {
        // The whole list is checked before out is cleared, so a wrong type leaves the old values
        // in place.
        if (!v->is_array() || !std::all_of(v->begin(), v->end(), [](const Json& e) { return e.is_string(); }))
            Fail(key, "expected a list of strings");
        out.clear();
        for (auto& e : *v) out.push_back(e.get<std::string>());
    }
}

void FieldReader::Read(std::string_view key, std::vector<int>& out) {
    if (const Json* v = Raw(key)) {
        if (!v->is_array() || !std::all_of(v->begin(), v->end(), [](const Json& e) { return e.is_number_integer(); }))
            Fail(key, "expected a list of whole numbers");
        out.clear();
        for (auto& e : *v) out.push_back(Int(key, e));
    }
}

void FieldReader::Read(std::string_view key, std::vector<float>& out) {
    if (const Json* v = Raw(key)) {
        if (!v->is_array() || !std::all_of(v->begin(), v->end(), [](const Json& e) { return e.is_number(); }))
            Fail(key, "expected a list of numbers");
        out.clear();
        for (auto& e : *v) out.push_back(Float(key, e));
    }
}

void FieldReader::Read(std::string_view key, std::vector<Vec2>& out) {
    if (const Json* v = Raw(key)) {
        if (!v->is_array()) Fail(key, "expected a list of [x, y] points");
        out.clear();
        // Points are checked one by one as they are converted, so a bad one throws when out
        // already holds those before it.
        for (auto& e : *v) out.push_back(Numbers<2>(key, e, "expected a list of [x, y] points"));
    }
}

void FieldReader::Read(std::string_view key, std::vector<Vec4>& out) {
    if (const Json* v = Raw(key)) {
        if (!v->is_array()) Fail(key, "expected a list of colours of 4 numbers");
        out.clear();
        for (auto& e : *v) out.push_back(Numbers<4>(key, e, "expected a list of colours of 4 numbers"));
    }
}

GameObject& FieldReader::Resolve(std::string_view key, const Json& path) const {
    if (!path.is_string()) Fail(key, "expected a path of object names");
    // root_ falls back to self_, so this one test covers both pointers used below.
    if (!self_) Fail(key, "object references are only allowed inside an object tree");
    std::string names = path.get<std::string>();
    // "/Body/Wheel" is looked up as "Body/Wheel" from the root, "Body/Wheel" from the object being
    // read.
    Transform* found = names.starts_with('/') ? root_->transform().Find(std::string_view(names).substr(1))
                                              : self_->transform().Find(names);
    if (!found) Fail(key, "no object '" + names + "' in this tree");
    return found->gameObject();
}

FieldReader FieldReader::Nested(const Json& value, std::string_view suffix) const {
    return FieldReader(value, where_ + "/" + std::string(suffix), self_, root_);
}

void FieldReader::ReadObject(std::string_view key, const std::function<void(FieldReader&)>& fn) {
    // The same reader serves the nested level, since it has no content to descend into and no keys
    // for Finish to check.
    if (copies_) {
        fn(*this);
        return;
    }
    const Json* v = Raw(key);
    if (!v) return;
    if (!v->is_object()) Fail(key, "expected an object");
    FieldReader nested = Nested(*v, key);
    fn(nested);
    // The parent's record holds only the key of the nested object, so unknown keys inside it have
    // to be caught here.
    nested.Finish();
}

void FieldReader::ReadList(std::string_view key, const std::function<void(FieldReader&)>& fn) {
    const Json* v = Raw(key);
    if (!v) return;
    if (!v->is_array()) Fail(key, "expected a list");
    for (size_t i = 0; i < v->size(); ++i) {
        FieldReader nested = Nested((*v)[i], std::string(key) + "/" + std::to_string(i));
        fn(nested);
        nested.Finish();
    }
}

// Gathers all unread keys into one error: if only "size" was read from an object with "size",
// "colr" and "dept", the message ends in 'colr', 'dept'.
void FieldReader::Finish() const {
    std::string unknown;
    for (auto it = json_.begin(); it != json_.end(); ++it)
        if (std::find(read_.begin(), read_.end(), it.key()) == read_.end())
            unknown += (unknown.empty() ? "'" : ", '") + it.key() + "'";
    if (!unknown.empty()) throw AssetError(where_ + ": unknown field " + unknown);
}

} // namespace engine
