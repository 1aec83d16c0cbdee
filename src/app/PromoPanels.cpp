/*
 * Adds the promotional parts to a user-interface tree that already exists: a list of apps inside
 * the exit pop-up, and a separate canvas with two advert panels. Build finds the pop-up by name,
 * so the pop-ups must be built first. The functions here only lay out nodes and fill in component
 * fields; the contents come later, through the callbacks stored in creatives and appPrefab.
 */
#include "app/PromoPanels.h"

#include <string>

#include "ads/HouseAdPanel.h"
#include "app/CutToFit.h"
#include "app/FitToParent.h"
#include "app/UiKit.h"
#include "app/UiPlacement.h"
#include "platform/Button.h"
#include "platform/Canvas.h"
#include "platform/GridLayoutGroup.h"
#include "platform/GroupFader.h"
#include "platform/Image.h"
#include "platform/Log.h"
#include "platform/Text.h"
#include "promo/AdManager.h"
#include "promo/AppData.h"
#include "promo/MoreGames.h"
#include "screen/ClickableBehaviour.h"

namespace klondike {

namespace {

using namespace ui;

constexpr vec4 kBackdrop{0, 0, 0, 0.85f};
constexpr vec4 kIconWell{1, 1, 1, 0.12f};

// The exit window grows to hold the list: a 4 x 3 grid of entries between
// the title and the buttons (FitToParent shrinks it on a landscape screen).
constexpr vec2 kExitWindow{900, 1240};
constexpr vec2 kEntry{190, 250};
constexpr vec2 kEntrySpacing{20, 15};
constexpr int kEntryColumns = 4;
// Works out to 4 * 190 + 3 * 20 = 820 wide and 3 * 250 + 2 * 15 = 780 high, which fits the
// 900-wide window with 40 to spare on each side.
constexpr vec2 kList{kEntryColumns * kEntry.x + (kEntryColumns - 1) * kEntrySpacing.x, 3 * kEntry.y + 2 * kEntrySpacing.y};


// One house-advert panel: a full-screen backdrop that takes every tap, and a
// card with the app's name and icon, an install button and a close button.
engine::HouseAdPanel* BuildAdPanel(Node* canvas, const std::string& name, engine::HouseAdPanel::Kind kind,
                                   const std::string& buttonPrefix, const GameSceneAssets& assets) {
    Node* panelNode = canvas->CreateChild(name);
    Stretch(panelNode);
    AddImage(panelNode, nullptr, kBackdrop, true);
    auto* panel = panelNode->AddComponent<engine::HouseAdPanel>();
    panel->kind = kind;
    // The panel is built hidden and keeps the fader through which it can be shown.
    panel->fader = HiddenFader(panelNode);

    Node* card = panelNode->CreateChild("AdCard");
    Centre(card, {860, 1100});
    AddImage(card, assets.panel, kPanelTint, true)->type = engine::Image::Type::Sliced;
    card->AddComponent<FitToParent>();

    Node* badge = card->CreateChild("AdBadge");
    Place(badge, {0, 1}, {0, 1}, {0, 1}, {30, -24}, {90, 50});
    AddText(badge, "Ad", 32, kButtonTint, engine::Text::Alignment::MiddleCenter, true);
    Node* heading = card->CreateChild("AdHeading");
    Place(heading, {0, 1}, {1, 1}, {0.5f, 1}, {0, -90}, {-80, 70});
    AddText(heading, kind == engine::HouseAdPanel::Kind::Rewarded ? "Watch and earn coins" : "Try our other game",
            44, kWhite);
    Node* title = card->CreateChild("AdTitle");
    Place(title, {0, 1}, {1, 1}, {0.5f, 1}, {0, -170}, {-80, 90});
    // Title, icon and countdown start blank; the panel holds pointers to them so that each advert
    // can fill them in.
    panel->title = AddText(title, "", 58, kWhite, engine::Text::Alignment::MiddleCenter, true);
    Node* icon = card->CreateChild("AdIcon");
    Centre(icon, {360, 360}, {0, 40});
    panel->icon = AddImage(icon, nullptr, kIconWell, false);
    panel->icon->preserveAspect = true;
    Node* countdown = card->CreateChild("AdCountdown");
    Centre(countdown, {700, 70}, {0, -220});
    panel->countdownLabel = AddText(countdown, "", 40, kWhite);

    // No handlers are passed: the panel receives both buttons through its fields. The prefix keeps
    // the names apart, giving HouseAdInstallBtn on one panel and HouseAdRewardedInstallBtn on the
    // other.
    panel->openButton = MakeButton(card, assets, buttonPrefix + "InstallBtn", "Install", {360, 110}, nullptr);
    panel->openButton->node()->SetAnchoredPosition({-200, -400});
    panel->closeButton = MakeButton(card, assets, buttonPrefix + "CloseBtn", "Close", {360, 110}, nullptr);
    panel->closeButton->node()->SetAnchoredPosition({200, -400});
    // Only the rewarded kind gets a countdown; zero means none for the other.
    panel->countdownSeconds = kind == engine::HouseAdPanel::Kind::Rewarded ? PromoPanels::kRewardedCountdown : 0.0f;
    // A callback rather than a list, so the adverts are looked up when the panel asks and not
    // fixed while the scene is being built.
    panel->creatives = [] { return MoreGames::HouseAdCreatives(); };
    return panel;
}

}  // namespace

// Returns a detached entry that the caller owns and must attach. Of its 250 height the icon uses 4
// + 170 from the top and the name 70 from the bottom, leaving 6 between them.
std::unique_ptr<engine::Node> PromoPanels::BuildAppEntry(std::shared_ptr<engine::Sprite> placeholder) {
    auto entry = std::make_unique<Node>("AppEntry");
    entry->SetSizeDelta(kEntry);
    auto* app = ui::MakeTappableEntry<AppData>(entry.get());

    Node* icon = entry->CreateChild("AppIcon");
    Place(icon, {0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, -4}, {170, 170});
    app->appIcon = AddImage(icon, std::move(placeholder), kIconWell, false);
    app->appIcon->preserveAspect = true;
    Node* name = entry->CreateChild("AppName");
    Place(name, {0, 0}, {1, 0}, {0.5f, 0}, {0, 0}, {0, 70});
    app->appName = AddText(name, "", 28, kWhite);
    return entry;
}

MoreGames* PromoPanels::BuildMoreGames(engine::Node* exitPopup, const GameSceneAssets& assets) {
    // A missing pop-up costs only this list: the error is logged, null is returned and Build goes
    // on to the adverts.
    if (!exitPopup) {
        engine::Log::Error(kNoExitPopupLine);
        return nullptr;
    }
    Node* window = exitPopup->FindChild("Window");
    // Without a child of that name the pop-up node itself is resized and filled.
    if (!window) window = exitPopup;
    window->SetSizeDelta(kExitWindow);
    // The pop-up's own buttons move to the bottom edge, below the list.
    const float bottomRow = -kExitWindow.y * 0.5f + 90;
    if (Node* quit = window->FindChild("ExitQuitBtn")) quit->SetAnchoredPosition({-190, bottomRow});
    if (Node* keep = window->FindChild("ExitCloseBtn")) keep->SetAnchoredPosition({190, bottomRow});

    Node* heading = window->CreateChild("MoreGamesTitle");
    // Centred at 620 - 150 = 470, the heading ends at 440, exactly where the list begins: 50 + 780
    // / 2 = 440. Moving or resizing either one makes them overlap or opens a gap.
    Centre(heading, {800, 60}, {0, kExitWindow.y * 0.5f - 150});
    AddText(heading, "More games", 40, kWhite);

    Node* list = window->CreateChild("MoreGamesList");
    Centre(list, kList, {0, 50});
    auto* grid = list->AddComponent<engine::GridLayoutGroup>();
    grid->SetCellSize(kEntry);
    grid->SetSpacing(kEntrySpacing);
    grid->SetConstraint(engine::GridLayoutGroup::Constraint::FixedColumnCount);
    grid->SetConstraintCount(kEntryColumns);
    grid->SetChildAlignment(engine::ChildAlignment::UpperCenter);
    // A catalogue longer than the three rows shows its first twelve entries.
    list->AddComponent<CutToFit>();

    // A sibling of the list rather than a child, because the grid would otherwise give it a cell.
    Node* spinner = window->CreateChild("MoreGamesSpinner");
    Centre(spinner, {140, 140}, {0, 80});
    AddImage(spinner, assets.Icon("spinner"), kWhite, false);
    Node* loading = spinner->CreateChild("Label");
    Place(loading, {0.5f, 0}, {0.5f, 0}, {0.5f, 1}, {0, -10}, {400, 60});
    AddText(loading, "Loading...", 34, kWhite);

    // Gives -400: the links, 100 high, span -350 to -450, between the list's end at -340 and the
    // top of the bottom buttons at -475.
    const float linkRow = bottomRow + 130;
    MakeButton(window, assets, "RateUsBtn", "Rate us", {340, 100}, [] {
        if (AdManager::instance) AdManager::instance->RateUs();
    })->node()->SetAnchoredPosition({-190, linkRow});
    MakeButton(window, assets, "OtherAppsBtn", "Our apps", {340, 100}, [] {
        if (AdManager::instance) AdManager::instance->OtherApps();
    })->node()->SetAnchoredPosition({190, linkRow});

    auto* more = exitPopup->AddComponent<MoreGames>();
    more->content = list;
    more->spinner = spinner;
    // The lambda holds its own reference to the star sprite, so it still works after assets is
    // gone. Each call makes a new entry.
    more->appPrefab = [placeholder = assets.Icon("star")] { return BuildAppEntry(placeholder); };
    return more;
}

engine::Node* PromoPanels::BuildAdvertising(engine::Node* parent, const GameSceneAssets& assets) {
    // A canvas of its own, so the adverts are ordered against the rest of the interface by
    // kAdsSortOrder and not by their place in the tree.
    Node* canvas = parent->CreateChild("AdsCanvas");
    canvas->AddComponent<engine::Canvas>()->sortOrder = kAdsSortOrder;
    canvas->AddComponent<AdManager>();
    BuildAdPanel(canvas, "HouseAdInterstitial", engine::HouseAdPanel::Kind::Interstitial, "HouseAd", assets);
    BuildAdPanel(canvas, "HouseAdRewarded", engine::HouseAdPanel::Kind::Rewarded, "HouseAdRewarded", assets);
    return canvas;
}

void PromoPanels::Build(engine::Node* uiRoot, const GameSceneAssets& assets) {
    // Call this once per tree: nothing checks for an earlier run, and a second one would add
    // another list and another advert canvas.
    BuildMoreGames(uiRoot->FindDescendant("ExitPopup"), assets);
    BuildAdvertising(uiRoot, assets);
}

}  // namespace klondike
