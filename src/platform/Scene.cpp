/*
 * Keeps a scene's node trees alive and drives the components on them through a frame. A tree that
 * joins an active scene graph gets its Awake calls, then OnEnable, and each enabled component
 * enters the ordered phase lists that the Run methods walk. Routines and delayed messages sit in
 * their own lists, tied to their owners by weak references, and are advanced once per
 * RunRoutinesAndInvokes. Game code may call back into the scene from nearly all of these steps, so
 * entries are mostly marked first and removed later, once the loop over them has ended. Destroy
 * likewise only queues a node, and FlushDestroyed does the removal.
 */
#include "platform/Scene.h"

#include <algorithm>
#include <limits>

#include "platform/Log.h"
#include "platform/Resources.h"
#include "platform/Time.h"

namespace engine {

namespace {
// Every scene alive, oldest first: scenes may end in any order, so the current
// one is the newest still alive, never a remembered pointer.
std::vector<Scene*>& LiveScenes() {
    // Built on first use, so a scene constructed during static initialisation still finds a ready
    // list.
    static std::vector<Scene*> live;
    return live;
}
}  // namespace

Scene::Scene() { LiveScenes().push_back(this); }

Scene::~Scene() {
    // Routine frames may hold references into components: end them first.
    for (auto& e : routines_) {
        if (e->handle) e->handle.destroy();
        e->handle = {};
    }
    routines_.clear();
    invokes_.clear();
    // With the flag already set, a Destroy call on a root from an OnDestroy handler returns at
    // once instead of queueing a node that is about to go.
    for (auto& root : roots_) root->destroyRequested_ = true;
    while (!roots_.empty()) DestroyNow(roots_.back().get());
    // Left until the nodes are gone, so handlers run by DestroyNow can still find this scene
    // through Current when it is the newest.
    std::erase(LiveScenes(), this);
}

Scene* Scene::Current() { return LiveScenes().empty() ? nullptr : LiveScenes().back(); }

// ---------------------------------------------------------------- roots and queries

Node* Scene::AddRoot(std::unique_ptr<Node> root) {
    assert(root && !root->parent_ && !root->scene_ && "AddRoot takes a detached node");
    Node* raw = root.get();
    roots_.push_back(std::move(root));
    // The scene must be set through the whole tree before waking, because Awake and OnEnable run
    // inside WakeTree.
    raw->SetSceneRecursive(this);
    if (raw->activeInHierarchy()) WakeTree(*raw);
    return raw;
}

void Scene::Walk(const std::function<void(Node&)>& visit, bool includeInactive) const {
    // Walks a copy of the pointers: a visit that adds a root may reallocate roots_. Roots added
    // that way are not visited in this walk.
    std::vector<Node*> roots;
    for (auto& r : roots_) roots.push_back(r.get());
    for (Node* r : roots) r->Walk(visit, includeInactive);
}

Node* Scene::Find(const std::string& name) const {
    Node* found = nullptr;
    Walk([&](Node& n) {
        // The first match in walk order wins. The walk cannot be cut short, so later nodes are
        // still visited but ignored.
        if (!found && n.name() == name && !n.IsDestroyed()) found = &n;
    });
    return found;
}

Node* Scene::FindWithTag(const std::string& tag) const {
    Node* found = nullptr;
    Walk([&](Node& n) {
        if (!found && n.tag() == tag && !n.IsDestroyed()) found = &n;
    });
    return found;
}

std::vector<Node*> Scene::FindGameObjectsWithTag(const std::string& tag) const {
    std::vector<Node*> out;
    Walk([&](Node& n) {
        if (n.tag() == tag && !n.IsDestroyed()) out.push_back(&n);
    });
    return out;
}

// ---------------------------------------------------------------- creation and destruction

Node* Scene::Instantiate(const std::string& templateName, Node* parent, const std::function<void(Node&)>& init) {
    auto built = Resources::Template(templateName);
    if (!built) return nullptr;
    return Instantiate(std::move(built), parent, init);
}

Node* Scene::Instantiate(std::unique_ptr<Node> built, Node* parent, const std::function<void(Node&)>& init) {
    // Runs while the tree is still detached, so what init sets is in place before any Awake sees
    // it.
    if (init) init(*built);
    return parent ? parent->AddChild(std::move(built)) : AddRoot(std::move(built));
}

void Scene::Destroy(Node* node) {
    // The flag keeps a node from being queued twice. The node stays in its tree, and its
    // components keep running, until FlushDestroyed.
    if (!node || node->destroyRequested_) return;
    node->destroyRequested_ = true;
    // Held weakly because an earlier entry may free this node: with a parent and then its child
    // queued, destroying the parent takes the child along and the child's entry reads null.
    destroyQueue_.emplace_back(node);
}

void Scene::FlushDestroyed() {
    // OnDestroy handlers may queue more; keep going until the queue is empty.
    while (!destroyQueue_.empty()) {
        // The batch is moved out because an OnDestroy handler may call Destroy, which would grow
        // the vector being iterated.
        auto queue = std::move(destroyQueue_);
        destroyQueue_.clear();
        for (auto& weak : queue)
            if (Node* n = weak.Get()) DestroyNow(n);
    }
}

void Scene::DestroyNow(Node* node) {
    // Collected before any handler runs, since handlers may change the tree, and weakly, since
    // they may free components. Inactive nodes are included so that components woken earlier still
    // get OnDestroy.
    std::vector<Weak<Component>> doomed;
    node->Walk([&](Node& n) {
        for (auto& c : n.components_) doomed.emplace_back(c.get());
    }, true);
    for (auto& weak : doomed) {
        Component* c = weak.Get();
        if (!c) continue;
        // Pending work ends first, then OnDisable, then OnDestroy. A component that never had
        // Awake gets no OnDestroy.
        StopRoutinesOf(c);
        CancelInvoke(c, nullptr);
        DeliverDisable(*c);
        if (c->awoken_ && !c->destroyed_) c->OnDestroy();
        c->destroyed_ = true;
    }
    Node* parent = node->parent_;
    auto& siblings = parent ? parent->children_ : roots_;
    // Looked up only now, because the handlers above may have added or moved siblings.
    auto it = std::find_if(siblings.begin(), siblings.end(), [&](auto& p) { return p.get() == node; });
    if (it == siblings.end()) return;
    // Taken out of the list before it is freed, so nothing run by the node's destruction finds it
    // among its siblings.
    std::unique_ptr<Node> owned = std::move(*it);
    siblings.erase(it);
    owned.reset();
    if (parent) parent->NotifyChildrenChanged();
}

// ---------------------------------------------------------------- lifecycle delivery

void Scene::Register(Component* component) { component->order_ = nextOrder_++; }

void Scene::WakeTree(Node& node) {
    std::vector<Weak<Component>> found;
    node.Walk([&](Node& n) {
        for (auto& c : n.components_) found.emplace_back(c.get());
    }, false);
    // Every Awake of the tree runs before any OnEnable, so Awake can find its neighbours.
    for (auto& weak : found) {
        Component* c = weak.Get();
        // Checked again at each turn, as an earlier Awake may have deactivated this node. Skipping
        // woken components lets WakeTree run repeatedly over one tree.
        if (!c || c->awoken_ || !c->node_->activeInHierarchy()) continue;
        // The order number is given just before Awake, so the phase lists follow Awake order
        // however often a component is later disabled and enabled.
        Register(c);
        c->awoken_ = true;
        c->Awake();
    }
    for (auto& weak : found) {
        Component* c = weak.Get();
        if (c && c->awoken_ && c->enabled_ && c->node_->activeInHierarchy()) DeliverEnable(*c);
    }
}

void Scene::DeliverEnable(Component& component) {
    if (component.enableDelivered_ || component.destroyed_) return;
    // Set before Join, whose TakesPart test needs it, and before OnEnable, so a component
    // disabling itself there still gets its OnDisable.
    component.enableDelivered_ = true;
    Node::NoteStructureChanged();
    Join(component);
    component.OnEnable();
}

void Scene::DeliverDisable(Component& component) {
    if (!component.enableDelivered_) return;
    // The phase lists are left alone here: the next RunPhase drops the entry. If the component is
    // enabled again before that, its listed_ bit prevents a second entry.
    component.enableDelivered_ = false;
    Node::NoteStructureChanged();
    component.OnDisable();
}

// Which components take part in which phase: the ones enabled and active,
// less those done with it (started, or with an update they do not write).
// A phase list stays in the order the components came into the scene.
bool Scene::TakesPart(const Component& c, Phase phase) {
    if (!c.enableDelivered_) return false;
    switch (phase) {
        case Phase::Start: return !c.started_;
        case Phase::FixedUpdate: return !(c.skips_ & Component::kSkipsFixedUpdate);
        case Phase::Update: return !(c.skips_ & Component::kSkipsUpdate);
        case Phase::LateUpdate: return !(c.skips_ & Component::kSkipsLateUpdate);
    }
    return false;
}

void Scene::Join(Component& c) {
    for (PhaseList* list : {&unstarted_, &fixedUpdates_, &updates_, &lateUpdates_}) {
        // One bit per phase, from the enum's position: Start is 1, FixedUpdate 2, Update 4,
        // LateUpdate 8.
        const uint8_t bit = uint8_t(1u << int(list->phase));
        if ((c.listed_ & bit) || !TakesPart(c, list->phase)) continue;
        c.listed_ |= bit;
        // Keeps entries sorted. With orders 3, 7, 9 and the cursor at index 2, order 5 goes in at
        // index 1 and the cursor moves to 3, where 9 now stands.
        auto at = std::lower_bound(list->entries.begin(), list->entries.end(), c.order_,
                                   [](const PhaseList::Entry& e, uint64_t order) { return e.order < order; });
        // Joining behind the phase running over this list: the one running keeps its place.
        if (list->running && size_t(at - list->entries.begin()) <= list->cursor) ++list->cursor;
        list->entries.insert(at, {c.order_, Weak<Component>(&c)});
    }
}

template <class Call>
void Scene::RunPhase(PhaseList& list, Call&& call) {
    // A component that came into the scene while this runs waits for the
    // next frame; one enabled meanwhile takes its turn if it is still ahead.
    const uint64_t cameBefore = nextOrder_;
    list.running = true;
    for (list.cursor = 0; list.cursor < list.entries.size() && list.entries[list.cursor].order < cameBefore;
         ++list.cursor) {
        Component* c = list.entries[list.cursor].component.Get();
        if (c && c->isActiveAndEnabled()) call(*c);
    }
    list.running = false;
    const uint8_t bit = uint8_t(1u << int(list.phase));
    // Entries are removed only after the pass, so the cursor stays valid during it. Clearing the
    // bit lets Join list the component again later.
    std::erase_if(list.entries, [&](const PhaseList::Entry& e) {
        Component* c = e.component.Get();
        if (c && TakesPart(*c, list.phase)) return false;
        if (c) c->listed_ &= uint8_t(~bit);
        return true;
    });
}

void Scene::RunStarts() {
    RunPhase(unstarted_, [](Component& c) {
        if (c.started_) return;
        // Set before the call, so Start runs once even if it disables the component, and TakesPart
        // then drops it from this list for good.
        c.started_ = true;
        c.Start();
    });
}

// A component whose phase call turns out to do nothing (see Component)
// leaves that phase's list: idle frames run only what does something.
void Scene::RunFixedUpdates() {
    RunPhase(fixedUpdates_, [](Component& c) {
        if (c.started_) c.FixedUpdate();
    });
}

void Scene::RunUpdates() {
    RunPhase(updates_, [](Component& c) {
        // A component enabled after RunStarts is already listed but has not started; it is passed
        // over, and keeps its entry, until Start has run.
        if (c.started_) c.Update();
    });
}

void Scene::RunLateUpdates() {
    RunPhase(lateUpdates_, [](Component& c) {
        if (c.started_) c.LateUpdate();
    });
}

// ---------------------------------------------------------------- routines

RoutineHandle Scene::StartRoutine(Component* owner, Routine routine) {
    if (!routine.Valid()) return {};
    // Each entry has its own allocation, so the pointer passed to Resume stays good when the body
    // starts further routines and routines_ grows.
    auto entry = std::make_unique<RoutineEntry>(RoutineEntry{nextRoutineId_++, Weak<Component>(owner),
                                                             routine.Release()});
    RoutineEntry* e = entry.get();
    routines_.push_back(std::move(entry));
    // The body runs now, inside the starting call, up to its first wait.
    Resume(e);
    return {e->id};
}

void Scene::Resume(RoutineEntry* e) {
    // While this is set, StopRoutine only marks the entry, because a coroutine frame must not be
    // destroyed while it is executing.
    e->running = true;
    e->handle.resume();
    e->running = false;
    // Finished, or stopped from inside its own body: the frame can go now.
    if (e->handle.done() || e->stopped) {
        e->handle.destroy();
        e->handle = {};
        // Finished and stopped routines share this one flag, which IsRunning, RoutineCount and
        // CompactRoutines go by.
        e->stopped = true;
    }
}

void Scene::StopRoutine(RoutineHandle handle) {
    for (auto& e : routines_) {
        // Ids start at 1, so the empty handle's zero matches no entry.
        if (e->id != handle.id || e->stopped) continue;
        e->stopped = true;
        // A routine stopping itself is destroyed once it has suspended.
        if (!e->running && e->handle) {
            e->handle.destroy();
            e->handle = {};
        }
    }
}

void Scene::StopRoutinesOf(const Component* owner) {
    for (auto& e : routines_) {
        if (e->stopped || e->owner.Get() != owner) continue;
        StopRoutine({e->id});
    }
}

bool Scene::IsRunning(RoutineHandle handle) const {
    for (auto& e : routines_)
        if (e->id == handle.id) return !e->stopped;
    return false;
}

size_t Scene::RoutineCount() const {
    return size_t(std::count_if(routines_.begin(), routines_.end(), [](auto& e) { return !e->stopped; }));
}

bool Scene::IsReady(const RoutineEntry& e) const {
    const RoutineWait& w = e.handle.promise().wait;
    // Even Wait(0) lasts a frame: suspended on frame 40, it is ready on frame 41 at the earliest.
    if (Time::frameCount <= w.suspendedFrame) return false;
    switch (w.kind) {
        case RoutineWait::Kind::Scaled: return Time::time >= w.resumeAt;
        case RoutineWait::Kind::Unscaled: return Time::unscaledTime >= w.resumeAt;
        case RoutineWait::Kind::Until: return !w.condition || w.condition();
        case RoutineWait::Kind::NextFrame:
        case RoutineWait::Kind::None: return true;
    }
    return true;
}

void Scene::ResumeRoutines() {
    // Routines started during the loop land past this count; they have already run to their first
    // wait.
    size_t count = routines_.size();
    for (size_t i = 0; i < count; ++i) {
        RoutineEntry* e = routines_[i].get();
        if (e->stopped) continue;
        Component* owner = e->owner.Get();
        // Deactivating the node ends the routine for good rather than pausing it. Disabling only
        // the component does not, as enabled_ is not consulted.
        if (!owner || owner->destroyed_ || !owner->node_->activeInHierarchy()) {
            StopRoutine({e->id});
            continue;
        }
        if (IsReady(*e)) Resume(e);
    }
    CompactRoutines();
}

void Scene::CompactRoutines() {
    routines_.erase(std::remove_if(routines_.begin(), routines_.end(), [](auto& e) { return e->stopped; }),
                    routines_.end());
}

// ---------------------------------------------------------------- delayed messages

void Scene::Invoke(Component* owner, const std::string& message, float seconds) {
    // The due time is fixed in scaled time: 1.5 seconds asked for at time 12 falls due at 13.5.
    invokes_.push_back({Weak<Component>(owner), message, Time::time + seconds});
}

void Scene::CancelInvoke(const Component* owner, const std::string* message) {
    // A null message cancels everything pending for the owner. Entries are only marked, so this
    // may be called from inside OnMessage.
    for (auto& inv : invokes_)
        if (inv.owner.Get() == owner && (!message || inv.message == *message)) inv.cancelled = true;
}

bool Scene::IsInvoking(const Component* owner, const std::string& message) const {
    return std::any_of(invokes_.begin(), invokes_.end(), [&](auto& inv) {
        return !inv.cancelled && inv.owner.Get() == owner && inv.message == message;
    });
}

void Scene::DeliverInvokes() {
    size_t count = invokes_.size();
    for (size_t i = 0; i < count; ++i) {
        if (invokes_[i].cancelled || Time::time < invokes_[i].due) continue;
        // Marked before the call, so the message fires once and a handler can Invoke it again;
        // that new entry lies past count and waits for the next pass.
        invokes_[i].cancelled = true;
        Component* owner = invokes_[i].owner.Get();
        if (!owner || owner->destroyed_) continue;
        std::string message = invokes_[i].message;  // the vector may grow inside OnMessage
        if (!owner->OnMessage(message, {}))
            Log::Warning("Trying to Invoke method: " + message + " couldn't be called.");
    }
    invokes_.erase(std::remove_if(invokes_.begin(), invokes_.end(), [](auto& inv) { return inv.cancelled; }),
                   invokes_.end());
}

void Scene::RunRoutinesAndInvokes() {
    // Routines go first, so a message a routine invokes with no delay is delivered in this same
    // call.
    ResumeRoutines();
    DeliverInvokes();
}

// ---------------------------------------------------------------- pending work

bool Scene::WantsNextFrame() const {
    for (auto& e : routines_) {
        if (e->stopped || !e->handle) continue;
        // Only the waits without a due time count here; timed ones are reported by
        // SecondsUntilNextWake.
        auto kind = e->handle.promise().wait.kind;
        if (kind == RoutineWait::Kind::NextFrame || kind == RoutineWait::Kind::Until ||
            kind == RoutineWait::Kind::None)
            return true;
    }
    return false;
}

std::optional<float> Scene::SecondsUntilNextWake() const {
    float best = std::numeric_limits<float>::max();
    auto consider = [&](float dueScaled) {
        // With time stopped, scaled waits never fall due, so they are left out and only unscaled
        // ones can give a result.
        if (Time::timeScale <= 0) return;
        // Converts to unscaled seconds: due at 12, now 10, at scale 0.5 gives 4.
        best = std::min(best, (dueScaled - Time::time) / Time::timeScale);
    };
    for (auto& e : routines_) {
        if (e->stopped || !e->handle) continue;
        const auto& w = e->handle.promise().wait;
        if (w.kind == RoutineWait::Kind::Scaled) consider(w.resumeAt);
        if (w.kind == RoutineWait::Kind::Unscaled) best = std::min(best, w.resumeAt - Time::unscaledTime);
    }
    for (auto& inv : invokes_)
        if (!inv.cancelled) consider(inv.due);
    if (best == std::numeric_limits<float>::max()) return std::nullopt;
    // An overdue wait gives zero, not a negative time.
    return std::max(0.0f, best);
}

bool Scene::HasPendingWorkUnder(const Node* root) const {
    for (auto& e : routines_) {
        if (e->stopped) continue;
        // Work whose owner is already gone does not count, even if its entry has not been removed
        // yet.
        if (Component* c = e->owner.Get(); c && c->node_->IsChildOf(root)) return true;
    }
    for (auto& inv : invokes_) {
        if (inv.cancelled) continue;
        if (Component* c = inv.owner.Get(); c && c->node_->IsChildOf(root)) return true;
    }
    return false;
}

}  // namespace engine
