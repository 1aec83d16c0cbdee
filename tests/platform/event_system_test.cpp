/*
 * Checks how pointer input turns into events on nodes: which node lies under a point, and which
 * handler then gets the press, click, drag or drop. Hit tests query the event system directly,
 * with no input queued. Gesture tests queue presses, moves and releases, run frames with Step()
 * and compare the journal, one list shared by the recording components, so that the order of
 * events across nodes can be checked. The remaining tests cover frame timing, a mouse at rest,
 * several touches, and nodes or event systems destroyed while still in use.
 */
#include <gtest/gtest.h>

#include "platform/Canvas.h"
#include "platform/EventHandlers.h"
#include "platform/GroupFader.h"
#include "support/UiSceneFixture.h"

using namespace engine;

namespace {
// Answers every pointer event and writes "<node>.<event>" to a journal.
struct Recorder : Component, IPointerClickHandler, IPointerDownHandler, IBeginDragHandler, IDragHandler,
                  IEndDragHandler, IDropHandler {
    // Borrowed from the test and written to on every event, so it has to be set before the first
    // frame that delivers one.
    std::vector<std::string>* journal = nullptr;
    // Copies, kept so that a test can look at each event after the gesture is over. Indexes follow
    // this recorder's events only; the journal also holds entries of other nodes.
    std::vector<PointerEventData> seen;
    void Note(const char* what, const PointerEventData& data) {
        journal->push_back(node()->name() + "." + what);
        seen.push_back(data);
    }
    void OnPointerClick(const PointerEventData& d) override { Note("Click", d); }
    void OnPointerDown(const PointerEventData& d) override { Note("Down", d); }
    void OnBeginDrag(const PointerEventData& d) override { Note("BeginDrag", d); }
    void OnDrag(const PointerEventData& d) override { Note("Drag", d); }
    void OnEndDrag(const PointerEventData& d) override { Note("EndDrag", d); }
    void OnDrop(const PointerEventData& d) override { Note("Drop", d); }
};

// Only takes drops.
struct DropTarget : Component, IDropHandler {
    std::vector<std::string>* journal = nullptr;
    // Kept for comparing with the node that was dragged.
    Node* droppedDrag = nullptr;
    void OnDrop(const PointerEventData& d) override {
        journal->push_back(node()->name() + ".Drop");
        droppedDrag = d.pointerDrag;
    }
};

using Journal = std::vector<std::string>;
}  // namespace

class EventSystemTest : public UiSceneFixture {
protected:
    Recorder* AddRecorder(Node* n) {
        auto* r = n->AddComponent<Recorder>();
        r->journal = &journal;
        return r;
    }
    Journal journal;
};

// ---------------------------------------------------------------- hit testing

TEST_F(EventSystemTest, LaterDrawnImageWinsWhereTwoOverlap) {
    // The boxes span x 50 to 150 and 100 to 200, so x = 125 lies in both and x = 75 only in the
    // lower one. RaycastAll lists the frontmost first.
    Node* under = AddBox(root, "Under", {100, 100}, {100, 100});
    Node* over = AddBox(root, "Over", {100, 100}, {150, 100});
    EXPECT_EQ(events.RaycastAll({125, 100}), (std::vector<Node*>{over, under}));
    EXPECT_EQ(events.Raycast({75, 100}), under);
    // No frame runs before the next query, so hit testing has to use the new order at once.
    over->SetAsFirstSibling();
    EXPECT_EQ(events.Raycast({125, 100}), under) << "sibling order is drawing order";

    // A canvas with a higher sort order draws over one earlier in the tree.
    Node* front = root->CreateChild("Front");
    front->AddComponent<Canvas>()->sortOrder = 1;
    Node* back = root->CreateChild("Back");
    back->AddComponent<Canvas>();
    back->SetAsFirstSibling();
    Node* inFront = AddBox(front, "InFront", {50, 50}, {500, 500});
    Node* inBack = AddBox(back, "InBack", {50, 50}, {500, 500});
    EXPECT_EQ(events.RaycastAll({500, 500}), (std::vector<Node*>{inFront, inBack}));
}

