/*
 * Drives buttons, toggles and toggle groups and checks what they report and how they look. Calls
 * on the pointer only queue input, which a following Step() delivers, so a test acts, steps and
 * then asserts; direct calls such as Press or SetIsOn are checked with no frame between. Listeners
 * attached by the fixture's helpers write to a click counter and a list of toggle changes, which a
 * test resets when it wants to see one action alone. The last two tests compare a control's shown
 * state, and the tint of its graphics, with the state expected.
 */
#include <gtest/gtest.h>

#include "platform/Button.h"
#include "platform/GroupFader.h"
#include "platform/Toggle.h"
#include "platform/ToggleGroup.h"
#include "support/UiSceneFixture.h"

using namespace engine;

// GoogleTest builds a new fixture for each test, so the two records start empty every time. Loops
// over cases inside one test get no such reset.
class ControlsTest : public UiSceneFixture {
protected:
    // The counting listener goes in first, so it has run by the time a listener added by the test
    // does something drastic, such as destroying the button.
    Button* AddButton(Node* parent, glm::vec2 at) {
        auto* button = AddBox(parent, "Button", {200, 80}, at)->AddComponent<Button>();
        button->AddListener([this] { ++clicks; });
        return button;
    }
    // Toggles side by side at y = 500, every change written as "<index>:<0|1>".
    std::vector<Toggle*> AddToggles(int count, ToggleGroup* group) {
        std::vector<Toggle*> toggles;
        for (int i = 0; i < count; ++i) {
            // Centres lie 100 apart and boxes are 80 wide, so neighbours leave a gap of 20 and a
            // tap hits one toggle: index 2 sits at x = 300.
            auto* t = AddBox(root, "Toggle" + std::to_string(i), {80, 80}, {100.0f + 100 * i, 500})->AddComponent<Toggle>();
            // The index is captured by value because the loop variable is gone when the listener
            // runs. Listening starts before the toggle joins its group, so changes caused by
            // joining would be recorded too.
            t->onValueChanged.AddListener([this, i](bool on) { changes.push_back(std::to_string(i) + ":" + (on ? "1" : "0")); });
            t->SetGroup(group);
            toggles.push_back(t);
        }
        return toggles;
    }
    glm::vec2 At(const Toggle* t) const { return glm::vec2(t->node()->position()); }

    int clicks = 0;
    std::vector<std::string> changes;
};

// ---------------------------------------------------------------- buttons

