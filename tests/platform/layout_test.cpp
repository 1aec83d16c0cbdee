/*
 * Checks where the vertical, horizontal and grid layout groups put their children, and when they
 * do it. A test builds a container under the fixture's root, adds a layout and children, then
 * calls Step() to let the layout phase run at the end of the frame. Results are mostly read
 * through TopLeftInParent, so expected values are written as offsets from the container's
 * upper-left corner with y downwards. Setters do not move children by themselves, so a Step() has
 * to stand between a changed setting and the check of its effect. Tests that loop over cases
 * destroy their container and step once more before the next one.
 */
#include <gtest/gtest.h>

#include "platform/GridLayoutGroup.h"
#include "platform/HorizontalLayoutGroup.h"
#include "platform/LayoutElement.h"
#include "platform/VerticalLayoutGroup.h"
#include "support/UiSceneFixture.h"

using namespace engine;

namespace {
constexpr float kCardWidth = 127.7778f;
constexpr float kCardHeight = 180.0f;
// Negative spacing makes cards overlap: the distance from one card's top to the next is the card
// height plus the spacing, so 180 - 127.7778 = 52.2222 here and 180 - 139 = 41 for landscape.
// Those two steps recur as literals in the tests below.
constexpr float kPortraitSpacing = -127.7778f;
constexpr float kLandscapeSpacing = -139.0f;

// A child's upper-left corner measured from its parent's upper-left corner,
// x rightwards and y downwards, in the parent's units: what a layout sets.
glm::vec2 TopLeftInParent(const Node* child) {
    // Corner 1 is the upper-left one. World y grows upwards, hence p.y - c.y for a downward
    // offset, and dividing by the parent's world scale turns world units back into the parent's
    // own. This holds for a parent that is not rotated and has no zero scale.
    glm::vec3 c = child->GetWorldCorners()[1];
    glm::vec3 p = child->parent()->GetWorldCorners()[1];
    glm::vec3 scale = child->parent()->lossyScale();
    return {(c.x - p.x) / scale.x, (p.y - c.y) / scale.y};
}
}  // namespace

class LayoutTest : public UiSceneFixture {
protected:
    // A container of the given size under root, centred at (500, 1000).
    Node* AddContainer(glm::vec2 size) {
        Node* n = root->CreateChild("Container");
        n->SetSizeDelta(size);
        n->SetPosition({500, 1000, 0});
        return n;
    }
    // A card-sized child carrying a card's LayoutElement.
    Node* AddCard(Node* parent, const std::string& name) {
        Node* card = parent->CreateChild(name);
        card->SetSizeDelta({kCardWidth, kCardHeight});
        // The minimum equals the card's own size, so a card's slot is 127.7778 by 180 whichever of
        // the two the layout takes.
        card->AddComponent<LayoutElement>()->SetMinSize(kCardWidth, kCardHeight);
        return card;
    }
    // Numbering starts at Card0 on each call, so a second call on one parent repeats names; use
    // the returned pointers, which are in sibling order.
    std::vector<Node*> AddCards(Node* parent, int count) {
        std::vector<Node*> cards;
        for (int i = 0; i < count; ++i) cards.push_back(AddCard(parent, "Card" + std::to_string(i)));
        return cards;
    }
};

// ---------------------------------------------------------------- stacks

TEST_F(LayoutTest, TableauColumnStepsFollowSpacingAndCanvasScale) {
    struct Case {
        float spacing;
        float scale;
        // Expected world distance between neighbouring cards: (180 + spacing) * scale, for example
        // (180 - 127.7778) * 0.5 = 26.1111.
        float worldStep;
    };
    const Case cases[] = {
        {kPortraitSpacing, 1.0f, 52.2222f},
        {kLandscapeSpacing, 1.0f, 41.0f},
        {kPortraitSpacing, 0.5f, 26.1111f},
        {-kCardHeight, 1.0f, 0.0f},  // cards exactly on one another
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "spacing " << c.spacing << " scale " << c.scale);
        // The column is one card high while five cards go into it, so the stack overflows in the
        // first three cases and must still begin at the top.
        Node* column = AddContainer({kCardWidth, kCardHeight});
        column->SetLocalScale({c.scale, c.scale, 1});
        column->AddComponent<VerticalLayoutGroup>()->SetSpacing(c.spacing);
        auto cards = AddCards(column, 5);
        Step();
        for (size_t j = 0; j < cards.size(); ++j) {
            // World positions are compared here, not parent units, because TopLeftInParent would
            // divide the scale out again. Card 0 is the highest, so the difference grows with j.
            EXPECT_NEAR(cards[0]->position().y - cards[j]->position().y, float(j) * c.worldStep, 1e-3f) << "card " << j;
            EXPECT_NEAR(cards[j]->position().x, cards[0]->position().x, 1e-4f);
        }
        EXPECT_NEAR(TopLeftInParent(cards[0]).y, 0.0f, 1e-3f) << "the first card starts at the column's top";
        // Destruction is completed by the Step() that follows; without the pair, columns of
        // earlier cases would pile up under root.
        scene.Destroy(column);
        Step();
    }
}

