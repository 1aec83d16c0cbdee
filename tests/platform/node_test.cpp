/*
 * Checks the scene tree's geometry and structure: how local, anchored and world placements follow
 * from one another, how sibling order and reparenting behave, and which reparentings are refused.
 * Tests hang nodes under the fixture's root, change them and read the results back at once, with
 * no frame in between. The last test steps a frame only to finish destroying one case's nodes
 * before the next.
 */
#include <gtest/gtest.h>

#include <functional>

#include <glm/gtc/epsilon.hpp>

#include "support/SceneFixture.h"

using namespace engine;

namespace {
void ExpectNear(glm::vec3 a, glm::vec3 b, float eps = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}
}  // namespace

using NodeTest = SceneFixture;

TEST_F(NodeTest, WorldPositionComposesParentsAndReparentingCanKeepIt) {
    Node* a = root->CreateChild("A");
    Node* b = root->CreateChild("B");
    a->SetLocalPosition({100, 50, 0});
    a->SetLocalScale({2, 2, 1});
    Node* child = a->CreateChild("Child");
    child->SetLocalPosition({10, 0, 0});
    // The parent's scale applies to the child's offset: 100 + 2 * 10 = 120.
    ExpectNear(child->position(), {120, 50, 0});

    b->SetLocalPosition({-30, 0, 0});
    // With true the world placement is kept and the local values are recomputed: b has no scale of
    // its own, so the child takes on the 2 it used to get from a, and its local x becomes 120 + 30
    // = 150.
    child->SetParent(b, true);
    ExpectNear(child->position(), {120, 50, 0});
    ExpectNear(child->localScale(), {2, 2, 1});
    EXPECT_EQ(child->parent(), b);

    // With false the local values stay and the world placement changes: 100 + 2 * 150 = 400 and 50
    // + 2 * 50 = 150.
    child->SetParent(a, false);
    ExpectNear(child->localPosition(), {150, 50, 0});
    ExpectNear(child->position(), {400, 150, 0});
}

TEST_F(NodeTest, EulerAnglesReadBackInZeroTo360) {
    struct Case {
        // Angles as set and as read back, in degrees. Negative ones return a full turn higher,
        // such as -90 + 360 = 270.
        glm::vec3 in, out;
    };
    for (auto c : {Case{{0, 90, 0}, {0, 90, 0}}, Case{{0, -90, 0}, {0, 270, 0}}, Case{{0, 0, -10}, {0, 0, 350}},
                   Case{{30, 45, 60}, {30, 45, 60}}, Case{{0, 180, 0}, {0, 180, 0}}}) {
        Node* n = root->CreateChild("N");
        n->SetEulerAngles(c.in);
        ExpectNear(n->eulerAngles(), c.out, 2e-3f);
    }
}

TEST_F(NodeTest, RotationAboutYThenParentChildOrder) {
    // z, then x, then y: a point on x turned 90 about y goes to -z.
    Node* n = root->CreateChild("N");
    n->SetEulerAngles({0, 90, 0});
    ExpectNear(n->TransformPoint({1, 0, 0}), {0, 0, -1});
}

TEST_F(NodeTest, SiblingOrder) {
    Node* a = root->CreateChild("a");
    Node* b = root->CreateChild("b");
    Node* c = root->CreateChild("c");
    // The order goes from a b c to c a b, then to c b a when a is sent last, and to b a c after
    // the final SetParent.
    c->SetAsFirstSibling();
    EXPECT_EQ(root->GetChild(0), c);
    EXPECT_EQ(a->GetSiblingIndex(), 1);
    a->SetAsLastSibling();
    EXPECT_EQ(root->GetChild(2), a);
    EXPECT_EQ(b->GetSiblingIndex(), 1);
    // Reparenting to the same parent moves the node to the end, as a fresh SetParent does.
    c->SetParent(root, true);
    EXPECT_EQ(root->GetChild(2), c);
}

