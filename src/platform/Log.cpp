/*
 * Formats each message to stderr while echo is on, then stores it in a process-wide capture that
 * the query methods read. Info, Warning and Error all go through Write, so capturing goes on with
 * echo off. Nothing here locks, so calls must not overlap between threads.
 */
#include "platform/Log.h"

#include <algorithm>
#include <cstdio>

namespace engine {
namespace {
std::vector<Log::Entry>& Capture() {
    static std::vector<Log::Entry> entries;
    return entries;
}
bool& Echo() {
    static bool echo = true;
    return echo;
}
const char* Prefix(Log::Level level) {
    switch (level) {
        case Log::Level::Info: return "info";
        case Log::Level::Warning: return "warning";
        case Log::Level::Error: return "error";
    }
    return "?";
}
}  // namespace

void Log::Info(std::string_view text) { Write(Level::Info, text); }
void Log::Warning(std::string_view text) { Write(Level::Warning, text); }
void Log::Error(std::string_view text) { Write(Level::Error, text); }

void Log::Write(Level level, std::string_view text) {
    // The precision bounds the read, since a string_view need not end in a null.
    if (Echo()) std::fprintf(stderr, "[%s] %.*s\n", Prefix(level), int(text.size()), text.data());
    auto& entries = Capture();
    // At 10000 entries the oldest 5000 go at once, so the costly shift comes once per 5000 writes.
    if (entries.size() >= kMaxCaptured) entries.erase(entries.begin(), entries.begin() + kMaxCaptured / 2);
    entries.push_back({level, std::string(text)});
}

const std::vector<Log::Entry>& Log::Captured() { return Capture(); }

std::vector<Log::Entry> Log::TakeCaptured() {
    std::vector<Entry> out;
    out.swap(Capture());
    return out;
}

void Log::Clear() { Capture().clear(); }

bool Log::Contains(std::string_view text) { return Count(text) > 0; }

int Log::Count(std::string_view text) {
    const auto& entries = Capture();
    return int(std::count_if(entries.begin(), entries.end(), [&](const Entry& e) { return e.text == text; }));
}

void Log::SetEcho(bool echo) { Echo() = echo; }

}  // namespace engine
