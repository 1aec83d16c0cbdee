/*
 * Picks the store behind Prefs::Current; SetCurrent keeps only a pointer, so the store must
 * outlive its use.
 */
#include "platform/Prefs.h"

#include "platform/MemoryPrefs.h"

namespace engine {
namespace {
Prefs* current = nullptr;

Prefs& DefaultPrefs() {
    static MemoryPrefs store;
    return store;
}
}  // namespace

Prefs& Prefs::Current() { return current ? *current : DefaultPrefs(); }

void Prefs::SetCurrent(Prefs* store) { current = store; }

}  // namespace engine