TEST_F(LayoutTest, SpacingChangeReLaysAtTheEndOfTheFrame) {
    Node* column = AddContainer({kCardWidth, kCardHeight});
    auto* layout = column->AddComponent<VerticalLayoutGroup>();
    layout->SetSpacing(kPortraitSpacing);
    auto cards = AddCards(column, 3);
    Step();
    // An assertion, because the checks below mean nothing unless the first layout has taken place.
    ASSERT_NEAR(TopLeftInParent(cards[2]).y, 2 * 52.2222f, 1e-3f);

    layout->SetSpacing(kLandscapeSpacing);
    // The getter already returns the new spacing while the cards still stand at the old step of
    // 52.2222.
    EXPECT_NEAR(TopLeftInParent(cards[2]).y, 2 * 52.2222f, 1e-3f) << "nothing moves before the layout phase";
    EXPECT_FLOAT_EQ(layout->spacing(), kLandscapeSpacing);
    Step();
    EXPECT_NEAR(TopLeftInParent(cards[2]).y, 2 * 41.0f, 1e-3f);
}

TEST_F(LayoutTest, AlignmentAndPaddingPlaceTheStack) {
    // Three 100x50 children 10 apart: a 320-wide block in a 500x200 row,
    // with padding left 20 and top 10.
    struct Case {
        ChildAlignment alignment;
        // Where the first child's upper-left corner should land. Centring shares out what padding
        // and block leave over: x = 20 + (500 - 20 - 320) / 2 = 100 and y = 10 + (200 - 10 - 50) /
        // 2 = 80. LowerRight has no right or bottom padding, giving 500 - 320 = 180 and 200 - 50 =
        // 150.
        glm::vec2 firstTopLeft;
    };
    const Case cases[] = {
        {ChildAlignment::UpperLeft, {20, 10}},
        {ChildAlignment::UpperCenter, {20 + (500 - 20 - 320) * 0.5f, 10}},
        {ChildAlignment::MiddleCenter, {100, 10 + (200 - 10 - 50) * 0.5f}},
        {ChildAlignment::LowerRight, {180, 150}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.alignment));
        Node* row = AddContainer({500, 200});
        auto* layout = row->AddComponent<HorizontalLayoutGroup>();
        layout->SetSpacing(10);
        // The first value is the left padding and the third the top one.
        layout->SetPadding({20, 0, 10, 0});
        layout->SetChildAlignment(c.alignment);
        std::vector<Node*> children;
        for (int i = 0; i < 3; ++i) {
            children.push_back(row->CreateChild("C"));
            children.back()->SetSizeDelta({100, 50});
        }
        Step();
        for (int i = 0; i < 3; ++i) {
            // Each child starts its width plus the spacing after the one before, 100 + 10 = 110; y
            // is the same along the row.
            glm::vec2 expected = c.firstTopLeft + glm::vec2(110 * i, 0);
            EXPECT_NEAR(TopLeftInParent(children[i]).x, expected.x, 1e-3f) << i;
            EXPECT_NEAR(TopLeftInParent(children[i]).y, expected.y, 1e-3f) << i;
            EXPECT_EQ(children[i]->size(), glm::vec2(100, 50)) << "children keep their own size";
        }
        scene.Destroy(row);
        Step();
    }
}

