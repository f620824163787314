#pragma once
#include <cassert>
#include <concepts>
#include <cstddef>
#include <memory>

namespace engine {

// Something that can be destroyed while others still hold references to it. Copies get a life
// of their own: a copied object is a different object.
class Lifetime {
public:
    Lifetime() : token_(std::make_shared<char>(0)) {}
    Lifetime(const Lifetime&) : token_(std::make_shared<char>(0)) {}
    Lifetime& operator=(const Lifetime&) { return *this; }
    virtual ~Lifetime() = default;

    std::weak_ptr<char> LifeToken() const { return token_; }

protected:
    void EndLifetime() { token_.reset(); }

private:
    std::shared_ptr<char> token_;
};

// A reference to an object or component that reads as null once its target is destroyed.
template <class T> class Ref {
public:
    using element_type = T;

    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : ptr_(target) {
        if (target) token_ = target->LifeToken();
    }
    template <class U>
        requires std::convertible_to<U*, T*>
    Ref(const Ref<U>& other) : Ref(static_cast<T*>(other.get())) {}

    T* get() const { return token_.expired() ? nullptr : ptr_; }
    T* operator->() const {
        T* p = get();
        assert(p && "dereferencing a null or destroyed reference");
        return p;
    }
    T& operator*() const { return *operator->(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Ref& other) const { return get() == other.get(); }
    bool operator==(const T* other) const { return get() == other; }
    bool operator==(std::nullptr_t) const { return get() == nullptr; }

private:
    T* ptr_ = nullptr;
    std::weak_ptr<char> token_;
};

} // namespace engine
