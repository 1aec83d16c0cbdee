/*
 * Keeps preferences in one map from key to int or string, and converts that map to and from a flat
 * JSON object. The setters go through Put, while FromJson fills the map directly after StoredValue
 * has filtered each member. A read of the wrong kind gives the default and a warning, and leaves
 * the stored value alone.
 */
#include "platform/MemoryPrefs.h"

#include <limits>

#include <nlohmann/json.hpp>

#include "platform/Log.h"

namespace engine {

int MemoryPrefs::GetInt(const std::string& key, int defaultValue) {
    auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    const int* value = std::get_if<int>(&it->second);
    if (!value) ReportWrongKind(key);
    return value ? *value : defaultValue;
}

void MemoryPrefs::SetInt(const std::string& key, int value) { Put(key, value); }

std::string MemoryPrefs::GetString(const std::string& key, const std::string& defaultValue) {
    auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    const std::string* value = std::get_if<std::string>(&it->second);
    if (!value) ReportWrongKind(key);
    return value ? *value : defaultValue;
}

void MemoryPrefs::SetString(const std::string& key, const std::string& value) { Put(key, value); }

bool MemoryPrefs::HasKey(const std::string& key) { return values_.count(key) != 0; }

void MemoryPrefs::DeleteKey(const std::string& key) { Erase(key); }

void MemoryPrefs::DeleteAll() { EraseAll(); }

nlohmann::json MemoryPrefs::ToJson() {
    nlohmann::json out = nlohmann::json::object();
    for (const auto& [key, value] : values_) {
        if (const int* number = std::get_if<int>(&value)) out[key] = *number;
        else out[key] = std::get<std::string>(value);
    }
    return out;
}

namespace {

// The value of a stored member, or nullopt when it is nothing this store
// could have written: only what fits an int, of the numbers, and no floats,
// booleans, nulls, arrays or objects.
std::optional<MemoryPrefs::Value> StoredValue(const nlohmann::json& value) {
    if (value.is_string()) return value.get<std::string>();
    // Tested before the signed case because is_number_integer is also true for unsigned values.
    // 3000000000 exceeds 2147483647 and is refused here rather than wrapped to a negative int.
    if (value.is_number_unsigned()) {
        auto u = value.get<uint64_t>();
        if (u > uint64_t(std::numeric_limits<int>::max())) return std::nullopt;
        return int(u);
    }
    if (value.is_number_integer()) {
        auto i = value.get<int64_t>();
        if (i < std::numeric_limits<int>::min() || i > std::numeric_limits<int>::max()) return std::nullopt;
        return int(i);
    }
    return std::nullopt;
}

}  // namespace

std::optional<MemoryPrefs> MemoryPrefs::FromJson(const nlohmann::json& json, std::vector<std::string>* unreadable) {
    if (!json.is_object()) return std::nullopt;
    MemoryPrefs store;
    for (const auto& [key, value] : json.items()) {
        // One bad member costs only itself; the rest of the object still loads.
        if (auto stored = StoredValue(value)) store.values_[key] = std::move(*stored);
        else if (unreadable) unreadable->push_back(key);
    }
    return store;
}

void MemoryPrefs::ReportWrongKind(const std::string& key) {
    // The set's insert reports true only for a new key, which limits a read repeated every frame
    // to one warning.
    if (reportedWrongKind_.insert(key).second) Log::Warning(kWrongKindPrefix + key);
}

bool MemoryPrefs::Put(const std::string& key, Value value) {
    auto it = values_.find(key);
    // Variants compare kind as well as content, so replacing the int 1 with the string "1" counts
    // as a change.
    if (it != values_.end() && it->second == value) return false;
    values_[key] = std::move(value);
    // A new value may be of another kind, so the key may warn again.
    reportedWrongKind_.erase(key);
    return true;
}

bool MemoryPrefs::Erase(const std::string& key) { return values_.erase(key) != 0; }

bool MemoryPrefs::EraseAll() {
    if (values_.empty()) return false;
    values_.clear();
    return true;
}

}  // namespace engine
