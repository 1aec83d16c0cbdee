#pragma once
#include <map>
#include <optional>
#include <string>
#include <variant>

#include "platform/Prefs.h"

namespace engine {

// Preferences held in memory only: the headless store, and the value map
// behind FilePrefs.
class MemoryPrefs : public Prefs {
public:
    using Value = std::variant<int, std::string>;

    int GetInt(const std::string& key, int defaultValue = 0) override;
    void SetInt(const std::string& key, int value) override;
    std::string GetString(const std::string& key, const std::string& defaultValue = "") override;
    void SetString(const std::string& key, const std::string& value) override;
    bool HasKey(const std::string& key) override;
    void DeleteKey(const std::string& key) override;
    void DeleteAll() override;
    nlohmann::json ToJson() override;

    // Builds a store from a flat JSON object whose members are ints (fitting
    // in int) or strings; nullopt for anything else.
    static std::optional<MemoryPrefs> FromJson(const nlohmann::json& json);

    // Stores value under key; false when the key already held exactly it.
    bool Put(const std::string& key, Value value);
    // Removes key; false when it was absent.
    bool Erase(const std::string& key);
    // Removes every key; false when there were none.
    bool EraseAll();

private:
    std::map<std::string, Value> values_;
};

}  // namespace engine
