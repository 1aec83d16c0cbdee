/*
 * Builds four pop-up windows under one canvas and wires their buttons and switches to the game's
 * singletons. Build runs one PopupBuilder through four steps; each step creates a subtree and
 * notes the nodes and components the caller will need, and Parts returns them together. The tree
 * owns everything made here, so the returned pointers own nothing. Handlers run long after the
 * builder is gone: they capture only plain pointers into the tree and look up each singleton, with
 * a null check, at the moment of the press.
 */
#include "app/GameScenePopups.h"

#include <string>

#include "app/GamePopup.h"
#include "app/OptionsToggles.h"
#include "app/UiKit.h"
#include "app/UiPlacement.h"
#include "platform/Application.h"
#include "platform/Button.h"
#include "platform/GroupFader.h"
#include "platform/HorizontalLayoutGroup.h"
#include "platform/Image.h"
#include "platform/LayoutElement.h"
#include "platform/Text.h"
#include "platform/Toggle.h"
#include "platform/ToggleGroup.h"
#include "platform/VerticalLayoutGroup.h"
#include "scoring/MatchStatistics.h"
#include "screen/IHUD.h"
#include "screen/RotationAnimation.h"
#include "screen/SoundManager.h"
#include "screen/UIManager.h"
#include "table/BoardManager.h"

namespace klondike {

namespace {

using namespace ui;

// Lives for one Build call and keeps the assets by reference, so it must not outlive them. Not
// every window lands in both lists: panels_ gets the no-moves, win and options windows, while
// popups_ gets the no-moves, win and exit windows.
class PopupBuilder {
public:
    PopupBuilder(const GameSceneAssets& assets, Node* particles) : assets_(assets), particles_(particles) {}