// Five cards need 180 + 4 * 52.2222 = 388.8889 units in a column of 180. Plain centring would
// start them at (180 - 388.8889) / 2 = -104.4444, above the column; the test requires a negative
// surplus to count as none.
TEST_F(LayoutTest, StackLongerThanItsRectangleStartsAtThePadding) {
    Node* column = AddContainer({kCardWidth, kCardHeight});
    auto* layout = column->AddComponent<VerticalLayoutGroup>();
    layout->SetSpacing(kPortraitSpacing);
    layout->SetChildAlignment(ChildAlignment::MiddleCenter);
    auto cards = AddCards(column, 1);
    Step();
    EXPECT_NEAR(TopLeftInParent(cards[0]).y, 0.0f, 1e-3f) << "one card fits exactly: no surplus to centre in";
    AddCards(column, 4);
    Step();
    EXPECT_NEAR(TopLeftInParent(cards[0]).y, 0.0f, 1e-3f) << "an overflowing column hangs from its top";
}

// The child is 20 high but its minimum is 60, so the next child starts at 60 + 5 = 65 rather than
// 20 + 5 = 25.
TEST_F(LayoutTest, LayoutElementMinimumsWidenTheSlot) {
    Node* column = AddContainer({100, 400});
    column->AddComponent<VerticalLayoutGroup>()->SetSpacing(5);
    Node* small = column->CreateChild("Small");
    small->SetSizeDelta({20, 20});
    small->AddComponent<LayoutElement>()->SetMinHeight(60);
    Node* next = column->CreateChild("Next");
    next->SetSizeDelta({20, 20});
    Step();
    EXPECT_NEAR(TopLeftInParent(next).y, 60 + 5, 1e-3f);
    EXPECT_EQ(small->size(), glm::vec2(20, 20)) << "the minimum sizes the slot, not the child";

    // Only the child's element is touched, not the layout group, so the new offset of 105 shows
    // that the change reaches the parent's layout.
    small->GetComponent<LayoutElement>()->SetMinHeight(100);
    Step();
    EXPECT_NEAR(TopLeftInParent(next).y, 100 + 5, 1e-3f) << "changing a minimum re-lays the parent";
}

// ---------------------------------------------------------------- what takes part, and when

TEST_F(LayoutTest, InactiveAndIgnoringChildrenAreSkipped) {
    Node* column = AddContainer({kCardWidth, 1000});
    column->AddComponent<VerticalLayoutGroup>()->SetSpacing(kPortraitSpacing);
    auto cards = AddCards(column, 4);
    // With card 1 inactive and card 2 ignoring layout, cards 0 and 3 are the ones left to lay, in
    // slots 0 and 1.
    cards[1]->SetActive(false);
    cards[2]->GetComponent<LayoutElement>()->SetIgnoreLayout(true);
    cards[2]->SetAnchoredPosition({300, 300});
    // Read after the card has been placed by hand and before the frame runs, so that the exact
    // comparison below catches a layout that moves it.
    glm::vec3 ignoredAt = cards[2]->position();
    Step();
    EXPECT_NEAR(TopLeftInParent(cards[3]).y, 52.2222f, 1e-3f) << "the fourth card takes the second slot";
    EXPECT_EQ(cards[2]->position(), ignoredAt) << "a child that ignores layout is not moved";

    // Card 1 returns to its place in sibling order, between cards 0 and 3, and card 3 drops to the
    // third slot; card 2 still takes none.
    cards[1]->SetActive(true);
    Step();
    EXPECT_NEAR(TopLeftInParent(cards[1]).y, 52.2222f, 1e-3f);
    EXPECT_NEAR(TopLeftInParent(cards[3]).y, 2 * 52.2222f, 1e-3f) << "activating a child re-lays the stack";
}

