#pragma once
#include <cstdint>
#include <string>

#include "platform/MessageArg.h"
#include "platform/Object.h"
#include "platform/Routine.h"

namespace engine {

class Node;
class Scene;

// A behaviour attached to a node. The scene calls, in this order over its
// life: Awake (when its node is first active in a scene), OnEnable, Start
// (before its first frame), then every frame FixedUpdate / Update /
// LateUpdate, OnDisable when it or its node is switched off, OnDestroy.
class Component : public Object {
public:
    Component() = default;
    ~Component() override = default;

    Node* node() const { return node_; }
    Scene* scene() const;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    // Enabled and on a node that is active in a scene.
    bool isActiveAndEnabled() const;

    // ---- routines (see Routine.h); stopped when the node is deactivated or destroyed
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle handle);
    void StopAllRoutines();
    bool IsRunning(RoutineHandle handle) const;

    // ---- delayed messages to this component's OnMessage, in scaled time
    void Invoke(const std::string& message, float seconds);
    void CancelInvoke(const std::string& message);
    void CancelInvoke();
    bool IsInvoking(const std::string& message) const;

    // ---- messages delivered now (shortcuts for the node's)
    bool SendMessage(const std::string& message, const MessageArg& arg = {}, bool require = true);
    bool BroadcastMessage(const std::string& message, const MessageArg& arg = {}, bool require = true);

    // A named message arrived; return true when this component answers that name.
    virtual bool OnMessage(const std::string& message, const MessageArg& arg) {
        (void)message;
        (void)arg;
        return false;
    }

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    // These do nothing here and note that they were not overridden: the
    // scene then passes the component by in that phase (most components only
    // hold what is drawn, and idle frames replaying slept time run them all).
    virtual void Update() { skips_ |= kSkipsUpdate; }
    virtual void FixedUpdate() { skips_ |= kSkipsFixedUpdate; }
    virtual void LateUpdate() { skips_ |= kSkipsLateUpdate; }
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    // The node's children were added, removed or reordered.
    virtual void OnTransformChildrenChanged() {}
    // The node's rectangle changed size (its own or through its parent's).
    virtual void OnRectTransformDimensionsChange() {}

private:
    friend class Node;
    friend class Scene;
    Node* node_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool enableDelivered_ = false;  // OnEnable delivered and not yet matched by OnDisable
    bool started_ = false;
    static constexpr uint8_t kSkipsUpdate = 1, kSkipsFixedUpdate = 2, kSkipsLateUpdate = 4;
    uint8_t skips_ = 0;  // the phases whose call does nothing
    uint8_t listed_ = 0;  // the scene's phase lists it is on, a bit per phase
    uint64_t order_ = 0;  // when it came into the scene, which orders its calls
    bool destroyed_ = false;
};

}  // namespace engine
