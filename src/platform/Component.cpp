/*
 * Forwards a component's routines, delayed messages and enable switches to the scene its node is
 * in, naming itself as their owner where one is needed. Without a scene these calls have no effect
 * or answer false; messages delivered now go to the node instead, so those need one attached.
 */
#include "platform/Component.h"

#include "platform/Log.h"
#include "platform/Node.h"
#include "platform/Scene.h"

namespace engine {

Scene* Component::scene() const { return node_ ? node_->scene() : nullptr; }

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    // Set before delivery, so whatever the scene runs sees the new state, and a repeated call with
    // the same value returns at once.
    enabled_ = enabled;
    Scene* s = scene();
    // A scene implies a node, so testing s first guards node_. Before Awake only the flag changes.
    if (!s || !node_->activeInHierarchy() || !awoken_) return;
    if (enabled) s->DeliverEnable(*this);
    else s->DeliverDisable(*this);
}

bool Component::isActiveAndEnabled() const { return enabled_ && !destroyed_ && node_ && node_->activeInHierarchy(); }

RoutineHandle Component::StartRoutine(Routine routine) {
    Scene* s = scene();
    // Only the node's activity counts: a disabled component can still start a routine.
    if (!s || !node_->activeInHierarchy()) {
        Log::Warning("Coroutine couldn't be started because the game object '" + (node_ ? node_->name() : "") +
                     "' is inactive!");
        return {};
    }
    return s->StartRoutine(this, std::move(routine));
}

void Component::StopRoutine(RoutineHandle handle) {
    if (Scene* s = scene(); s && handle) s->StopRoutine(handle);
}

void Component::StopAllRoutines() {
    if (Scene* s = scene()) s->StopRoutinesOf(this);
}

bool Component::IsRunning(RoutineHandle handle) const {
    Scene* s = scene();
    return s && handle && s->IsRunning(handle);
}

void Component::Invoke(const std::string& message, float seconds) {
    if (Scene* s = scene()) s->Invoke(this, message, seconds);
}

void Component::CancelInvoke(const std::string& message) {
    if (Scene* s = scene()) s->CancelInvoke(this, &message);
}

void Component::CancelInvoke() {
    if (Scene* s = scene()) s->CancelInvoke(this, nullptr);
}

bool Component::IsInvoking(const std::string& message) const {
    Scene* s = scene();
    return s && s->IsInvoking(this, message);
}

bool Component::SendMessage(const std::string& message, const MessageArg& arg, bool require) {
    return node_->SendMessage(message, arg, require);
}

bool Component::BroadcastMessage(const std::string& message, const MessageArg& arg, bool require) {
    return node_->BroadcastMessage(message, arg, require);
}

}  // namespace engine