TEST_F(LayoutTest, SwitchedOffAndOnReLaysInTheCurrentOrderAtTheEndOfThatFrame) {
    Node* column = AddContainer({kCardWidth, kCardHeight});
    auto* layout = column->AddComponent<VerticalLayoutGroup>();
    layout->SetSpacing(kPortraitSpacing);
    auto cards = AddCards(column, 3);
    Step();

    // While the layout is off, the last card moves to the front and is
    // dragged away; nothing puts it back.
    layout->SetEnabled(false);
    cards[2]->SetAsFirstSibling();
    cards[2]->SetAnchoredPosition({400, -400});
    Step();
    EXPECT_NEAR(TopLeftInParent(cards[0]).y, 0.0f, 1e-3f);
    // The anchored position is that of the card's centre, measured from the column's upper-left
    // corner where laying has put the anchors. The left edge is therefore half a card less: 400 -
    // 63.8889 = 336.1111.
    EXPECT_NEAR(TopLeftInParent(cards[2]).x, 400 - kCardWidth / 2, 1e-3f);
    layout->SetEnabled(true);
    Step();
    // The order is now cards 2, 0, 1, as the sibling change made while the layout was off left it.
    EXPECT_NEAR(TopLeftInParent(cards[2]).y, 0.0f, 1e-3f);
    EXPECT_NEAR(TopLeftInParent(cards[0]).y, 52.2222f, 1e-3f);
    EXPECT_NEAR(TopLeftInParent(cards[1]).y, 2 * 52.2222f, 1e-3f);

    // Moving a laid card marks nothing; switching the layout off and on
    // within one frame puts it back when that frame ends, not at once.
    cards[1]->SetAnchoredPosition({400, -400});
    Step();
    ASSERT_NEAR(TopLeftInParent(cards[1]).x, 400 - kCardWidth / 2, 1e-3f);
    layout->SetEnabled(false);
    layout->SetEnabled(true);
    EXPECT_NEAR(TopLeftInParent(cards[1]).x, 400 - kCardWidth / 2, 1e-3f) << "not at once";
    Step();
    EXPECT_NEAR(TopLeftInParent(cards[1]).x, 0.0f, 1e-3f);
    EXPECT_NEAR(TopLeftInParent(cards[1]).y, 2 * 52.2222f, 1e-3f);
}

TEST_F(LayoutTest, LaidChildrenStayWhereGameCodePutsThemUntilTheNextLayout) {
    Node* column = AddContainer({kCardWidth, kCardHeight});
    column->AddComponent<VerticalLayoutGroup>()->SetSpacing(kPortraitSpacing);
    auto cards = AddCards(column, 2);
    Step();
    // A new layout would pull this card back to 52.2222 below the column's top, so exact equality
    // after the quiet frames proves that none ran.
    cards[1]->SetPosition({10, 20, 0});
    Step(3);
    EXPECT_EQ(cards[1]->position(), glm::vec3(10, 20, 0)) << "a quiet frame does not re-lay";
}

TEST_F(LayoutTest, DestroyedChildKeepsItsSlotUntilTheFrameEnds) {
    Node* column = AddContainer({kCardWidth, kCardHeight});
    auto* layout = column->AddComponent<VerticalLayoutGroup>();
    layout->SetSpacing(kPortraitSpacing);
    auto cards = AddCards(column, 3);
    Step();

    // Destroy leaves the node among its parent's children until the frame ends. LayoutNow lays at
    // once, before that, and so still counts three. After the Step() below cards[0] must not be
    // used, since its node is gone.
    scene.Destroy(cards[0]);
    layout->LayoutNow();
    EXPECT_EQ(column->childCount(), 3u);
    EXPECT_NEAR(TopLeftInParent(cards[1]).y, 52.2222f, 1e-3f) << "the doomed card still holds the first slot";
    EXPECT_NEAR(TopLeftInParent(cards[2]).y, 2 * 52.2222f, 1e-3f);

    Step();
    EXPECT_EQ(column->childCount(), 2u);
    EXPECT_NEAR(TopLeftInParent(cards[1]).y, 0.0f, 1e-3f) << "the frame's end removes it and closes the gap";
    EXPECT_NEAR(TopLeftInParent(cards[2]).y, 52.2222f, 1e-3f);
}

TEST_F(LayoutTest, OwnRectangleChangeReLays) {
    Node* row = AddContainer({400, 100});
    auto* layout = row->AddComponent<HorizontalLayoutGroup>();
    layout->SetChildAlignment(ChildAlignment::UpperCenter);
    Node* child = row->CreateChild("C");
    child->SetSizeDelta({100, 100});
    Step();
    // The surplus is halved: (400 - 100) / 2 = 150 at first, then (600 - 100) / 2 = 250 once the
    // row is wider.
    ASSERT_NEAR(TopLeftInParent(child).x, 150, 1e-3f);
    row->SetSizeDelta({600, 100});
    Step();
    EXPECT_NEAR(TopLeftInParent(child).x, 250, 1e-3f);
}

