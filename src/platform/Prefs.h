#pragma once
#include <nlohmann/json_fwd.hpp>
#include <string>

namespace engine {

// The player's preferences: int and text values by key.
class Prefs {
public:
    virtual ~Prefs() = default;

    // The int stored under key; defaultValue when absent or holding text (a
    // value of the wrong kind is logged once per key, naming it).
    virtual int GetInt(const std::string& key, int defaultValue = 0) = 0;
    virtual void SetInt(const std::string& key, int value) = 0;
    // The text stored under key; defaultValue when absent or holding an int.
    virtual std::string GetString(const std::string& key, const std::string& defaultValue = "") = 0;
    virtual void SetString(const std::string& key, const std::string& value) = 0;
    virtual bool HasKey(const std::string& key) = 0;
    virtual void DeleteKey(const std::string& key) = 0;
    virtual void DeleteAll() = 0;
    // Every value: ints as JSON numbers, texts as JSON strings (include
    // <nlohmann/json.hpp> to use it; this header only names the type).
    virtual nlohmann::json ToJson() = 0;

    // The store game code uses; an in-memory one until SetCurrent is called.
    static Prefs& Current();
    // Makes store the current one (not owned); nullptr restores the default.
    static void SetCurrent(Prefs* store);
};

}  // namespace engine