TEST_F(ControlsTest, TappedButtonClicksOnlyWhenInteractable) {
    struct Case {
        const char* name;
        std::function<void(Button*, Node* holder)> setup;
        // Clicks expected from one tap, 0 or 1. The checks derive the rest from it: Press must
        // return true only for 1, and the total after tap and Press is twice this number.
        int clicks;
    };
    const Case cases[] = {
        {"plain", [](Button*, Node*) {}, 1},
        {"button not interactable", [](Button* b, Node*) { b->SetInteractable(false); }, 0},
        {"ancestor fader not interactable", [](Button*, Node* h) { h->AddComponent<GroupFader>()->interactable = false; }, 0},
        {"button component disabled", [](Button* b, Node*) { b->SetEnabled(false); }, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clicks = 0;
        // The holder gives the fader case an ancestor to sit on, and destroying it takes the
        // button along.
        Node* holder = root->CreateChild("Holder");
        Button* button = AddButton(holder, {300, 300});
        c.setup(button, holder);
        pointer.Tap({300, 300});
        Step();
        EXPECT_EQ(clicks, c.clicks) << "by tap";
        // This check also performs the second click, so the count below depends on it having run.
        EXPECT_EQ(button->Press(), c.clicks == 1) << "Press answers as a tap would";
        EXPECT_EQ(clicks, 2 * c.clicks) << "by Press";
        scene.Destroy(holder);
        Step();
    }
}

TEST_F(ControlsTest, ListenersRunInOrderAndOnlyThoseThereWhenTheClickBegan) {
    Button* button = AddButton(root, {300, 300});
    std::vector<int> order;
    button->AddListener([&] {
        // The listener list grows while the button is walking it. The call has to survive that and
        // still leave the newcomer out of the click in progress.
        order.push_back(1);
        button->AddListener([&] { order.push_back(3); });
    });
    button->AddListener([&] { order.push_back(2); });
    button->Press();
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
    EXPECT_EQ(clicks, 1);
}

TEST_F(ControlsTest, ButtonThatDestroysItselfOnClickIsSafe) {
    Button* button = AddButton(root, {300, 300});
    // Destroys the button's node from inside its own click, while the button is still calling
    // listeners.
    button->AddListener([&] { scene.Destroy(button->node()); });
    pointer.Tap({300, 300});
    Step();
    // Aims at the place where the button was. A total of 1 shows both that the first click counted
    // and that nothing answers there any more.
    pointer.Tap({300, 300});
    Step();
    EXPECT_EQ(clicks, 1);
}

// ---------------------------------------------------------------- toggles

TEST_F(ControlsTest, TapFlipsAToggleAndReportsTheValue) {
    auto toggles = AddToggles(1, nullptr);
    // The mark lies over the toggle's centre, just where the test taps. With its raycast target
    // off, the toggle's own image is what gets hit.
    Image* check = AddBox(toggles[0]->node(), "Check", {40, 40}, At(toggles[0]))->GetComponent<Image>();
    check->raycastTarget = false;
    toggles[0]->SetGraphic(check);
    EXPECT_FALSE(check->enabled()) << "the check mark shows the value";
    pointer.Tap(At(toggles[0]));
    Step();
    EXPECT_TRUE(toggles[0]->isOn());
    EXPECT_TRUE(check->enabled());
    pointer.Tap(At(toggles[0]));
    Step();
    EXPECT_FALSE(toggles[0]->isOn());
    EXPECT_EQ(changes, (std::vector<std::string>{"0:1", "0:0"}));

    toggles[0]->SetIsOn(true, false);
    EXPECT_TRUE(toggles[0]->isOn());
    EXPECT_EQ(changes.size(), 2u) << "a silent change raises nothing";
    // The toggle is on at this point, so a tap that got through would show as a change to off.
    toggles[0]->SetInteractable(false);
    pointer.Tap(At(toggles[0]));
    Step();
    EXPECT_TRUE(toggles[0]->isOn()) << "a toggle that is not interactable ignores taps";
}

TEST_F(ControlsTest, GroupKeepsOneToggleOn) {
    auto* group = root->AddComponent<ToggleGroup>();
    auto toggles = AddToggles(3, group);
    toggles[0]->SetIsOn(true);
    // Drops the "0:1" that switching on the first toggle has just recorded.
    changes.clear();

    // Toggle 0 reports off before toggle 2 reports on, so a listener hearing "2:1" has already
    // heard that the old choice is gone.
    pointer.Tap(At(toggles[2]));
    Step();
    EXPECT_EQ(group->ActiveToggles(), (std::vector<Toggle*>{toggles[2]}));
    EXPECT_EQ(changes, (std::vector<std::string>{"0:0", "2:1"})) << "the others go off first";

    changes.clear();
    // For a lone toggle this tap would mean off. The group refuses it, and as the value never
    // changes, no listener is called.
    pointer.Tap(At(toggles[2]));
    Step();
    EXPECT_TRUE(toggles[2]->isOn()) << "the one that is on stays on";
    EXPECT_TRUE(changes.empty());

    toggles[1]->SetIsOn(true, false);
    EXPECT_EQ(group->ActiveToggles(), (std::vector<Toggle*>{toggles[1]}));
    EXPECT_TRUE(changes.empty()) << "a silent change is silent for the others too";
}

TEST_F(ControlsTest, GroupThatAllowsSwitchOffLetsTheLastGo) {
    auto* group = root->AddComponent<ToggleGroup>();
    group->allowSwitchOff = true;
    auto toggles = AddToggles(2, group);
    // Not cleared from the record, so "1:1" from this call stands before the "1:0" of the tap.
    toggles[1]->SetIsOn(true);
    pointer.Tap(At(toggles[1]));
    Step();
    EXPECT_FALSE(group->AnyTogglesOn());
    EXPECT_EQ(changes, (std::vector<std::string>{"1:1", "1:0"}));
}

TEST_F(ControlsTest, GroupMembershipChanges) {
    auto* group = root->AddComponent<ToggleGroup>();
    auto toggles = AddToggles(3, group);
    toggles[0]->SetIsOn(true);
    // Outside the group, toggle 1 can be on together with toggle 0, which sets up the conflict
    // that rejoining has to settle.
    toggles[1]->SetGroup(nullptr);
    toggles[1]->SetIsOn(true);
    EXPECT_TRUE(toggles[0]->isOn()) << "a toggle that left the group no longer affects it";

    toggles[1]->SetGroup(group);
    EXPECT_FALSE(toggles[0]->isOn()) << "joining while on turns the others off";

    // Destroyed while on and a member. The pointer in toggles[1] must not be used after this, and
    // switching on toggle 2 makes the group go through its members without the lost one.
    scene.Destroy(toggles[1]->node());
    Step();
    toggles[2]->SetIsOn(true);
    EXPECT_EQ(group->ActiveToggles(), (std::vector<Toggle*>{toggles[2]})) << "a destroyed member is dropped";

    group->SetAllTogglesOff();
    EXPECT_FALSE(group->AnyTogglesOn()) << "even where switching off is not allowed";
    // The group must get there without flipping its own setting.
    EXPECT_FALSE(group->allowSwitchOff);
}

// ---------------------------------------------------------------- feedback

// Every control shows what the pointer does to it, on all its graphics (its
// own image and a child label alike), with no code of its own.
// A control at rest keeps its state between frames until something it comes
// from changes: each switch here goes round SetInteractable.
TEST_F(ControlsTest, AControlAtRestSeesEverySwitchAboveIt) {
    using State = Selectable::State;
    Node* panel = root->CreateChild("Panel");
    auto* fader = panel->AddComponent<GroupFader>();
    Selectable* button = AddButton(panel, {300, 300});
    Step();
    ASSERT_EQ(button->shownState(), State::Normal);
    // The steps run in order on one control, each starting from what the one before left behind,
    // so they cannot be reordered alone.
    const std::pair<const char*, std::function<void()>> steps[] = {
        {"the panel's fader switched off", [&] { fader->interactable = false; }},
        {"and on", [&] { fader->interactable = true; }},
        {"the control's own field off", [&] { button->interactable = false; }},
        {"and on", [&] { button->interactable = true; }},
        {"the fader disabled while off", [&] {
             fader->interactable = false;
             // This frame lets the control take on the disabled state first. Disabling the fader
             // must then lift it, although the fader's interactable field is still false.
             Step();
             fader->SetEnabled(false);
         }},
    };
    // Entry i belongs to steps[i]; the two arrays must keep the same length and order.
    const State after[] = {State::Disabled, State::Normal, State::Disabled, State::Normal, State::Normal};
    for (size_t i = 0; i < std::size(steps); ++i) {
        SCOPED_TRACE(steps[i].first);
        steps[i].second();
        Step();
        EXPECT_EQ(button->shownState(), after[i]);
    }
}

TEST_F(ControlsTest, ControlsTintTheirGraphicsForHoverPressAndDisabled) {
    using State = Selectable::State;
    // Mouse and finger differ once released: a mouse still rests on the control and leaves it
    // highlighted, a lifted finger leaves it normal.
    auto mouse = [](PointerEvent::Kind kind, glm::vec2 at) { Input::Push({kind, at, 0, true}); };
    struct Case {
        const char* name;
        std::function<void(Selectable*, glm::vec2 at)> act;
        State state;
    };
    const glm::vec2 away{900, 1500};
    const Case cases[] = {
        {"untouched", [](Selectable*, glm::vec2) {}, State::Normal},
        {"mouse resting on it", [&](Selectable*, glm::vec2 at) { mouse(PointerEvent::Kind::Move, at); }, State::Highlighted},
        {"mouse moved off again",
         [&](Selectable*, glm::vec2 at) {
             mouse(PointerEvent::Kind::Move, at);
             mouse(PointerEvent::Kind::Move, away);
         },
         State::Normal},
        {"mouse resting on it, then out of the window",
         [&](Selectable*, glm::vec2 at) {
             mouse(PointerEvent::Kind::Move, at);
             mouse(PointerEvent::Kind::Leave, at);
         },
         State::Normal},
        {"mouse button held on it", [&](Selectable*, glm::vec2 at) { mouse(PointerEvent::Kind::Down, at); }, State::Pressed},
        {"finger held on it", [&](Selectable*, glm::vec2 at) { pointer.Press(at); }, State::Pressed},
        {"held, then slid off",
         [&](Selectable*, glm::vec2 at) {
             pointer.Press(at);
             // Ends at y = 600, far above the control's top edge at 340, with the finger still
             // down.
             pointer.MoveTo(at + glm::vec2(0, 300));
         },
         State::Normal},
        {"mouse clicked, still over it",
         [&](Selectable*, glm::vec2 at) {
             mouse(PointerEvent::Kind::Down, at);
             mouse(PointerEvent::Kind::Up, at);
         },
         State::Highlighted},
        {"finger tapped and lifted", [&](Selectable*, glm::vec2 at) { pointer.Tap(at); }, State::Normal},
        {"press begun elsewhere, passing over it",
         [&](Selectable*, glm::vec2 at) {
             // The held button belongs to a press made elsewhere, so passing over the control
             // neither presses nor highlights it.
             mouse(PointerEvent::Kind::Down, away);
             mouse(PointerEvent::Kind::Move, at);
         },
         State::Normal},
        {"not interactable", [](Selectable* s, glm::vec2) { s->SetInteractable(false); }, State::Disabled},
        {"not interactable, mouse on it",
         [&](Selectable* s, glm::vec2 at) {
             s->SetInteractable(false);
             mouse(PointerEvent::Kind::Move, at);
         },
         State::Disabled},
    };
    for (bool toggle : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(toggle ? "toggle, " : "button, ") + c.name);
            // Input state is static and outlives the nodes of a case.
            Input::Reset();
            Node* holder = root->CreateChild("Holder");
            const glm::vec2 at{300, 300};
            Selectable* control = toggle ? static_cast<Selectable*>(AddToggles(1, nullptr)[0]) : AddButton(holder, at);
            Node* n = control->node();
            // AddToggles places its toggle at (100, 500) under the root, so it is moved to the
            // common test point before the label is laid over it.
            if (toggle) n->SetPosition({at, 0});
            // The label covers the test point, so the pointer hits the child and the control must
            // react through it.
            Node* label = AddBox(n, "Label", {100, 40}, at);
            Step();
            c.act(control, at);
            Step();
            EXPECT_EQ(control->shownState(), c.state);
            // Taken from the control's own colours, so other default colours would not break the
            // test.
            const glm::vec4 want = c.state == State::Normal        ? control->colors.normal
                                   : c.state == State::Highlighted ? control->colors.highlighted
                                   : c.state == State::Pressed     ? control->colors.pressed
                                                                   : control->colors.disabled;
            EXPECT_EQ(n->GetComponent<Graphic>()->tint, want);
            EXPECT_EQ(label->GetComponent<Graphic>()->tint, want);
            // A case may leave a finger or the mouse button down. Both are let go away from the
            // control, before it is destroyed.
            pointer.Release(away);
            mouse(PointerEvent::Kind::Up, away);
            Step();
            // A toggle hangs from the root, not from the holder, so destroying the holder alone
            // would leave it behind.
            scene.Destroy(n);
            scene.Destroy(holder);
            Step();
        }
    }
}