TEST_F(LayoutTest, StretchedChildKeepsItsSizeWhenLaid) {
    Node* column = AddContainer({300, 600});
    column->AddComponent<VerticalLayoutGroup>();
    Node* child = column->CreateChild("Stretched");
    // Between these anchors the size is the parent's share plus the size delta: 300 * 1 - 100 =
    // 200 wide and 600 * 0.5 + 0 = 300 high. Laying moves both anchors to the upper-left point (0,
    // 1), where the old delta of (-100, 0) would no longer give that size, so the delta has to be
    // rewritten too.
    child->SetAnchors({0, 0}, {1, 0.5f});
    child->SetSizeDelta({-100, 0});
    ASSERT_EQ(child->size(), glm::vec2(200, 300));
    Step();
    EXPECT_EQ(child->size(), glm::vec2(200, 300));
    EXPECT_EQ(child->anchorMin(), glm::vec2(0, 1));
    EXPECT_EQ(child->anchorMax(), glm::vec2(0, 1));
    EXPECT_NEAR(TopLeftInParent(child).y, 0.0f, 1e-3f);
}

// ---------------------------------------------------------------- grids

class GridTest : public LayoutTest {
protected:
    // A grid of 100x100 cells in a rectangle of the given size, with count children.
    GridLayoutGroup* AddGrid(glm::vec2 size, int count) {
        // Replaces the fixture's grid but appends to cells. A test that calls this more than once
        // has to clear cells first, or Cell(i) would read children of an earlier grid.
        grid = AddContainer(size);
        auto* layout = grid->AddComponent<GridLayoutGroup>();
        layout->SetCellSize({100, 100});
        for (int i = 0; i < count; ++i) cells.push_back(grid->CreateChild("Cell" + std::to_string(i)));
        return layout;
    }
    glm::vec2 Cell(int i) const { return TopLeftInParent(cells[i]); }

    Node* grid = nullptr;
    std::vector<Node*> cells;
};

TEST_F(GridTest, SpacingSeparatesRowsAndColumns) {
    // The width is exactly what two columns need, 100 + 20 + 100 = 220, so this also covers a fit
    // with nothing to spare.
    auto* layout = AddGrid({220, 1000}, 3);
    layout->SetSpacing({20, 30});
    EXPECT_EQ(layout->spacing().y, 30.0f);
    Step();
    EXPECT_EQ(Cell(0), glm::vec2(0, 0));
    EXPECT_EQ(Cell(1), glm::vec2(120, 0));
    EXPECT_EQ(Cell(2), glm::vec2(0, 130)) << "two cells fit a row; the third starts the next, 30 below";
    for (Node* cell : cells) EXPECT_EQ(cell->size(), glm::vec2(100, 100)) << "a grid gives each child the cell size";
}

TEST_F(GridTest, VerticalStartAxisFillsAColumnFirst) {
    // A height of 250 holds two cells of 100, as a third would need 300, so the five cells fill
    // columns of 2, 2 and 1.
    auto* layout = AddGrid({1000, 250}, 5);
    layout->SetStartAxis(GridLayoutGroup::Axis::Vertical);
    Step();
    const glm::vec2 expected[] = {{0, 0}, {0, 100}, {100, 0}, {100, 100}, {200, 0}};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(Cell(i), expected[i]) << i;
}

TEST_F(GridTest, UpperCenterCentresAShortRow) {
    auto* layout = AddGrid({1000, 500}, 3);
    layout->SetSpacing({20, 0});
    layout->SetChildAlignment(ChildAlignment::UpperCenter);
    Step();
    // Three cells and two gaps take 340, so the row starts at (1000 - 340) / 2 = 330, and the
    // third cell is two steps of 120 further on.
    float left = (1000 - (3 * 100 + 2 * 20)) / 2.0f;
    EXPECT_NEAR(Cell(0).x, left, 1e-3f);
    EXPECT_NEAR(Cell(2).x, left + 240, 1e-3f);
    EXPECT_NEAR(Cell(0).y, 0.0f, 1e-3f);
}

TEST_F(GridTest, PaddingMovesTheFirstCell) {
    auto* layout = AddGrid({1000, 500}, 2);
    layout->SetPadding({30, 0, 15, 0});
    Step();
    EXPECT_EQ(Cell(0), glm::vec2(30, 15));
    EXPECT_EQ(Cell(1), glm::vec2(130, 15));
}

