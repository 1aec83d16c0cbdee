#pragma once
#include <memory>

namespace engine {

// Base of everything a Weak<T> may point to: scene nodes and components.
// The life token dies with the object, which is how weak references learn
// that their target has gone.
class Object {
public:
    Object() : lifeToken_(std::make_shared<char>(0)) {}
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object() = default;

    std::weak_ptr<char> LifeToken() const { return lifeToken_; }

private:
    std::shared_ptr<char> lifeToken_;
};

}  // namespace engine
