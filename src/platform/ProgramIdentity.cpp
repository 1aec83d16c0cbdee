/*
 * Keeps one identity for the whole program; Set overwrites it in place, so references from Current
 * see the change.
 */
#include "platform/ProgramIdentity.h"

#include <utility>

namespace engine {
namespace {
ProgramIdentity& Stored() {
    static ProgramIdentity identity;
    return identity;
}
}  // namespace

const ProgramIdentity& ProgramIdentity::Current() { return Stored(); }

void ProgramIdentity::Set(ProgramIdentity identity) { Stored() = std::move(identity); }

}  // namespace engine