TEST_F(GridTest, FixedCountsOverrideTheRectangle) {
    struct Case {
        GridLayoutGroup::Constraint constraint;
        // Position of the fifth cell. The rectangle alone would let all five stand in one row, at
        // (400, 0), so either value shows that the constraint decided.
        glm::vec2 lastCell;
    };
    const Case cases[] = {
        {GridLayoutGroup::Constraint::FixedColumnCount, {0, 200}},  // 2 columns: 5 cells take 3 rows
        {GridLayoutGroup::Constraint::FixedRowCount, {100, 100}},   // 2 rows make 3 columns: 0 1 2 / 3 4
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.constraint));
        // The pointers from the previous case refer to destroyed nodes, and AddGrid appends.
        cells.clear();
        auto* layout = AddGrid({1000, 1000}, 5);
        layout->SetConstraint(c.constraint);
        layout->SetConstraintCount(2);
        Step();
        EXPECT_EQ(Cell(4), c.lastCell);
        scene.Destroy(grid);
        Step();
    }
}

TEST_F(GridTest, RefusesAConstraintCountBelowOne) {
    auto* layout = AddGrid({1000, 1000}, 1);
    // A valid 3 goes in first, so that keeping the old value on refusal can be told from clamping
    // the 0 to 1.
    layout->SetConstraintCount(3);
    layout->SetConstraintCount(0);
    EXPECT_EQ(layout->constraintCount(), 3);
    EXPECT_TRUE(Log::Contains("GridLayoutGroup: constraint count must be at least 1"));
}

// The top row turning between its portrait and landscape arrangements: all
// the settings change at run time and the next layout follows them.
TEST_F(GridTest, TopRowSwitchesBetweenRowAndColumns) {
    grid = AddContainer({1080, 180});
    auto* layout = grid->AddComponent<GridLayoutGroup>();
    layout->SetCellSize({kCardWidth, kCardHeight});
    for (int i = 0; i < 7; ++i) cells.push_back(grid->CreateChild("Pile" + std::to_string(i)));
    layout->SetSpacing({20, 0});
    layout->SetChildAlignment(ChildAlignment::UpperCenter);
    Step();
    // 7 * 127.7778 + 120 = 1014.4446 fits in 1080, so the piles form one row that starts about
    // 32.78 from the left.
    float rowWidth = 7 * kCardWidth + 6 * 20;
    for (int i = 0; i < 7; ++i) {
        EXPECT_NEAR(Cell(i).x, (1080 - rowWidth) / 2 + i * (kCardWidth + 20), 1e-2f) << i;
        EXPECT_NEAR(Cell(i).y, 0.0f, 1e-3f) << i;
    }

    // Works out at 1494.4444, which puts the second column at 30 + 127.7778 + 1494.4444 =
    // 1652.2222. That is beyond the grid's own width of 1080; with a vertical start axis it is the
    // height that decides where a column breaks.
    const float gap = 1920 - 170 - 2 * kCardWidth;
    // Four piles need 4 * 180 + 3 * 20 = 780 of the 900, and a fifth would need 980, hence the 4
    // in the expected positions.
    grid->SetSizeDelta({1080, 900});
    layout->SetPadding({30, 0, 0, 0});
    layout->SetSpacing({gap, 20});
    layout->SetStartAxis(GridLayoutGroup::Axis::Vertical);
    layout->SetChildAlignment(ChildAlignment::UpperLeft);
    Step();
    for (int i = 0; i < 7; ++i) {
        // Integer division gives the column and the remainder the row: pile 5 is in column 1, row
        // 1, at (1652.2222, 200).
        glm::vec2 expected(30 + (i / 4) * (kCardWidth + gap), (i % 4) * (kCardHeight + 20));
        EXPECT_NEAR(Cell(i).x, expected.x, 1e-2f) << i;
        EXPECT_NEAR(Cell(i).y, expected.y, 1e-2f) << i;
    }
}

TEST_F(GridTest, ParentsAreLaidBeforeTheirChildrenInOneFrame) {
    // The grid resizes a pile to its cell; the pile's own layout, aligned to
    // its bottom, must see the new size in the same layout phase.
    auto* layout = AddGrid({1000, 1000}, 1);
    layout->SetCellSize({100, 300});
    Node* pile = cells[0];
    pile->SetSizeDelta({50, 50});
    pile->AddComponent<VerticalLayoutGroup>()->SetChildAlignment(ChildAlignment::LowerLeft);
    Node* card = pile->CreateChild("Card");
    card->SetSizeDelta({40, 60});
    Step();
    EXPECT_EQ(pile->size(), glm::vec2(100, 300));
    // The card's top lies at 240 only if the pile was already 300 high when it was laid. At its
    // former height of 50 the card of 60 would not even have fitted.
    EXPECT_NEAR(TopLeftInParent(card).y, 300 - 60, 1e-3f);
}
