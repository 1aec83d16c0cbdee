/*
 * Checks how a scene drives its nodes and components: waking, per-frame phases, switching off,
 * lookup, messages and deferred destruction. Recorder components append labelled entries to a
 * journal shared by the test, so comparing that list checks both which calls came and in what
 * order. Journals are often cleared midway to leave just the calls of the step under test. The
 * last test works without the fixture and follows which scene counts as current.
 */
#include <gtest/gtest.h>

#include "platform/Resources.h"
#include "support/SceneFixture.h"

using namespace engine;

namespace {
// Records its lifecycle calls and answers the message "Ping".
struct Recorder : Component {
    // May stay null: Note then drops the entry, so a component that wakes before a test can set
    // this simply goes unrecorded.
    std::vector<std::string>* journal = nullptr;
    std::string label = "r";
    int pings = 0;
    // Read back with std::get, which throws if the argument did not arrive with the type it was
    // sent as.
    MessageArg lastArg;
    void Note(const std::string& what) {
        if (journal) journal->push_back(label + "." + what);
    }
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override { Note("Update"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
    bool OnMessage(const std::string& m, const MessageArg& arg) override {
        if (m != "Ping") return false;
        ++pings;
        lastArg = arg;
        return true;
    }
};
// Empty on purpose: a type of its own is enough for the lookup by type to tell it from Recorder.
struct Other : Component {};
}  // namespace

class SceneTest : public SceneFixture {
protected:
    std::vector<std::string> j;
};

TEST_F(SceneTest, LifecycleOrderAcrossActivationAndDestroy) {
    // Building the node outside the scene leaves time to set the journal before Awake, so even the
    // first calls are recorded.
    auto built = std::make_unique<Node>("N");
    auto* r = built->AddComponent<Recorder>();
    r->journal = &j;
    EXPECT_TRUE(j.empty()) << "a detached node wakes nothing";
    Node* n = root->AddChild(std::move(built));
    EXPECT_EQ(j, (std::vector<std::string>{"r.Awake", "r.OnEnable"}));
    Step();
    EXPECT_EQ(j, (std::vector<std::string>{"r.Awake", "r.OnEnable", "r.Start", "r.Update"}));
    j.clear();
    n->SetActive(false);
    Step();
    n->SetActive(true);
    // The frame spent inactive adds no Update, and coming back repeats OnEnable but neither Awake
    // nor Start.
    EXPECT_EQ(j, (std::vector<std::string>{"r.OnDisable", "r.OnEnable"}));
    j.clear();
    scene.Destroy(n);
    EXPECT_EQ(n->parent(), root) << "destroyed nodes stay until the end of the frame";
    EXPECT_EQ(root->childCount(), 1u);
    // The raw pointer dangles once the frame ends, so the weak reference is taken while the
    // component still exists.
    Weak<Recorder> weak(r);
    Step();
    // A node marked for destruction still gets its Update in that last frame; OnDisable and
    // OnDestroy follow when it is removed.
    EXPECT_EQ(j, (std::vector<std::string>{"r.Update", "r.OnDisable", "r.OnDestroy"}));
    EXPECT_FALSE(weak);
    EXPECT_EQ(root->childCount(), 0u);
}

namespace {
// Each overrides one phase; the derived one overrides another besides.
struct OnlyLate : Component {
    // Unlike Recorder's journal this is used without a null check, so it must be set before the
    // first frame.
    std::vector<std::string>* journal = nullptr;
    std::string label;
    void LateUpdate() override { journal->push_back(label + ".LateUpdate"); }
};
struct LateAndUpdate : OnlyLate {
    void Update() override { journal->push_back(label + ".Update"); }
};
}  // namespace

// Components that leave a phase to the base class are passed by in it; the
// phases they do override keep coming every frame, in registration order.
TEST_F(SceneTest, EveryOverriddenPhaseRunsEachFrameInOrder) {
    auto* late = root->CreateChild("A")->AddComponent<OnlyLate>();
    auto* both = root->CreateChild("B")->AddComponent<LateAndUpdate>();
    auto* plain = root->CreateChild("C")->AddComponent<Recorder>();
    late->journal = both->journal = plain->journal = &j;
    late->label = "a", both->label = "b", plain->label = "c";
    Step(3);
    // Updates of the whole scene come before the first LateUpdate, so "a", though registered
    // first, appears after "c". Three frames and the single Start make 13 entries.
    const std::vector<std::string> frame{"b.Update", "c.Update", "a.LateUpdate", "b.LateUpdate"};
    std::vector<std::string> expected{"c.Start"};
    for (int i = 0; i < 3; ++i) expected.insert(expected.end(), frame.begin(), frame.end());
    // The component joins a live scene before its journal is set, so its waking calls are left out
    // of the comparison.
    std::erase_if(j, [](const std::string& e) { return e == "c.Awake" || e == "c.OnEnable"; });
    EXPECT_EQ(j, expected);
}

namespace {
// Switches other components on from its Update, the first frame only.
struct Switcher : Recorder {
    std::vector<Component*> toEnable;
    void Update() override {
        // Noting the Update first puts "s.Update" ahead of the OnEnable entries that the loop
        // below causes.
        Recorder::Update();
        for (Component* c : toEnable) c->SetEnabled(true);
        toEnable.clear();
    }
};
}  // namespace

// Only enabled components are visited in a phase, yet the calls keep the
// order in which the components came into the scene, however often they
// were switched off and on; one switched on during the phase takes its turn
// in the same frame when its place is still ahead, else the next frame.
TEST_F(SceneTest, UpdateOrderSurvivesSwitchingOffAndOnEvenDuringThePhase) {
    auto make = [&](const char* label) {
        auto* r = root->CreateChild(label)->AddComponent<Recorder>();
        r->journal = &j, r->label = label;
        return r;
    };
    Recorder* before = make("before");
    auto* switcher = root->CreateChild("s")->AddComponent<Switcher>();
    switcher->journal = &j, switcher->label = "s";
    Recorder* after = make("after");
    // This frame gets the Start calls over with, so they cannot turn up in the journals compared
    // later.
    Step();
    before->SetEnabled(false);
    after->SetEnabled(false);
    // A whole frame with both switched off makes sure their return is a real re-entry into the
    // update order.
    Step();
    switcher->toEnable = {before, after};
    j.clear();
    Step();
    // Both are enabled during s.Update. The place of "before" has already gone by, so it waits a
    // frame; "after" is still ahead and updates at once.
    EXPECT_EQ(j, (std::vector<std::string>{"s.Update", "before.OnEnable", "after.OnEnable", "after.Update"}));
    j.clear();
    Step();
    EXPECT_EQ(j, (std::vector<std::string>{"before.Update", "s.Update", "after.Update"}));
}

TEST_F(SceneTest, StartRunsBeforeFirstUpdateForComponentsAddedLater) {
    // The scene has already run a frame, so this covers a component joining later rather than one
    // present from the beginning.
    Step();
    auto built = std::make_unique<Node>("Late");
    built->AddComponent<Recorder>()->journal = &j;
    root->AddChild(std::move(built));
    Step();
    EXPECT_EQ(j, (std::vector<std::string>{"r.Awake", "r.OnEnable", "r.Start", "r.Update"}));
}

TEST_F(SceneTest, InactiveAndDisabledComponentsDoNotUpdate) {
    Node* parent = root->CreateChild("P");
    auto* r = parent->CreateChild("C")->AddComponent<Recorder>();
    r->journal = &j;
    // Deactivating the parent has to silence the child too. The child has not started yet, so an
    // empty journal also means Start is held back.
    parent->SetActive(false);
    j.clear();
    Step(2);
    EXPECT_TRUE(j.empty());
    parent->SetActive(true);
    // Now the node is active and the component itself is off, the other way to be left out.
    // Clearing the journal afterwards removes the calls made by the switching.
    r->SetEnabled(false);
    j.clear();
    Step();
    EXPECT_EQ(j, (std::vector<std::string>{}));
}

TEST_F(SceneTest, FindByTypeTagAndNameSeeActiveNodesOnly) {
    Node* a = root->CreateChild("Alpha");
    a->SetTag("Special");
    a->AddComponent<Other>();
    Node* b = root->CreateChild("Beta");
    b->SetTag("Special");
    EXPECT_EQ(scene.Find("Alpha"), a);
    // Both nodes carry the tag and the first one created is returned; once it is inactive the
    // search moves on to the second.
    EXPECT_EQ(scene.FindWithTag("Special"), a);
    EXPECT_EQ(scene.FindGameObjectsWithTag("Special").size(), 2u);
    EXPECT_EQ(scene.FindObjectOfType<Other>(), a->GetComponent<Other>());
    a->SetActive(false);
    EXPECT_EQ(scene.Find("Alpha"), nullptr);
    EXPECT_EQ(scene.FindWithTag("Special"), b);
    EXPECT_EQ(scene.FindObjectOfType<Other>(), nullptr);
}

TEST_F(SceneTest, InstantiateSetsFieldsBeforeAwake) {
    struct Reads : Component {
        int value = 0;
        // Starts at -1 so that an Awake that did not run can be told from one that saw the default
        // 0.
        int seenAtAwake = -1;
        void Awake() override { seenAtAwake = value; }
    };
    Resources::RegisterTemplate("Thing", [] {
        auto n = std::make_unique<Node>("Thing");
        n->AddComponent<Reads>();
        return n;
    });
    // The callback runs after the template has built the node but before it wakes, which is why
    // Awake sees 7 and not 0.
    Node* made = scene.Instantiate("Thing", root, [](Node& n) { n.GetComponent<Reads>()->value = 7; });
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->parent(), root);
    EXPECT_EQ(made->GetComponent<Reads>()->seenAtAwake, 7);
    EXPECT_EQ(scene.Instantiate("NoSuchTemplate", root), nullptr);
    EXPECT_TRUE(Log::Contains("The resource NoSuchTemplate could not be loaded"));
}

TEST_F(SceneTest, MessagesSendBroadcastAndRequire) {
    Node* top = root->CreateChild("Top");
    auto* r1 = top->AddComponent<Recorder>();
    Node* mid = top->CreateChild("Mid");
    auto* r2 = mid->AddComponent<Recorder>();
    Node* off = top->CreateChild("Off");
    auto* r3 = off->AddComponent<Recorder>();
    off->SetActive(false);

    // SendMessage stays on the node itself, so the child's count remains 0; BroadcastMessage below
    // also goes down to active descendants.
    EXPECT_TRUE(top->SendMessage("Ping", 3));
    EXPECT_EQ(r1->pings, 1);
    EXPECT_EQ(r2->pings, 0);
    EXPECT_EQ(std::get<int>(r1->lastArg), 3);

    EXPECT_TRUE(top->BroadcastMessage("Ping", 0.5f));
    EXPECT_EQ(r1->pings, 2);
    EXPECT_EQ(r2->pings, 1);
    EXPECT_EQ(r3->pings, 0) << "inactive descendants are skipped";
    EXPECT_FLOAT_EQ(std::get<float>(r2->lastArg), 0.5f);

    Log::Clear();
    // The final false says that no receiver is needed, so nothing is logged. Leaving it out, as in
    // the second call, reports the missing receiver. Both return false.
    EXPECT_FALSE(mid->SendMessage("Nobody", true, false));
    EXPECT_TRUE(Log::Captured().empty());
    EXPECT_FALSE(mid->SendMessage("Nobody"));
    EXPECT_TRUE(Log::Contains("SendMessage Nobody has no receiver!"));
}

TEST_F(SceneTest, DestroyedParentTakesChildrenAndWeakReferencesSeeIt) {
    Node* p = root->CreateChild("P");
    Node* c = p->CreateChild("C");
    Weak<Node> wp(p), wc(c);
    scene.Destroy(p);
    // Marking reaches the child at once, but the memory stays until the flush, so the weak
    // reference still holds in between.
    EXPECT_TRUE(c->IsDestroyed());
    EXPECT_TRUE(wc);
    scene.FlushDestroyed();
    EXPECT_FALSE(wp);
    EXPECT_FALSE(wc);
}

// Scenes may end in the order they began (a loader scene closed after the
// game's scene opened): the current scene is always one still alive.
TEST(SceneCurrent, IsTheNewestSceneStillAlive) {
    // Whatever was current beforehand, possibly nothing, is what must come back once both scenes
    // are gone.
    Scene* before = Scene::Current();
    auto first = std::make_unique<Scene>();
    auto second = std::make_unique<Scene>();
    EXPECT_EQ(Scene::Current(), second.get());
    first.reset();
    EXPECT_EQ(Scene::Current(), second.get());
    second.reset();
    EXPECT_EQ(Scene::Current(), before);

    auto third = std::make_unique<Scene>();
    auto fourth = std::make_unique<Scene>();
    // The opposite order: the newest scene closes first, and the older one that is still alive
    // becomes current again.
    fourth.reset();
    EXPECT_EQ(Scene::Current(), third.get());
}