    void BuildNoMoreMoves(Node* canvas);
    void BuildFinish(Node* canvas);
    void BuildOptions(Node* canvas);
    void BuildExit(Node* canvas);
    GameScenePopups::Parts Parts() const;

private:
    const GameSceneAssets& assets_;
    Node* particles_ = nullptr;
    Node* noMoreMoves_ = nullptr;
    Node* finish_ = nullptr;
    Node* collectReward_ = nullptr;
    Node* options_ = nullptr;
    engine::GroupFader* exitFader_ = nullptr;
    engine::Text* finalText_ = nullptr;
    std::vector<Node*> panels_;
    std::vector<GamePopup*> popups_;
};

void PopupBuilder::BuildNoMoreMoves(Node* canvas) {
    noMoreMoves_ = canvas->CreateChild("NoMoreMovesPopup");
    Node* window = MakeWindow(noMoreMoves_, assets_, "No more moves", {900, 640});
    Node* message = window->CreateChild("Message");
    // The anchors span the window's width, so the x size is a difference: the text is 900 - 80 =
    // 820 wide.
    Place(message, {0, 1}, {1, 1}, {0.5f, 1}, {0, -140}, {-80, 120});
    AddText(message, "There are no moves left in this deal.", 40, kWhite);
    auto* popup = noMoreMoves_->AddComponent<GamePopup>();
    noMoreMoves_->AddComponent<IHUD>();
    popups_.push_back(popup);
    panels_.push_back(noMoreMoves_);

    // The game resumes before the window closes, the reverse of the two buttons below. Without a
    // board the press still closes the window. The captured popup sits on the node that holds
    // these buttons.
    MakeButton(window, assets_, "ContinueBtn", "Continue", {380, 110}, [popup] {
        if (BoardManager::instance) BoardManager::instance->ContinueGame();
        popup->Close();
    })->node()->SetAnchoredPosition({0, -10});
    // Closes first, so the pop-up is already told to go when the new deal starts.
    MakeButton(window, assets_, "NoMoreNewGameBtn", "New Game", {380, 110}, [popup] {
        popup->Close();
        if (BoardManager::instance) BoardManager::instance->NewGame();
    })->node()->SetAnchoredPosition({-200, -170});
    MakeButton(window, assets_, "NoMoreReplayBtn", "Replay", {380, 110}, [popup] {
        popup->Close();
        if (BoardManager::instance) BoardManager::instance->Replay();
    })->node()->SetAnchoredPosition({200, -170});
}

void PopupBuilder::BuildFinish(Node* canvas) {
    finish_ = canvas->CreateChild("FinishPopup");
    Stretch(finish_);
    // The spinners turn behind the window.
    Node* spinners = finish_->CreateChild("Spinners");
    Centre(spinners, {0, 0}, {0, 60});
    Node* clockwise = spinners->CreateChild("SpinnerCW");
    Centre(clockwise, {1250, 1250});
    AddImage(clockwise, assets_.Icon("spinner"), vec4(1, 0.85f, 0.3f, 0.6f), false);
    Node* anticlockwise = spinners->CreateChild("SpinnerACW");
    Centre(anticlockwise, {1050, 1050});
    AddImage(anticlockwise, assets_.Icon("spinner"), vec4(1, 1, 1, 0.45f), false);
    // The component sits on the pop-up itself and gets the two discs by pointer, since it has no
    // other link to them here.
    auto* spin = finish_->AddComponent<RotationAnimation>();
    spin->ClockWise = clockwise;
    spin->AntiClockWise = anticlockwise;

    // Created after the spinners so that it is drawn over them.
    Node* window = MakeWindow(finish_, assets_, "You won!", {860, 760});
    Node* summary = window->CreateChild("FinalText");
    Place(summary, {0, 1}, {1, 1}, {0.5f, 1}, {0, -140}, {-100, 240});
    // Empty until someone writes the result: the pointer goes out through Parts as finalText.
    finalText_ = AddText(summary, "", 44, kWhite);

    auto* popup = finish_->AddComponent<GamePopup>();
    finish_->AddComponent<IHUD>();
    popups_.push_back(popup);
    panels_.push_back(finish_);

    // A row centred in the window: once the reward is collected and its
    // button gone, New Game stands alone in the middle.
    Node* row = window->CreateChild("FinishButtons");
    // Exactly wide enough for both buttons and the gap: 380 + 20 + 380 = 780. A wider button or
    // larger spacing needs a wider row.
    Centre(row, {780, 110}, {0, -270});
    auto* layout = row->AddComponent<engine::HorizontalLayoutGroup>();
    layout->SetSpacing(20);
    layout->SetChildAlignment(engine::ChildAlignment::MiddleCenter);
    MakeButton(row, assets_, "FinishNewGameBtn", "New Game", {380, 110}, [popup] {
        popup->Close();
        if (BoardManager::instance) BoardManager::instance->NewGame();
    });

    // A wrapper around the button: the row lays out this node, and switching it off takes the
    // button with it.
    collectReward_ = row->CreateChild("CollectReward");
    collectReward_->SetSizeDelta({380, 110});
    // Tells the row when it comes and goes.
    collectReward_->AddComponent<engine::LayoutElement>();
    // A local copy, because a lambda can reach a member only through this, and the builder no
    // longer exists when the button is pressed.
    Node* reward = collectReward_;
    engine::Button* collect = MakeButton(collectReward_, assets_, "CollectBtn", "Collect +50", {380, 110}, [reward] {
        if (BoardManager::instance) BoardManager::instance->CollectReward();
        // One reward per win: the button goes once it has paid.
        reward->SetActive(false);
    });
    // Fills the wrapper, so the size is decided in one place, by the wrapper's own 380 x 110.
    Stretch(collect->node());
    collectReward_->SetActive(false);
    popup->alsoHide = {collectReward_, particles_};
}

// The options window gets no GamePopup: its Close button goes through IHUD and UIManager instead.
void PopupBuilder::BuildOptions(Node* canvas) {
    options_ = canvas->CreateChild("OptionsPanel");
    // Short enough for a landscape screen without shrinking it.
    Node* window = MakeWindow(options_, assets_, "Options", {900, 920});
    options_->AddComponent<IHUD>();
    panels_.push_back(options_);
    // Added before the switches exist. Its fields are null until the lines below fill them, and a
    // refresh in between skips null switches.
    auto* sync = options_->AddComponent<OptionsToggles>();

    Node* list = window->CreateChild("Switches");
    // Seven switches with six gaps of 10 leave (620 - 60) / 7 = 80 for each. Measured from the
    // window's centre, the list runs from 460 - 130 = 330 down to -290, and the Close button's top
    // edge is at -370 + 55 = -315, so 25 remain between them.
    Place(list, {0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, -130}, {700, 620});
    auto* layout = list->AddComponent<engine::VerticalLayoutGroup>();
    layout->SetSpacing(10);
    layout->SetChildAlignment(engine::ChildAlignment::UpperCenter);

    // This setting and the two scoring ones pass the switch's new value on, off as well as on, so
    // they need no comparison with the current state.
    sync->draw3 = MakeToggle(list, assets_, "Draw3Toggle", "Draw three", [](bool on) {
        if (MatchStatistics::instance) MatchStatistics::instance->OnDraw3ToggleSetting(on);
    });
    auto* group = list->AddComponent<engine::ToggleGroup>();
    sync->standardScore = MakeToggle(list, assets_, "StandardScoreToggle", "Standard scoring", [](bool on) {
        if (MatchStatistics::instance) MatchStatistics::instance->OnNormalScoreToggleSetting(on);
    });
    sync->vegasScore = MakeToggle(list, assets_, "VegasScoreToggle", "Vegas scoring", [](bool on) {
        if (MatchStatistics::instance) MatchStatistics::instance->OnVegasScoreToggleSetting(on);
    });
    // The statistics start with standard scoring: the switches show it.
    sync->standardScore->SetIsOn(true, false);
    // Joined after the first choice is set, so the group receives one switch on and one off. From
    // here on, turning one on turns the other off.
    sync->standardScore->SetGroup(group);
    sync->vegasScore->SetGroup(group);
    // The inverting operations run only when the switch and the state disagree,
    // so a switch set to show the state never flips the setting.
    sync->tapToMove = MakeToggle(list, assets_, "TapToMoveToggle", "Tap to move", [](bool on) {
        // With IsClickOn true, switching off gives on = false; the two differ and one flip brings
        // the state to false. A second call with false finds them equal and does nothing.
        if (BoardManager::instance && on != BoardManager::IsClickOn) BoardManager::instance->ToggleClickOnOff();
    });
    sync->winningDeal = MakeToggle(list, assets_, "WinningDealToggle", "Winning deals", [](bool on) {
        if (BoardManager::instance && on != BoardManager::isWinningDeal) BoardManager::instance->ToggleWinningDealOnOff();
    });
    sync->sound = MakeToggle(list, assets_, "SoundToggle", "Sound", [](bool on) {
        // isSoundOn belongs to the instance, so the null check must come before the comparison.
        if (SoundManager::instance && on != SoundManager::instance->isSoundOn) SoundManager::instance->ToggleSoundOnOff();
    });
    sync->timeMove = MakeToggle(list, assets_, "TimeMoveToggle", "Show time and moves", [](bool on) {
        if (UIManager::instance && on != UIManager::instance->TimeMove) UIManager::instance->ToggleTimeMoveOnOff();
    });

    // Copied to a local for the same reason as the reward node: the handler must not depend on the
    // builder.
    Node* panel = options_;
    MakeButton(window, assets_, "CloseOptionsBtn", "Close", {380, 110}, [panel] {
        if (auto* hud = panel->GetComponent<IHUD>()) hud->OnBack();
        if (UIManager::instance) UIManager::instance->OnClosePopup();
    })->node()->SetAnchoredPosition({0, -370});
}

void PopupBuilder::BuildExit(Node* canvas) {
    Node* popupNode = canvas->CreateChild("ExitPopup");
    // PromoPanels later finds this pop-up, its window and both buttons by name, enlarges the
    // window and moves the buttons. A renamed node would be missed there.
    Node* window = MakeWindow(popupNode, assets_, "Leave the game?", {860, 520});
    // Hidden until the exit button fades it in (the table controller hides it again at start).
    exitFader_ = ui::HiddenFader(popupNode);
    auto* popup = popupNode->AddComponent<GamePopup>();
    // This window is shown by fading, not by switching its node on, so the alpha is what tells
    // whether it is open. For the same reason it stays out of panels_, which the caller switches
    // off.
    popup->watch = GamePopup::Watch::Alpha;
    popups_.push_back(popup);

    MakeButton(window, assets_, "ExitQuitBtn", "Quit", {340, 110}, [] {
        engine::Application::Current().RequestQuit();
    })->node()->SetAnchoredPosition({-190, -110});
    // With a board, the board hides the window; closing the pop-up directly is only the fallback.
    MakeButton(window, assets_, "ExitCloseBtn", "Keep playing", {340, 110}, [popup] {
        if (BoardManager::instance)
            BoardManager::instance->showTryMoreApp(false);
        else
            popup->Close();
    })->node()->SetAnchoredPosition({190, -110});
}

GameScenePopups::Parts PopupBuilder::Parts() const {
    // The values follow the order of the fields in Parts. The first four have the same type, so
    // swapping two would still compile and hand the caller the wrong windows.
    return {noMoreMoves_, finish_, collectReward_, options_, exitFader_, finalText_, panels_, popups_};
}

}  // namespace

GameScenePopups::Parts GameScenePopups::Build(Node* canvas, Node* particles, const GameSceneAssets& assets) {
    PopupBuilder builder(assets, particles);
    // The call order fixes the order of the canvas's children and of both lists. Parts comes last
    // because it copies what the steps have gathered.
    builder.BuildNoMoreMoves(canvas);
    builder.BuildFinish(canvas);
    builder.BuildOptions(canvas);
    builder.BuildExit(canvas);
    return builder.Parts();
}

}  // namespace klondike
