#pragma once
#include <cctype>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>

#include "common/Enums.h"
#include "platform/Log.h"

namespace klondike {

// Helpers for optional callbacks (an absent one is skipped) and for reading
// the game's enumerations back from their names.
class ActionsManager {
public:
    static void RunAction(const std::function<void()>& action) {
        if (action) action();
    }
    template <class A>
    static void RunAction(const std::function<void(A)>& action, std::type_identity_t<A> argument) {
        if (action) action(std::forward<A>(argument));
    }
    template <class A, class B>
    static void RunAction(const std::function<void(A, B)>& action, std::type_identity_t<A> argument1,
                          std::type_identity_t<B> argument2) {
        if (action) action(std::forward<A>(argument1), std::forward<B>(argument2));
    }

    // The enumerator of E named value; defaultValue for an empty value, and
    // (with an error in the log) for a name E does not have.
    template <class E>
    static E ToEnum(std::string_view value, E defaultValue, bool ignoreCase) {
        if (value.empty()) return defaultValue;
        // Every enumeration of the game lies within 0..kMaxEnumerator.
        for (int i = 0; i <= kMaxEnumerator; ++i) {
            std::string_view name = NameOf(static_cast<E>(i));
            if (!name.empty() && SameName(name, value, ignoreCase)) return static_cast<E>(i);
        }
        engine::Log::Error("ActionsManager: no enumerator named '" + std::string(value) + "'");
        return defaultValue;
    }

private:
    static constexpr int kMaxEnumerator = 63;

    template <class E>
    static std::string_view NameOf(E e) {
        if constexpr (requires { Enums::Name(e); }) return Enums::Name(e);
        else return Name(e);
    }

    static bool SameName(std::string_view a, std::string_view b, bool ignoreCase) {
        if (a.size() != b.size()) return false;
        if (!ignoreCase) return a == b;
        for (size_t i = 0; i < a.size(); ++i)
            if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
                return false;
        return true;
    }
};

}  // namespace klondike
