#include "platform/MemoryPrefs.h"

#include <limits>

namespace engine {

int MemoryPrefs::GetInt(const std::string& key, int defaultValue) {
    auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    const int* value = std::get_if<int>(&it->second);
    return value ? *value : defaultValue;
}

void MemoryPrefs::SetInt(const std::string& key, int value) { Put(key, value); }

std::string MemoryPrefs::GetString(const std::string& key, const std::string& defaultValue) {
    auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    const std::string* value = std::get_if<std::string>(&it->second);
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

std::optional<MemoryPrefs> MemoryPrefs::FromJson(const nlohmann::json& json) {
    if (!json.is_object()) return std::nullopt;
    MemoryPrefs store;
    for (const auto& [key, value] : json.items()) {
        if (value.is_string()) {
            store.values_[key] = value.get<std::string>();
        } else if (value.is_number_integer()) {
            // Unsigned and signed 64-bit values both land here; only what fits
            // an int is a value this store could have written.
            if (value.is_number_unsigned()) {
                auto u = value.get<uint64_t>();
                if (u > uint64_t(std::numeric_limits<int>::max())) return std::nullopt;
                store.values_[key] = int(u);
            } else {
                auto i = value.get<int64_t>();
                if (i < std::numeric_limits<int>::min() || i > std::numeric_limits<int>::max())
                    return std::nullopt;
                store.values_[key] = int(i);
            }
        } else {
            return std::nullopt;
        }
    }
    return store;
}

bool MemoryPrefs::Put(const std::string& key, Value value) {
    auto it = values_.find(key);
    if (it != values_.end() && it->second == value) return false;
    values_[key] = std::move(value);
    return true;
}

bool MemoryPrefs::Erase(const std::string& key) { return values_.erase(key) != 0; }

bool MemoryPrefs::EraseAll() {
    if (values_.empty()) return false;
    values_.clear();
    return true;
}

}  // namespace engine
