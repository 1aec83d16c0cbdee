#pragma once
#include <string>

namespace engine {

// A shared library loaded while the program runs (dlopen), for what a player
// may well never use in a session: its code and its own dependencies cost
// neither start-up time nor memory until then. It stays loaded to the end of
// the program (the libraries it is used for keep global state and exit hooks).
class SharedLibrary {
public:
    // Loads the library by its file name ("libcurl.so.4"); ok() tells whether
    // it could, error() why not.
    explicit SharedLibrary(const std::string& file);
    SharedLibrary(const SharedLibrary&) = delete;
    SharedLibrary& operator=(const SharedLibrary&) = delete;

    bool ok() const { return handle_ != nullptr && error_.empty(); }
    const std::string& error() const { return error_; }

    // Sets to the library's function of that name. A missing one leaves
    // function null and makes the library not ok (error() names it).
    template <typename Function>
    void Find(Function& function, const char* name) {
        function = reinterpret_cast<Function>(Address(name));
    }

private:
    void* Address(const char* name);

    void* handle_ = nullptr;
    std::string error_;
};

}  // namespace engine