TEST_F(NodeTest, AnchoredAndLocalPositionFollowTheParentRect) {
    Node* panel = root->CreateChild("Panel");
    panel->SetSizeDelta({400, 200});
    Node* corner = panel->CreateChild("Corner");
    corner->SetAnchors({1, 1}, {1, 1});
    corner->SetPivot({1, 1});
    corner->SetSizeDelta({50, 20});
    corner->SetAnchoredPosition({-10, -5});
    // Parent rect is (-200,-100)..(200,100): the top-right anchor is (200,100).
    ExpectNear(corner->localPosition(), {190, 95, 0});
    // The same relation the other way round: setting the local position recomputes the anchored
    // one as local minus anchor, 0 - 200 and 0 - 100.
    corner->SetLocalPosition({0, 0, 0});
    EXPECT_NEAR(corner->anchoredPosition().x, -200, 1e-4);
    EXPECT_NEAR(corner->anchoredPosition().y, -100, 1e-4);

    Node* fill = panel->CreateChild("Fill");
    fill->StretchToParent();
    // The offsets inset the stretched rectangle from the parent's lower-left and upper-right
    // corners: 400 - 10 - 10 = 380 wide and 200 - 20 - 20 = 160 high. They stay fixed when the
    // panel widens to 600, which gives 580.
    fill->SetOffsetMin({10, 20});
    fill->SetOffsetMax({-10, -20});
    EXPECT_FLOAT_EQ(fill->rect().width, 380);
    EXPECT_FLOAT_EQ(fill->rect().height, 160);
    panel->SetSizeDelta({600, 200});
    EXPECT_FLOAT_EQ(fill->rect().width, 580);
    auto corners = fill->GetWorldCorners();
    ExpectNear(corners[0], {-290, -80, 0});
    ExpectNear(corners[2], {290, 80, 0});
}

// Misuse is refused and explained rather than tearing the tree apart.
TEST_F(NodeTest, SetParentRefusesADescendantAndANodeInNoScene) {
    Node* outer = root->CreateChild("Outer");
    // This pointer holds Deep, two levels below Outer, so the refusal has to look further than
    // direct children.
    Node* inner = outer->CreateChild("Inner")->CreateChild("Deep");
    outer->SetParent(inner);
    EXPECT_EQ(outer->parent(), root);
    EXPECT_EQ(inner->parent()->parent(), outer);
    EXPECT_TRUE(
        Log::Contains("SetParent - Outer cannot go under Deep, which lies inside it: move Deep out of Outer first"));

    // A local object, destroyed at the end of the test. Were the scene to take it over as well, it
    // would have two owners.
    Node loose("Loose");
    loose.SetParent(root);
    EXPECT_EQ(loose.parent(), nullptr);
    EXPECT_EQ(root->FindChild("Loose"), nullptr);
    EXPECT_TRUE(Log::Contains("SetParent - Loose is in no scene and its creator owns it: hand it over with "
                              "AddChild or Scene::AddRoot instead"));
}

// A grandchild's world placement and rectangle are remembered between
// questions; every kind of change to an ancestor must still reach them. The
// leaf is stretched from its parent's corner, so each change here moves it.
TEST_F(NodeTest, EveryChangeUpTheTreeReachesARememberedPlacement) {
    struct Change {
        const char* what;
        std::function<void(Node& parent, Node& other)> apply;
    };
    const std::vector<Change> changes{
        {"anchored position", [](Node& p, Node&) { p.SetAnchoredPosition({30, 0}); }},
        {"local position", [](Node& p, Node&) { p.SetLocalPosition({0, 25, 0}); }},
        {"world position", [](Node& p, Node&) { p.SetPosition({-40, 5, 0}); }},
        {"scale", [](Node& p, Node&) { p.SetLocalScale({2, 2, 1}); }},
        {"rotation", [](Node& p, Node&) { p.SetLocalEulerAngles({0, 0, 90}); }},
        {"size", [](Node& p, Node&) { p.SetSizeDelta({300, 80}); }},
        {"anchors", [](Node& p, Node&) { p.SetAnchors({0, 0}, {1, 1}); }},
        {"pivot", [](Node& p, Node&) { p.SetPivot({0, 0}); }},
        {"offsets", [](Node& p, Node&) { p.SetOffsetMin({-70, -20}); }},
        {"new parent", [](Node& p, Node& other) { p.SetParent(&other, false); }},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.what);
        Node* other = root->CreateChild("Other");
        other->SetAnchoredPosition({500, 500});
        Node* holder = root->CreateChild("H");
        // The holder needs a size of its own, so that stretching P across it in the anchors case
        // really changes P's rectangle.
        holder->SetSizeDelta({800, 600});
        Node* parent = holder->CreateChild("P");
        parent->SetSizeDelta({200, 100});
        Node* child = parent->CreateChild("C");
        child->SetAnchors({0, 0}, {1, 1});
        Node* leaf = child->CreateChild("L");
        leaf->SetAnchors({0, 0}, {0.5f, 1});
        // Has to come before the change: this question is what makes the leaf's placement
        // remembered, and so able to go stale.
        const auto before = leaf->GetWorldCorners();
        change.apply(*parent, *other);
        EXPECT_NE(leaf->GetWorldCorners(), before) << "the leaf kept a stale placement";
        scene.Destroy(holder);
        // In the new parent case P has moved under this node, so destroying the holder alone would
        // leave it behind.
        scene.Destroy(other);
        Step();
    }
}
