/*
 * Checks how the faders above a node combine: alphas multiply, and a flag holds only if no enabled
 * fader on the way up withholds it. Each case builds a chain of nodes and asks at a leaf without a
 * fader of its own, so the answer has to come from its ancestors. A second test covers the
 * clamping of alpha and the counter of its changes.
 */
#include <gtest/gtest.h>

#include "platform/Graphic.h"
#include "platform/GroupFader.h"
#include "support/SceneFixture.h"

using namespace engine;

class GroupFaderTest : public SceneFixture {};

TEST_F(GroupFaderTest, EffectiveValuesCombineOverAncestors) {
    struct Level {
        float alpha;
        bool interactable;
        bool blocks;
        bool enabled = true;
    };
    struct Case {
        const char* name;
        std::vector<Level> chain;  // outermost first; the last is the node asked about
        float alpha;
        bool interactable;
        bool blocks;
    };
    // In "mixed flags" each fader withholds a different flag and both come out false, so the flags
    // combine separately. In the last case the outer 0.1 is skipped; counted, it would give 0.1 ×
    // 0.5 = 0.05.
    const Case cases[] = {
        {"no faders", {}, 1.0f, true, true},
        {"alpha multiplies", {{0.5f, true, true}, {0.5f, true, true}}, 0.25f, true, true},
        {"carrier off, own on", {{1, false, false}, {1, true, true}}, 1.0f, false, false},
        {"carrier on, own off", {{1, true, true}, {1, false, false}}, 1.0f, false, false},
        {"mixed flags", {{1, false, true}, {1, true, false}}, 1.0f, false, false},
        {"a disabled fader counts for nothing", {{0.1f, false, false, false}, {0.5f, true, true}}, 0.5f, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Node* top = root->CreateChild("Top");
        Node* n = top;
        for (const Level& level : c.chain) {
            n = n->CreateChild("Level");
            auto* fader = n->AddComponent<GroupFader>();
            fader->SetAlpha(level.alpha);
            fader->interactable = level.interactable;
            fader->blocksRaycasts = level.blocks;
            fader->SetEnabled(level.enabled);
        }
        Node* leaf = n->CreateChild("Leaf");
        EXPECT_FLOAT_EQ(GroupFader::EffectiveAlpha(leaf), c.alpha);
        EXPECT_EQ(GroupFader::EffectiveInteractable(leaf), c.interactable);
        EXPECT_EQ(GroupFader::EffectiveBlocksRaycasts(leaf), c.blocks);
        // Takes this chain down before the next case builds its own under the same root.
        scene.Destroy(top);
        Step();
    }
}

TEST_F(GroupFaderTest, AlphaIsClampedAndChangesAskForARedraw) {
    auto* fader = root->AddComponent<GroupFader>();
    // The renderer's frames are stamped with the count of alpha changes.
    uint64_t before = GroupFader::AlphaChanges();
    // 1.5 is clamped to 1, the value alpha already has, so the counter must stay put: what matters
    // is the clamped value, not the one passed in. The -2 below becomes 0, a real change.
    fader->SetAlpha(1.5f);
    EXPECT_EQ(fader->alpha(), 1.0f);
    EXPECT_EQ(GroupFader::AlphaChanges(), before) << "no change, no redraw";
    fader->SetAlpha(-2.0f);
    EXPECT_EQ(fader->alpha(), 0.0f);
    EXPECT_GT(GroupFader::AlphaChanges(), before);
}
