#pragma once
#include <memory>
#include <type_traits>

#include "platform/Object.h"

namespace engine {

// A non-owning reference that reads as absent once its object is destroyed.
// Anything that can outlive what it points to holds one of these.
template <class T>
class Weak {
public:
    Weak() = default;
    Weak(std::nullptr_t) {}
    Weak(T* object) : object_(object) {
        static_assert(std::is_base_of_v<Object, T>, "Weak<T> needs T derived from engine::Object");
        if (object) token_ = object->LifeToken();
    }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Weak(const Weak<U>& other) : Weak(static_cast<T*>(other.Get())) {}

    T* Get() const { return token_.expired() ? nullptr : object_; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const Weak& other) const { return Get() == other.Get(); }
    bool operator==(const T* other) const { return Get() == other; }
    void Reset() { *this = Weak(); }

private:
    T* object_ = nullptr;
    std::weak_ptr<char> token_;
};

}  // namespace engine