TEST_F(EventSystemTest, OnlyLiveRaycastTargetsThatBlockInputAreHit) {
    // Spans 0 to 400 both ways and is created first, so it lies beneath the box of every case.
    Node* floor = AddBox(root, "Floor", {400, 400}, {200, 200});
    struct Case {
        const char* name;
        std::function<void(Node* box, Node* holder)> spoil;
    };
    const Case cases[] = {
        {"raycast target off", [](Node* box, Node*) { box->GetComponent<Image>()->raycastTarget = false; }},
        {"graphic disabled", [](Node* box, Node*) { box->GetComponent<Image>()->SetEnabled(false); }},
        {"node inactive", [](Node* box, Node*) { box->SetActive(false); }},
        {"own fader blocks nothing", [](Node* box, Node*) { box->AddComponent<GroupFader>()->blocksRaycasts = false; }},
        {"an ancestor's fader blocks nothing",
         [](Node*, Node* holder) { holder->AddComponent<GroupFader>()->blocksRaycasts = false; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Node* holder = root->CreateChild("Holder");
        Node* box = AddBox(holder, "Box", {100, 100}, {200, 200});
        // Shows that the box was hit before the change; without this, falling through to the floor
        // would prove nothing.
        ASSERT_EQ(events.Raycast({200, 200}), box);
        c.spoil(box, holder);
        // Expecting the floor, not just a miss, shows that only the box dropped out. The query
        // follows the change with no frame between.
        EXPECT_EQ(events.Raycast({200, 200}), floor) << "the point falls through to what is beneath";
        scene.Destroy(holder);
        Step();
    }
}

TEST_F(EventSystemTest, FaderThatBlocksInputDoesNotOverrideACarrierThatDoesNot) {
    Node* carrier = AddBox(root, "Carrier", {100, 100}, {100, 100});
    carrier->AddComponent<GroupFader>()->blocksRaycasts = false;
    // Spans y 10 to 110 while the carrier spans 50 to 150, so the tested point (100, 60) lies in
    // both. An empty result means the carrier's setting holds for the child as well.
    Node* carried = AddBox(carrier, "Carried", {100, 100}, {100, 60});
    carried->AddComponent<GroupFader>()->blocksRaycasts = true;
    EXPECT_TRUE(events.RaycastAll({100, 60}).empty());
}

TEST_F(EventSystemTest, CarriedNodeMovesAndIsHitWithItsCarrier) {
    Node* carrier = AddBox(root, "Carrier", {100, 140}, {100, 100});
    Node* carried = AddBox(carrier, "Carried", {100, 140}, {100, 50});
    // Moves both by (500, 700). The carrier then spans y 730 to 870 and the carried node 680 to
    // 820, so 750 is covered by both and 860 by the carrier alone.
    carrier->SetPosition({600, 800, 0});
    EXPECT_EQ(events.Raycast({600, 750}), carried);
    EXPECT_EQ(events.Raycast({600, 860}), carrier) << "the carrier's uncovered strip";
    EXPECT_TRUE(events.RaycastAll({100, 50}).empty()) << "nothing is left at the old place";
}

TEST_F(EventSystemTest, QuadFollowsRotationAndScale) {
    Node* box = AddBox(root, "Box", {100, 100}, {500, 500});
    box->SetEulerAngles({0, 0, 45});
    // Half the diagonal of a 100 unit square is 70.7, so a point 69 above the centre is just
    // inside.
    EXPECT_EQ(events.Raycast({500, 569}), box) << "the turned square's top corner reaches 70.7 up";
    // The offsets 45 and 45 add up to 90, beyond the 70.7 at which the turned square's edge runs,
    // though the unturned square would hold the point.
    EXPECT_EQ(events.Raycast({545, 545}), nullptr) << "where the unturned corner was";

    box->SetEulerAngles({0, 0, 0});
    // Scaling doubles the width to span x 400 to 600, and the minus sign reverses the order of the
    // corners. The height still ends at y = 550, so y = 560 misses.
    box->SetLocalScale({-2, 1, 1});
    EXPECT_EQ(events.Raycast({590, 500}), box) << "a mirrored, widened quad is still hit";
    EXPECT_EQ(events.Raycast({500, 560}), nullptr);
}

TEST_F(EventSystemTest, NodeTurnedEdgeOnIsHitNowhere) {
    Node* card = AddBox(root, "Card", {128, 180}, {300, 300});
    card->SetEulerAngles({0, 90, 0});
    // Sweeps more than the card's unturned area, with x in steps of 1 so that a thin sliver left
    // near the middle would be found. ASSERT stops at the first hit.
    for (float x = 230; x <= 370; x += 1.0f)
        for (float y = 200; y <= 400; y += 10) ASSERT_EQ(events.Raycast({x, y}), nullptr) << x << "," << y;

    // The cosine of 60 degrees is 0.5, so the 128 units of width shrink to 64 and span x 268 to
    // 332. At x = 350 only the unturned card would be hit.
    card->SetEulerAngles({0, 60, 0});
    EXPECT_EQ(events.Raycast({300, 300}), card) << "part way round it narrows but still counts";
    EXPECT_EQ(events.Raycast({350, 300}), nullptr);
}

// ---------------------------------------------------------------- gestures

TEST_F(EventSystemTest, SmallMoveBetweenPressAndReleaseIsATap) {
    Node* card = AddBox(root, "Card", {100, 100}, {200, 200});
    Recorder* r = AddRecorder(card);
    pointer.Press({200, 200});
    Step();
    pointer.MoveTo({205, 200});
    Step();
    pointer.Release({205, 200});
    Step();
    EXPECT_EQ(journal, (Journal{"Card.Down", "Card.Click"}));
    // The press position stays where the gesture began, while the position follows the pointer to
    // its release.
    EXPECT_EQ(r->seen.back().pressPosition, glm::vec2(200, 200));
    EXPECT_EQ(r->seen.back().position, glm::vec2(205, 200));
    EXPECT_EQ(r->seen.back().pointerPress, card);
}

TEST_F(EventSystemTest, DragEndsWithTheDropBeforeTheEndOfDrag) {
    Node* card = AddBox(root, "Card", {100, 100}, {200, 200});
    Recorder* r = AddRecorder(card);
    // The pile has no image, so it cannot be hit itself. The release hits the card inside it, and
    // the drop goes up to the nearest ancestor that takes drops.
    Node* pile = root->CreateChild("Pile");
    auto* target = pile->AddComponent<DropTarget>();
    target->journal = &journal;
    Node* pileCard = AddBox(pile, "PileCard", {100, 100}, {600, 200});

    pointer.Press({200, 200});
    Step();
    pointer.MoveTo({205, 200});
    Step();
    EXPECT_EQ(journal, (Journal{"Card.Down"})) << "5 px is not yet a drag";
    // Now 30 px from the press, which starts the drag. This one move yields two events: BeginDrag
    // at (200, 200), then Drag at (230, 200).
    pointer.MoveTo({230, 200});
    pointer.MoveTo({400, 220});
    Step();
    // Released at a new place without a move before it, and no further Drag is reported.
    pointer.Release({600, 200});
    Step();
    EXPECT_EQ(journal, (Journal{"Card.Down", "Card.BeginDrag", "Card.Drag", "Card.Drag", "Pile.Drop", "Card.EndDrag"}));
    EXPECT_EQ(r->seen[1].position, glm::vec2(200, 200)) << "the drag begins at the press position";
    EXPECT_EQ(r->seen[2].position, glm::vec2(230, 200)) << "the move that began it is also a drag";
    // Measured from the previous move, not from the press: (400, 220) minus (230, 200).
    EXPECT_EQ(r->seen[3].delta, glm::vec2(170, 20));
    EXPECT_TRUE(r->seen[3].dragging);
    EXPECT_EQ(target->droppedDrag, card);
    // The end of the drag names the node that was hit, not its ancestor that took the drop.
    EXPECT_EQ(r->seen.back().pointerCurrentRaycast, pileCard);
}

TEST_F(EventSystemTest, DragReleasedOverNothingOnlyEnds) {
    Node* card = AddBox(root, "Card", {100, 100}, {200, 200});
    AddRecorder(card);
    pointer.Press({200, 200});
    pointer.MoveTo({260, 200});
    // Nothing lies here, so no drop is reported, and the drag still ends without a click.
    pointer.Release({900, 900});
    Step();
    EXPECT_EQ(journal, (Journal{"Card.Down", "Card.BeginDrag", "Card.Drag", "Card.EndDrag"}));
}

TEST_F(EventSystemTest, DragReleasedBackOverItsStartIsNoTap) {
    Node* card = AddBox(root, "Card", {100, 100}, {200, 200});
    AddRecorder(card);
    pointer.Press({200, 200});
    pointer.MoveTo({240, 200});
    // Back at the press position, yet a drag once begun does not turn into a tap again. The card
    // takes drops itself, so it receives its own.
    pointer.MoveTo({200, 200});
    pointer.Release({200, 200});
    Step();
    EXPECT_EQ(journal, (Journal{"Card.Down", "Card.BeginDrag", "Card.Drag", "Card.Drag", "Card.Drop", "Card.EndDrag"}));
}

TEST_F(EventSystemTest, ReleaseOverAnotherClickHandlerIsNoTap) {
    AddRecorder(AddBox(root, "A", {100, 100}, {200, 200}));
    Node* b = AddBox(root, "B", {100, 100}, {400, 200});
    // B takes clicks only, so the press on A cannot turn into a drag.
    struct ClickOnly : Component, IPointerClickHandler {
        int clicks = 0;
        void OnPointerClick(const PointerEventData&) override { ++clicks; }
    };
    auto* click = b->AddComponent<ClickOnly>();
    pointer.Press({200, 200});
    pointer.Release({204, 200});
    // The pointer goes from A to B by the release alone. With no move there is no drag, and since
    // press and release hit different click handlers, neither is clicked.
    pointer.Press({200, 200});
    pointer.Release({400, 200});
    Step();
    EXPECT_EQ(journal, (Journal{"A.Down", "A.Click", "A.Down"}));
    EXPECT_EQ(click->clicks, 0);
}

TEST_F(EventSystemTest, WithoutADragHandlerAFarMoveStillTaps) {
    struct ClickOnly : Component, IPointerClickHandler {
        int clicks = 0;
        void OnPointerClick(const PointerEventData&) override { ++clicks; }
    };
    auto* button = AddBox(root, "Button", {300, 100}, {200, 200})->AddComponent<ClickOnly>();
    pointer.Press({100, 200});
    // The button spans x 50 to 350, so both ends of this 200 px move lie on it. Nothing here could
    // be dragged, so distance alone does not spoil the click.
    pointer.MoveTo({300, 200});
    pointer.Release({300, 200});
    Step();
    EXPECT_EQ(button->clicks, 1);
}

TEST_F(EventSystemTest, HandlerIsTheNearestLiveOneAboveTheHit) {
    Node* pile = root->CreateChild("Pile");
    // The pile has no image and gets its events only through the card, which is hit in both halves
    // of the test.
    AddRecorder(pile);
    Node* card = AddBox(pile, "Card", {100, 100}, {200, 200});
    Recorder* own = AddRecorder(card);
    own->SetEnabled(false);
    pointer.Tap({200, 200});
    Step();
    EXPECT_EQ(journal, (Journal{"Pile.Down", "Pile.Click"})) << "a disabled handler is passed over";

    journal.clear();
    own->SetEnabled(true);
    pointer.Tap({200, 200});
    Step();
    // The nearest handler takes the event alone; the pile above it hears nothing.
    EXPECT_EQ(journal, (Journal{"Card.Down", "Card.Click"}));
}

TEST_F(EventSystemTest, EventsWaitForTheNextFrameAndATapFitsInOne) {
    AddRecorder(AddBox(root, "Card", {100, 100}, {200, 200}));
    pointer.Tap({200, 200});
    EXPECT_TRUE(journal.empty()) << "pushing delivers nothing by itself";
    // A tap is two events, the press and the release.
    EXPECT_EQ(Input::PendingCount(), 2u);

    bool downSeenInUpdate = false;
    struct Probe : Component {
        bool* seen = nullptr;
        // Once true it stays true, so a later frame cannot wipe out what an earlier one saw.
        void Update() override { *seen = *seen || Input::PrimaryPointerDownThisFrame(); }
    };
    root->AddComponent<Probe>()->seen = &downSeenInUpdate;
    // Press and release are both handled in this frame. The flag for going down still stands in
    // Update, although the pointer is no longer held.
    Step();
    EXPECT_EQ(journal, (Journal{"Card.Down", "Card.Click"}));
    EXPECT_TRUE(downSeenInUpdate) << "Update runs after the input phase of the same frame";
    EXPECT_FALSE(Input::PointerHeld());

    // Misses the card, so this part shows that the input state is kept even when no node is hit.
    pointer.Press({10, 10});
    Step();
    EXPECT_TRUE(Input::PrimaryPointerDownThisFrame());
    EXPECT_TRUE(Input::PointerHeld());
    Step();
    EXPECT_FALSE(Input::PrimaryPointerDownThisFrame()) << "only in the frame it went down";
    EXPECT_TRUE(Input::PointerHeld());
    EXPECT_EQ(Input::PointerPosition(), glm::vec2(10, 10));
}

TEST_F(EventSystemTest, ARestingMouseIsOverWhatOpensOrClosesUnderItFromTheNextFrameThatShows) {
    Node* table = AddBox(root, "Table", {400, 400}, {200, 200});
    // Created after the table at the same centre, so it covers the mouse as soon as it is active.
    Node* panel = AddBox(root, "Panel", {100, 100}, {200, 200});
    panel->SetActive(false);
    Input::Push({PointerEvent::Kind::Move, {200, 200}, 0, true});
    Step();
    EXPECT_TRUE(events.IsPointerOver(table));

    panel->SetActive(true);
    {
        // A frame replaying slept time, before the input that woke the loop:
        // no pointer moved then, and it is not drawn.
        Input::SetHeldBack(true);
        Step();
        Input::SetHeldBack(false);
    }
    // The held back frame left the hover as it was. The next ordinary one finds the panel without
    // any new mouse event.
    EXPECT_FALSE(events.IsPointerOver(panel));
    Step();
    EXPECT_TRUE(events.IsPointerOver(panel));
    EXPECT_FALSE(events.IsPointerOver(table)) << "the panel covers it";

    panel->SetActive(false);
    Step();
    EXPECT_FALSE(events.IsPointerOver(panel));
    EXPECT_TRUE(events.IsPointerOver(table));
}

// The resting mouse's hit is worked out again only when something it depends
// on changed; every kind of such change must still reach it.
TEST_F(EventSystemTest, WhatARestingMouseIsOverFollowsEveryChangeUnderIt) {
    struct Change {
        const char* what;
        std::function<void(Node* panel)> apply;
    };
    const Change changes[] = {
        {"raycast target off", [](Node* p) { p->GetComponent<Image>()->raycastTarget = false; }},
        {"graphic disabled", [](Node* p) { p->GetComponent<Image>()->SetEnabled(false); }},
        {"node switched off", [](Node* p) { p->SetActive(false); }},
        {"its fader stops blocking", [](Node* p) { p->GetComponent<GroupFader>()->blocksRaycasts = false; }},
        {"moved away", [](Node* p) { p->SetAnchoredPosition({900, 900}); }},
        {"narrowed", [](Node* p) { p->SetSizeDelta({60, 100}); }},
        {"put below the table", [](Node* p) { p->SetSiblingIndex(0); }},
    };
    Node* table = AddBox(root, "Table", {400, 400}, {200, 200});
    // The only mouse event in this test. Every later change of hover has to come from the nodes,
    // not from the pointer.
    Input::Push({PointerEvent::Kind::Move, {200, 200}, 0, true});
    Step();
    for (const Change& change : changes) {
        SCOPED_TRACE(change.what);
        // Its left edge lies 10 units left of the mouse.
        Node* panel = AddBox(root, "Panel", {100, 100}, {240, 200});
        // Every panel gets a fader, so the case that changes it finds one. With its default
        // settings the panel can still be hit.
        panel->AddComponent<GroupFader>();
        // Lets the hover settle on the panel, so the change meets a mouse already at rest.
        Step(2);
        ASSERT_TRUE(events.IsPointerOver(panel));
        // The panel spans x 190 to 290 with the mouse at 200. Narrowed to 60 it spans 210 to 270
        // and slips off the mouse, which a centred panel would not do.
        change.apply(panel);
        Step();
        EXPECT_TRUE(events.IsPointerOver(table)) << "still over what changed";
        scene.Destroy(panel);
        Step();
    }
}

TEST_F(EventSystemTest, OnlyTheFirstTouchCountsWithoutMultiTouch) {
    AddRecorder(AddBox(root, "Card", {100, 100}, {200, 200}));
    SimulatedPointer second(1);
    second.Tap({200, 200});
    Step();
    EXPECT_TRUE(journal.empty()) << "touch 1 is ignored while multi-touch is off";
    EXPECT_FALSE(Input::PrimaryPointerDownThisFrame());

    Input::multiTouchEnabled = true;
    // The second touch goes down first and so becomes the pointer. The other one comes and goes
    // before it is released without ending its gesture.
    second.Press({200, 200});
    pointer.Press({900, 900});
    pointer.Release({900, 900});
    second.Release({200, 200});
    Step();
    EXPECT_EQ(journal, (Journal{"Card.Down", "Card.Click"})) << "the touch that went down first is the pointer";
}

TEST_F(EventSystemTest, PressWithoutAReleaseFinishesTheEarlierGesture) {
    AddRecorder(AddBox(root, "A", {100, 100}, {200, 200}));
    AddRecorder(AddBox(root, "B", {100, 100}, {400, 200}));
    pointer.Press({200, 200});
    // The press on A was never released. It is completed at its last position, still on A, so A
    // gets its click before B is pressed.
    pointer.Press({400, 200});
    pointer.Release({400, 200});
    pointer.Release({400, 200});  // a stray release is ignored
    Step();
    EXPECT_EQ(journal, (Journal{"A.Down", "A.Click", "B.Down", "B.Click"}));
}

TEST_F(EventSystemTest, DraggedNodeDestroyedMidDragEndsQuietly) {
    Node* card = AddBox(root, "Card", {100, 100}, {200, 200});
    AddRecorder(card);
    Node* pile = root->CreateChild("Pile");
    // The target sits on the pile, while the slot inside it provides the area to hit.
    pile->AddComponent<DropTarget>()->journal = &journal;
    AddBox(pile, "Slot", {100, 100}, {600, 200});
    pointer.Press({200, 200});
    pointer.MoveTo({260, 200});
    Step();
    // The drag has already begun. From here on the card can get neither Drag nor EndDrag, but the
    // release over the slot still gives the pile its drop.
    scene.Destroy(card);
    Step();
    pointer.MoveTo({400, 200});
    pointer.Release({600, 200});
    Step();
    EXPECT_EQ(journal, (Journal{"Card.Down", "Card.BeginDrag", "Card.Drag", "Pile.Drop"}));
    // The gesture is closed even though the node it began on is gone.
    EXPECT_FALSE(events.pressed());
}

TEST_F(EventSystemTest, InstalledHookOutlivedByTheLoopDoesNothing) {
    AddRecorder(AddBox(root, "Card", {100, 100}, {200, 200}));
    {
        EventSystem extra(scene);
        // The loop outlives this event system, so the hook installed here is still in the loop
        // when frames run after the block ends.
        extra.Install(loop);
        // Made current so that its destruction has something to clear; nothing puts another one in
        // its place.
        EventSystem::SetCurrent(&extra);
    }
    EXPECT_EQ(EventSystem::current(), nullptr) << "a destroyed event system is no longer current";
    pointer.Tap({200, 200});
    Step();
    // One press and one click: the fixture's own event system still works without being current,
    // and the leftover hook adds nothing.
    EXPECT_EQ(journal, (Journal{"Card.Down", "Card.Click"}));
}
