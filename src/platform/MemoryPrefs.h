#pragma once
#include <map>
#include <optional>
#include <set>
#include <string>
#include <variant>
#include <vector>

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

    // Builds a store from a flat JSON object. Members that are ints (fitting
    // in int) or strings become values; any other member is left out and its
    // key added to *unreadable. nullopt when json is not an object.
    static std::optional<MemoryPrefs> FromJson(const nlohmann::json& json,
                                               std::vector<std::string>* unreadable = nullptr);

    // Stores value under key; false when the key already held exactly it.
    bool Put(const std::string& key, Value value);
    // Removes key; false when it was absent.
    bool Erase(const std::string& key);
    // Removes every key; false when there were none.
    bool EraseAll();

    static constexpr const char* kWrongKindPrefix = "Prefs: the stored value has the wrong kind, read as absent: ";

private:
    // Logs, once per key, that the value under key is not of the kind asked for.
    void ReportWrongKind(const std::string& key);

    std::map<std::string, Value> values_;
    std::set<std::string> reportedWrongKind_;
};

}  // namespace engine
