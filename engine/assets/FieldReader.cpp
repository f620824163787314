#include "engine/assets/FieldReader.h"

#include <algorithm>

namespace engine {

FieldReader::FieldReader(const Json& object, std::string where, GameObject* self, GameObject* treeRoot)
    : json_(object), where_(std::move(where)), self_(self), root_(treeRoot ? treeRoot : self) {
    if (!json_.is_object()) throw AssetError(where_ + ": expected an object");
}

namespace {
const Json kNoContent = Json::object();
} // namespace

FieldReader::FieldReader(const CopyMap& copies) : json_(kNoContent), copies_(&copies) {}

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

void FieldReader::Read(std::string_view key, int& out) {
    if (const Json* v = Raw(key)) {
        if (!v->is_number_integer()) Fail(key, "expected a whole number");
        out = v->get<int>();
    }
}

void FieldReader::Read(std::string_view key, float& out) {
    if (const Json* v = Raw(key)) {
        if (!v->is_number()) Fail(key, "expected a number");
        out = v->get<float>();
    }
}

void FieldReader::Read(std::string_view key, std::string& out) {
    if (const Json* v = Raw(key)) {
        if (!v->is_string()) Fail(key, "expected a string");
        out = v->get<std::string>();
    }
}

namespace {
bool IsNumbers(const Json& v, size_t count) {
    if (!v.is_array() || v.size() != count) return false;
    return std::all_of(v.begin(), v.end(), [](const Json& e) { return e.is_number(); });
}
} // namespace

void FieldReader::Read(std::string_view key, Vec2& out) {
    if (const Json* v = Raw(key)) {
        if (!IsNumbers(*v, 2)) Fail(key, "expected 2 numbers");
        out = Vec2((*v)[0].get<float>(), (*v)[1].get<float>());
    }
}

void FieldReader::Read(std::string_view key, Vec3& out) {
    if (const Json* v = Raw(key)) {
        if (!IsNumbers(*v, 3)) Fail(key, "expected 3 numbers");
        out = Vec3((*v)[0].get<float>(), (*v)[1].get<float>(), (*v)[2].get<float>());
    }
}

void FieldReader::Read(std::string_view key, Vec4& out) {
    if (const Json* v = Raw(key)) {
        if (!IsNumbers(*v, 4)) Fail(key, "expected 4 numbers");
        out = Vec4((*v)[0].get<float>(), (*v)[1].get<float>(), (*v)[2].get<float>(), (*v)[3].get<float>());
    }
}

void FieldReader::Read(std::string_view key, std::vector<std::string>& out) {
    if (const Json* v = Raw(key)) {
        if (!v->is_array() || !std::all_of(v->begin(), v->end(), [](const Json& e) { return e.is_string(); }))
            Fail(key, "expected a list of strings");
        out.clear();
        for (auto& e : *v) out.push_back(e.get<std::string>());
    }
}

void FieldReader::Read(std::string_view key, std::vector<float>& out) {
    if (const Json* v = Raw(key)) {
        if (!v->is_array() || !IsNumbers(*v, v->size())) Fail(key, "expected a list of numbers");
        out.clear();
        for (auto& e : *v) out.push_back(e.get<float>());
    }
}

void FieldReader::Read(std::string_view key, std::vector<Vec2>& out) {
    if (const Json* v = Raw(key)) {
        if (!v->is_array() || !std::all_of(v->begin(), v->end(), [](const Json& e) { return IsNumbers(e, 2); }))
            Fail(key, "expected a list of [x, y] points");
        out.clear();
        for (auto& e : *v) out.emplace_back(e[0].get<float>(), e[1].get<float>());
    }
}

GameObject& FieldReader::Resolve(std::string_view key, const Json& path) const {
    if (!path.is_string()) Fail(key, "expected a path of object names");
    if (!self_) Fail(key, "object references are only allowed inside an object tree");
    std::string names = path.get<std::string>();
    Transform* found = names.starts_with('/') ? root_->transform().Find(std::string_view(names).substr(1))
                                              : self_->transform().Find(names);
    if (!found) Fail(key, "no object '" + names + "' in this tree");
    return found->gameObject();
}

FieldReader FieldReader::Nested(const Json& value, std::string_view suffix) const {
    return FieldReader(value, where_ + "/" + std::string(suffix), self_, root_);
}

void FieldReader::ReadObject(std::string_view key, const std::function<void(FieldReader&)>& fn) {
    if (copies_) {
        fn(*this);
        return;
    }
    const Json* v = Raw(key);
    if (!v) return;
    if (!v->is_object()) Fail(key, "expected an object");
    FieldReader nested = Nested(*v, key);
    fn(nested);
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

void FieldReader::Finish() const {
    std::string unknown;
    for (auto it = json_.begin(); it != json_.end(); ++it)
        if (std::find(read_.begin(), read_.end(), it.key()) == read_.end())
            unknown += (unknown.empty() ? "'" : ", '") + it.key() + "'";
    if (!unknown.empty()) throw AssetError(where_ + ": unknown field " + unknown);
}

} // namespace engine
