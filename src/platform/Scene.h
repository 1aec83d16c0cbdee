#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/Node.h"
#include "platform/Routine.h"
#include "platform/Weak.h"

namespace engine {

// Owns the root nodes and everything that runs on them: the component
// registry, the routines, the delayed messages and the end-of-frame
// destruction queue. The frame loop (FrameLoop) drives it phase by phase.
class Scene {
public:
    Scene();
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    // The scene the game is running now: the newest one still alive, whatever
    // order the others ended in (null when none is).
    static Scene* Current();

    // ---- roots
    // Adds a built tree as a root; its components are woken here.
    Node* AddRoot(std::unique_ptr<Node> root);
    const std::vector<std::unique_ptr<Node>>& roots() const { return roots_; }

    // ---- queries over active nodes
    Node* Find(const std::string& name) const;
    Node* FindWithTag(const std::string& tag) const;
    std::vector<Node*> FindGameObjectsWithTag(const std::string& tag) const;
    template <class T>
    T* FindObjectOfType() const;
    template <class T>
    std::vector<T*> FindObjectsOfType() const;
    void Walk(const std::function<void(Node&)>& visit, bool includeInactive = false) const;

    // ---- creation and destruction
    // Builds the named template, lets init set its fields, then puts it under
    // parent (null: a root), which wakes its components. Null when the
    // template is unknown or the node was refused: look before using it.
    [[nodiscard]] Node* Instantiate(const std::string& templateName, Node* parent,
                                    const std::function<void(Node&)>& init = {});
    [[nodiscard]] Node* Instantiate(std::unique_ptr<Node> built, Node* parent,
                                    const std::function<void(Node&)>& init = {});
    // Queues the node for removal at the end of the frame.
    void Destroy(Node* node);

    // ---- frame phases (called by FrameLoop, in its order)
    void RunStarts();
    void RunFixedUpdates();
    void RunUpdates();
    void RunRoutinesAndInvokes();
    void RunLateUpdates();
    void FlushDestroyed();

    // ---- what is pending, for idle sleeping and "settle"
    // Some routine must run on the next frame (waiting for a frame or a condition).
    bool WantsNextFrame() const;
    // Seconds of unscaled time until the earliest timed wait or delayed message; nullopt if none.
    std::optional<float> SecondsUntilNextWake() const;
    // Routines and delayed messages pending on components of nodes under root.
    bool HasPendingWorkUnder(const Node* root) const;
    size_t RoutineCount() const;

    // ---- used by Component
    [[nodiscard]] RoutineHandle StartRoutine(Component* owner, Routine routine);
    void StopRoutine(RoutineHandle handle);
    void StopRoutinesOf(const Component* owner);
    bool IsRunning(RoutineHandle handle) const;
    void Invoke(Component* owner, const std::string& message, float seconds);
    void CancelInvoke(const Component* owner, const std::string* message);
    bool IsInvoking(const Component* owner, const std::string& message) const;

    // ---- used by Node
    void Register(Component* component);
    void WakeTree(Node& node);
    void DeliverEnable(Component& component);
    void DeliverDisable(Component& component);

private:
    friend class Node;
    struct RoutineEntry {
        std::uint64_t id;
        Weak<Component> owner;
        Routine::Handle handle;
        bool running = false;
        bool stopped = false;
    };
    struct InvokeEntry {
        Weak<Component> owner;
        std::string message;
        float due;
        bool cancelled = false;
    };

    enum class Phase : uint8_t { Start, FixedUpdate, Update, LateUpdate };
    struct PhaseList {
        struct Entry {
            uint64_t order;  // when the component came into the scene
            Weak<Component> component;
        };
        explicit PhaseList(Phase p) : phase(p) {}
        Phase phase;
        std::vector<Entry> entries;  // by order
        bool running = false;
        size_t cursor = 0;  // the entry being called while running
    };
    static bool TakesPart(const Component& component, Phase phase);
    // An enabled component joins the lists of the phases it takes part in.
    void Join(Component& component);
    // Calls each live, active component of the list; then drops the ones
    // gone or done with the phase.
    template <class Call>
    void RunPhase(PhaseList& list, Call&& call);
    bool IsReady(const RoutineEntry& entry) const;
    void ResumeRoutines();
    void Resume(RoutineEntry* entry);
    void DeliverInvokes();
    void DestroyNow(Node* node);
    void CompactRoutines();

    std::vector<std::unique_ptr<Node>> roots_;
    // Per phase, the components taking part (an idle frame runs only these).
    PhaseList unstarted_{Phase::Start}, fixedUpdates_{Phase::FixedUpdate}, updates_{Phase::Update},
        lateUpdates_{Phase::LateUpdate};
    uint64_t nextOrder_ = 0;
    std::vector<std::unique_ptr<RoutineEntry>> routines_;
    std::vector<InvokeEntry> invokes_;
    std::vector<Weak<Node>> destroyQueue_;
    std::uint64_t nextRoutineId_ = 1;
};

template <class T>
T* Scene::FindObjectOfType() const {
    T* found = nullptr;
    for (const auto& root : roots_) {
        if (!found) found = root->GetComponentInChildren<T>(false);
    }
    return found;
}

template <class T>
std::vector<T*> Scene::FindObjectsOfType() const {
    std::vector<T*> out;
    for (const auto& root : roots_)
        for (auto* t : root->GetComponentsInChildren<T>(false)) out.push_back(t);
    return out;
}

}  // namespace engine
