#pragma once
#include <concepts>
#include <cstdint>
#include <utility>

namespace engine {

// A field whose every change is counted in one tally shared by all fields of
// that tally, so that a cache of answers depending on them can tell cheaply
// that they all still hold. It reads as the value it holds; writes go
// through assignment (counted when the value differs) or Edit (always
// counted), so no change can slip past the tally.
//
// A Tally is a type with `static inline uint64_t changes`.
template <typename T, typename Tally>
class Watched {
public:
    Watched(T value = T{}) : value_(std::move(value)) {}  // NOLINT: stands in for a plain T
    Watched(const Watched&) = default;
    Watched& operator=(const Watched& other) { return *this = other.value_; }
    Watched& operator=(T value) {
        if (!(value == value_)) ++Tally::changes;
        value_ = std::move(value);
        return *this;
    }

    operator const T&() const { return value_; }  // NOLINT: stands in for a plain T
    const T& value() const { return value_; }
    // Members of the value (color->a); a smart pointer's own arrow goes on
    // through it (sprite->texture).
    decltype(auto) operator->() const {
        if constexpr (requires { value_.operator->(); }) return (value_);
        else return &value_;
    }
    explicit operator bool() const
        requires(!std::same_as<T, bool> && requires(const T& v) { bool(v); })
    {
        return bool(value_);
    }

    friend bool operator==(const Watched& a, const T& b) { return a.value_ == b; }
    friend bool operator==(const Watched& a, const Watched& b) { return a.value_ == b.value_; }

    // The value to change in place (color.Edit().a = 0.5f): counted as a change.
    T& Edit() {
        ++Tally::changes;
        return value_;
    }

    // How many times any field of this tally has changed.
    static uint64_t Changes() { return Tally::changes; }

private:
    T value_;
};

}  // namespace engine
