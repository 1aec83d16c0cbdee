// The drop zone base: next-card place, the timed lock, the extra drop
// target and taking a landed card.
#include <gtest/gtest.h>

#include "cards/CardTableFixture.h"
#include "platform/GridLayoutGroup.h"
#include "platform/HorizontalLayoutGroup.h"
#include "platform/Log.h"

using namespace klondike;
using CV = Enums::CardValue;
using CC = Enums::CardColor;

namespace {

// Puts bare zones next to the fixture's real piles, so that a zone can be checked with different
// layouts or with none. Calls and messages go straight to the zone, and a Step or Advance follows
// where the result is due only after the layout or a timer has run.
class DropZoneTest : public CardTableFixture {
protected:
    template <class Layout>
    DropZone* BareZone(const std::string& name) {
        // The node gets its layout before its DropZone and joins the scene only when complete.
        // From then on root owns it and the returned pointer is merely borrowed. With void as
        // Layout the if constexpr drops the AddComponent call, which leaves a zone without any
        // layout.
        auto built = std::make_unique<engine::Node>(name);
        built->AddComponent<engine::GroupFader>();
        if constexpr (!std::is_same_v<Layout, void>) built->AddComponent<Layout>();
        auto* zone = built->AddComponent<DropZone>();
        root->AddChild(std::move(built));
        return zone;
    }

    size_t HelperChildren(const DropZone* zone) {
        size_t count = 0;
        // CompareTag adds 1 for a helper and 0 for a card, so cards lying in the same pile do not
        // disturb the count.
        for (const auto& child : N(zone)->children()) count += child->CompareTag("RaycastHelper");
        return count;
    }
};

TEST_F(DropZoneTest, NextCardGoesOneStackingStepBelowTheTopCard) {
    // An empty column has no top card to step down from, so the offset is zero whatever card
    // height is passed in.
    for (float height : {0.0f, 180.0f, 500.0f}) EXPECT_EQ(tableaus[0]->CalculatePosition(height), glm::vec3(0.0f));

    MakeRun(CC::hearts, 1, 3, N(tableaus[0]));
    Step();  // laid out
    glm::vec3 top = N(tableaus[0])->GetChild(2)->position();
    glm::vec3 pile = N(tableaus[0])->position();
    glm::vec3 portrait = tableaus[0]->CalculatePosition(180.0f);
    EXPECT_NEAR(portrait.y, top.y - 52.2222f - pile.y, 1e-3f);
    EXPECT_NEAR(portrait.x, top.x - pile.x, 1e-3f);

    // No frame runs after this change, so the cards have not moved and top still holds. The step
    // of 41 instead of 52.2222 must therefore come from the spacing as it is at the time of the
    // call.
    N(tableaus[0])->GetComponent<engine::VerticalLayoutGroup>()->SetSpacing(Constants::LANDSCAPE_TABLEAU_SPACING);
    EXPECT_NEAR(tableaus[0]->CalculatePosition(180.0f).y, top.y - 41.0f - pile.y, 1e-3f);

    // Foundations and the waste stack their cards exactly on one another.
    MakeRun(CC::spades, 1, 2, N(foundations[0]));
    EXPECT_NEAR(glm::distance(foundations[0]->CalculatePosition(180.0f),
                              N(foundations[0])->GetChild(1)->position() - N(foundations[0])->position()),
                0.0f, 1e-3f);
}

TEST_F(DropZoneTest, SpacingComesFromTheLayoutKind) {
    auto* grid = BareZone<engine::GridLayoutGroup>("Grid");
    N(grid)->GetComponent<engine::GridLayoutGroup>()->SetSpacing({20.0f, 30.0f});
    auto* row = BareZone<engine::HorizontalLayoutGroup>("Row");
    N(row)->GetComponent<engine::HorizontalLayoutGroup>()->SetSpacing(-12.0f);
    auto* bare = BareZone<void>("Bare");

    // Of the grid's pair {20, 30} the vertical value counts, since piles grow downwards.
    EXPECT_FLOAT_EQ(grid->CalculateSpacing(), 30.0f);
    EXPECT_FLOAT_EQ(row->CalculateSpacing(), -12.0f);
    EXPECT_FLOAT_EQ(bare->CalculateSpacing(), 0.0f);
    EXPECT_FLOAT_EQ(tableaus[0]->CalculateSpacing(), Constants::TABLEAU_SPACING);
}

TEST_F(DropZoneTest, ASecondLockRestartsTheWait) {
    engine::Node* pile = N(tableaus[0]);
    pile->SendMessage("LockZone", 0.1f, false);
    EXPECT_FALSE(tableaus[0]->canvasGroup->blocksRaycasts);
    Advance(0.05f);
    // Sent at 0.05 s, this lock runs until 0.15 s. Were the first timer still in force, the pile
    // would open at 0.1 s and the check at 0.13 s would fail. The last check comes at 0.17 s.
    pile->SendMessage("LockZone", 0.1f, false);
    Advance(0.08f);  // 0.13 s after the first lock
    EXPECT_FALSE(tableaus[0]->canvasGroup->blocksRaycasts);
    Advance(0.04f);
    EXPECT_TRUE(tableaus[0]->canvasGroup->blocksRaycasts);
}

TEST_F(DropZoneTest, ExtraDropTargetSitsHalfASpacingBelowTheTopAndLeavesThePileAtOnce) {
    MakeRun(CC::hearts, 1, 2, N(tableaus[1]));
    Step();
    engine::Log::Clear();
    tableNode->BroadcastMessage("DeactivateExtraZone", {}, false);  // none yet: nothing happens
    EXPECT_EQ(N(tableaus[1])->childCount(), 2u);

    tableNode->BroadcastMessage("ActivateExtraZone", {}, false);
    ASSERT_EQ(HelperChildren(tableaus[0]), 1u);
    ASSERT_EQ(HelperChildren(tableaus[1]), 1u);
    glm::vec3 emptyHelper = tableaus[0]->raycastHelper->position();
    glm::vec3 helper = tableaus[1]->raycastHelper->position();
    // An empty column measures from its own position, a filled one from its top card.
    EXPECT_NEAR(emptyHelper.y, N(tableaus[0])->position().y + Constants::TABLEAU_SPACING / 2, 1e-3f);
    EXPECT_NEAR(helper.y, N(tableaus[1])->GetChild(1)->position().y + Constants::TABLEAU_SPACING / 2, 1e-3f);
    EXPECT_EQ(N(tableaus[1])->GetChild(2), tableaus[1]->raycastHelper.Get()) << "the helper is the last child";

    tableNode->BroadcastMessage("DeactivateExtraZone", {}, false);
    EXPECT_EQ(HelperChildren(tableaus[0]), 0u) << "gone from the pile in the same frame";
    EXPECT_EQ(N(tableaus[1])->childCount(), 2u);
    Step();
    // The pile's child count has to be right at once, but the reference is expected to be empty
    // only after a frame has passed.
    EXPECT_FALSE(tableaus[1]->raycastHelper);
    EXPECT_TRUE(engine::Log::Captured().empty());
}

TEST_F(DropZoneTest, AssignNewChildPlaysTheDropSoundAndKeepsTheCardWhereItIs) {
    MakeCard(CC::clubs, CV::King, N(tableaus[0]));
    Card* queen = MakeCard(CC::hearts, CV::Queen, pool);
    N(queen)->SetPosition({700.0f, 300.0f, 0.0f});
    Step();
    // Discards what was recorded so far, so that the next call returns only the sound of the
    // landing.
    TakeSounds();

    tableaus[0]->AssignNewChild(N(queen));
    EXPECT_EQ(TakeSounds(), (std::vector<std::string>{"drop"}));
    EXPECT_EQ(N(queen)->parent(), N(tableaus[0]));
    EXPECT_EQ(N(queen)->GetSiblingIndex(), 1);
    EXPECT_NEAR(glm::distance(N(queen)->position(), glm::vec3(700.0f, 300.0f, 0.0f)), 0.0f, 1e-3f);
    Step();  // the layout puts it in the next slot
    EXPECT_NEAR(N(queen)->localPosition().y, -kStep, 1e-3f);
}

}  // namespace
