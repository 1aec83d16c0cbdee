#include "app/GameScene.h"

#include <string>
#include <vector>

#include "app/CardArtSizer.h"
#include "app/GamePopup.h"
#include "app/GameScenePopups.h"
#include "app/PromoPanels.h"
#include "app/ShopPanel.h"
#include "app/WinCelebration.h"
#include "app/UiKit.h"
#include "app/UiPlacement.h"
#include "assist/Autocomplete.h"
#include "assist/HintDimScreen.h"
#include "assist/HintManager.h"
#include "cards/Card.h"
#include "cards/CardSpriteHolder.h"
#include "common/Constants.h"
#include "motion/AnimationQueueController.h"
#include "motion/TweenAnimator.h"
#include "piles/Foundation.h"
#include "piles/Stock.h"
#include "piles/Tableau.h"
#include "piles/Waste.h"
#include "platform/Button.h"
#include "platform/Canvas.h"
#include "platform/GridLayoutGroup.h"
#include "platform/GroupFader.h"
#include "platform/HorizontalLayoutGroup.h"
#include "platform/Image.h"
#include "platform/LayoutElement.h"
#include "platform/ParticleSystem.h"
#include "platform/Resources.h"
#include "platform/Text.h"
#include "platform/VerticalLayoutGroup.h"
#include "scoring/MatchStatistics.h"
#include "screen/ApplicationPauseWatcher.h"
#include "screen/BehaviourSettings.h"
#include "screen/ClickableBehaviour.h"
#include "screen/DimScreen.h"
#include "screen/IHUD.h"
#include "screen/ParticlesDisplayer.h"
#include "screen/ParticlesPlayer.h"
#include "screen/ScreenOrientationSwitcher.h"
#include "screen/Settings.h"
#include "screen/SoundManager.h"
#include "screen/UIManager.h"
#include "table/BoardManager.h"
#include "themes/CoinManager.h"
#include "themes/UserPrefs.h"
#include "undo/SaveManager.h"

namespace klondike {

namespace {

using namespace ui;

constexpr vec2 kCard = Constants::baseCardSize;
constexpr float kColumnGap = 20.0f;
// The portrait arrangement the orientation switcher starts from: the top row
// 100 units below the canvas top, the tableau 340 below it.
constexpr float kTopGridY = -100.0f;
constexpr float kTableauY = -340.0f;
constexpr float kTopBarHeight = Constants::TOP_BAR_SIZE;
constexpr float kSettingsOpenHeight = Settings::posY;
// The open/close strip along the panel's top edge: about all that shows of
// the shut panel (it ends 50 units high).
constexpr float kSettingsStripHeight = 52.0f;
constexpr float kCoinIcon = 48.0f;

constexpr vec4 kTableGreen{0.06f, 0.36f, 0.20f, 1};
constexpr vec4 kBarTint{0, 0, 0, 0.45f};

// Builds the scene tree detached from the scene, so that every reference is
// in place before the first component wakes.
class SceneBuilder {
public:
    explicit SceneBuilder(const GameSceneAssets& assets) : assets_(assets) {}

    std::unique_ptr<Node> BuildUiRoot();
    // After the tree is in the scene: the parts that must wake last.
    void FinishInScene(Node* root);

private:
    // ---- the parts of the tree
    void BuildGameCanvas(Node* ui);
    void BuildTable(Node* canvas);
    void BuildTopGrid(Node* table);
    void BuildTableau(Node* table);
    void BuildPile(Node* pile, bool raycastSlot);
    void BuildHintDim(Node* canvas);
    void BuildAutocomplete(Node* canvas);
    void BuildSettingsPanel(Node* canvas);
    void BuildOverlay(Node* canvas, const std::string& name, const std::string& tag);
    void BuildParticles(Node* canvas);
    void BuildTopBar(Node* ui);
    void WireTable();
    void ShowBackground();

    const GameSceneAssets& assets_;

    BoardManager* board_ = nullptr;
    MatchStatistics* stats_ = nullptr;
    CoinManager* coins_ = nullptr;
    CardSpriteHolder* sprites_ = nullptr;
    Node* cardsPool_ = nullptr;
    Node* particles_ = nullptr;
    engine::Image* background_ = nullptr;
    GameScenePopups::Parts popups_;
};

// ------------------------------------------------------------------ the tree

std::unique_ptr<Node> SceneBuilder::BuildUiRoot() {
    auto ui = std::make_unique<Node>("UI");
    auto* manager = ui->AddComponent<UIManager>();
    BuildGameCanvas(ui.get());
    BuildTopBar(ui.get());
    // The exit pop-up's more-games list and the advert panels (their own canvas on top).
    PromoPanels::Build(ui.get(), assets_);
    WireTable();
    ShowBackground();
    manager->option = popups_.options;
    manager->nomore = popups_.noMoreMoves;
    // The panels start switched off; UIManager wakes them at its creation.
    for (Node* panel : popups_.panels) panel->SetActive(false);
    return ui;
}

void SceneBuilder::BuildGameCanvas(Node* ui) {
    Node* canvas = ui->CreateChild("GameCanvas");
    canvas->SetTag("GameCanvas");
    auto* c = canvas->AddComponent<engine::Canvas>();
    c->sortOrder = 0;
    canvas->AddComponent<BehaviourSettings>();

    Node* background = canvas->CreateChild("Background");
    background->SetTag("Colorable");
    Stretch(background);
    // The background is a seamless tile repeated at its own resolution, so it
    // stays sharp and undistorted at any window size; the edges' darkening
    // is one smooth overlay over the whole window.
    // Both seldom change: the renderer may keep them drawn as one image.
    background_ = AddImage(background, nullptr, kTableGreen, false);
    background_->type = engine::Image::Type::Tiled;
    background_->backdrop = true;
    if (assets_.vignette) {
        Node* vignette = canvas->CreateChild("Vignette");
        Stretch(vignette);
        AddImage(vignette, assets_.vignette, kWhite, false)->backdrop = true;
    }

    BuildTable(canvas);
    BuildHintDim(canvas);
    BuildAutocomplete(canvas);
    BuildSettingsPanel(canvas);
    BuildOverlay(canvas, "UndoHolder", "UndoHolder");
    BuildOverlay(canvas, "DimScreen", "");
    BuildParticles(canvas);
    popups_ = GameScenePopups::Build(canvas, particles_, assets_);
    // Above the dimmer, as every pop-up.
    ShopPanel::Build(canvas, assets_);
}

// Last of the tree: at start-up the picture has been decoding on a worker
// thread meanwhile (Game::Start), and is waited for only now.
void SceneBuilder::ShowBackground() {
    auto bg = GameSceneAssets::LoadBackground(UserPrefs::Background());
    if (!bg) bg = GameSceneAssets::LoadBackground(0);
    background_->sprite = bg;
    if (bg) background_->color = kWhite;
}

void SceneBuilder::BuildTable(Node* canvas) {
    Node* table = canvas->CreateChild("Table");
    Stretch(table);
    // Order matters for creation: the animator, the queue and the sprite holder
    // are what the others look for when they wake.
    table->AddComponent<engine::GroupFader>();
    table->AddComponent<TweenAnimator>();
    table->AddComponent<AnimationQueueController>();
    sprites_ = table->AddComponent<CardSpriteHolder>();
    for (int set = 0; set < GameSceneAssets::kFaceSets; ++set) sprites_->faceSets[set] = assets_.faceSets[set];
    sprites_->CardBackSprite = assets_.backs;
    table->AddComponent<CardArtSizer>();
    table->AddComponent<SoundManager>();
    coins_ = table->AddComponent<CoinManager>();
    stats_ = table->AddComponent<MatchStatistics>();
    table->AddComponent<SaveManager>();
    table->AddComponent<HintManager>();
    table->AddComponent<ApplicationPauseWatcher>();
    board_ = table->AddComponent<BoardManager>();

    BuildTopGrid(table);
    BuildTableau(table);

    // Cards wait for the deal on the stock's place, above the stock, so the
    // deal visibly leaves it wherever the layout puts the stock.
    cardsPool_ = table->FindChild("TopGrid")->FindChild("StockSlot")->CreateChild("CardsPool");
    Centre(cardsPool_, kCard);
}

// A pile: its drop-zone lock, and the outline of the empty pile under its cards.
void SceneBuilder::BuildPile(Node* pile, bool raycastSlot) {
    pile->SetSizeDelta(kCard);
    pile->AddComponent<engine::GroupFader>();
    AddImage(pile, assets_.slot, kWhite, raycastSlot);
}

void SceneBuilder::BuildTopGrid(Node* table) {
    Node* grid = table->CreateChild("TopGrid");
    grid->SetTag("TopGrid");
    // Stretched across the canvas: in landscape the switcher spreads its
    // cells over the whole width.
    Place(grid, {0, 1}, {1, 1}, {0.5f, 1}, {0, kTopGridY}, {0, kCard.y});
    auto* layout = grid->AddComponent<engine::GridLayoutGroup>();
    layout->SetCellSize(kCard);
    layout->SetSpacing({kColumnGap, 0});
    layout->SetStartCorner(engine::GridLayoutGroup::Corner::UpperLeft);
    layout->SetStartAxis(engine::GridLayoutGroup::Axis::Horizontal);
    layout->SetChildAlignment(engine::ChildAlignment::UpperCenter);

    for (int i = 1; i <= 4; ++i) {
        Node* foundation = grid->CreateChild("Foundation" + std::to_string(i));
        BuildPile(foundation, true);
        // Cards lie exactly on one another: a spacing of minus the card height.
        auto* stack = foundation->AddComponent<engine::VerticalLayoutGroup>();
        stack->SetSpacing(-kCard.y);
        stack->SetChildAlignment(engine::ChildAlignment::UpperCenter);
        foundation->AddComponent<Foundation>();
    }
    grid->CreateChild("Spacer")->SetSizeDelta(kCard);

    // The waste fans its cards itself; a layout would fight it.
    Node* waste = grid->CreateChild("Waste");
    BuildPile(waste, false);
    waste->AddComponent<Waste>();

    Node* slot = grid->CreateChild("StockSlot");
    slot->SetSizeDelta(kCard);
    Node* graphics = slot->CreateChild("Graphics");
    Centre(graphics, kCard);
    AddImage(graphics, assets_.slot, kWhite, false);
    Node* reset = slot->CreateChild("ResetStock");
    Centre(reset, {90, 90});
    AddImage(reset, assets_.Icon("stock_reset"), vec4(1, 1, 1, 0.85f), false);
    Node* stock = slot->CreateChild("Stock");
    Centre(stock, kCard);
    // The stock's picture: a back while cards are left; it stays a tap target
    // when hidden, so a tap on the empty stock turns the waste over.
    AddImage(stock, assets_.backs.empty() ? nullptr : assets_.backs[0], kWhite, true);
    stock->AddComponent<engine::LayoutElement>()->SetMinSize(kCard.x, kCard.y);
    stock->AddComponent<Stock>();
}

void SceneBuilder::BuildTableau(Node* table) {
    Node* tableau = table->CreateChild("Tableau");
    tableau->SetTag("Tableau");
    float width = 7 * kCard.x + 6 * kColumnGap;
    Place(tableau, {0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, kTableauY}, {width, kCard.y});
    auto* row = tableau->AddComponent<engine::HorizontalLayoutGroup>();
    row->SetSpacing(kColumnGap);
    row->SetChildAlignment(engine::ChildAlignment::UpperCenter);
    for (int i = 1; i <= Constants::NUMBER_OF_TABLEAUS; ++i) {
        Node* column = tableau->CreateChild("Tableau" + std::to_string(i));
        BuildPile(column, true);
        auto* stack = column->AddComponent<engine::VerticalLayoutGroup>();
        stack->SetSpacing(Constants::TABLEAU_SPACING);
        stack->SetChildAlignment(engine::ChildAlignment::UpperCenter);
        column->AddComponent<Tableau>();
    }
}

void SceneBuilder::BuildHintDim(Node* canvas) {
    Node* dim = canvas->CreateChild("HintDimScreen");
    Stretch(dim);
    AddImage(dim, nullptr, vec4(0, 0, 0, 1), true);
    auto* fader = dim->AddComponent<engine::GroupFader>();
    fader->SetAlpha(0);
    fader->blocksRaycasts = false;
    dim->AddComponent<HintDimScreen>();
}

void SceneBuilder::BuildAutocomplete(Node* canvas) {
    Node* panel = canvas->CreateChild("AutocompletePanel");
    Place(panel, {0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, kSettingsOpenHeight + 30}, {460, 120});
    auto* fader = ui::HiddenFader(panel);
    auto* autocomplete = panel->AddComponent<Autocomplete>();
    autocomplete->cg = fader;
    engine::Button* button = MakeButton(panel, assets_, "AutocompleteBtn", "Autocomplete", {460, 120}, [] {
        if (Autocomplete::instance) Autocomplete::instance->StartAutocomplete();
    });
    Stretch(button->node());
}

void SceneBuilder::BuildSettingsPanel(Node* canvas) {
    Node* panel = canvas->CreateChild("SettingsPanel");
    // Anchored along the bottom edge; Settings animates its height.
    Place(panel, {0, 0}, {1, 0}, {0.5f, 0}, {0, 0}, {0, kSettingsOpenHeight});
    // Built after the table, so drawn and hit above it: on a screen too low
    // for the open panel below the longest column (16:9 landscape) the
    // player who opened it can use it; shut, its strip lies below every column.
    AddImage(panel, assets_.panel, vec4(0.05f, 0.08f, 0.10f, 0.88f), true)->type = engine::Image::Type::Sliced;
    auto* settings = panel->AddComponent<Settings>();
    settings->BottomPanel = panel;
    settings->arrowSprite = {assets_.Icon("arrow_up"), assets_.Icon("arrow_down")};

    // The whole strip along the panel's top edge opens and shuts it, not
    // only the arrow drawn in its middle: the shut panel is nothing but that
    // strip, and a player aims at the bar.
    Node* arrow = panel->CreateChild("SettingsArrow");
    Place(arrow, {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, kSettingsStripHeight});
    AddImage(arrow, nullptr, vec4(0, 0, 0, 0), true);
    Node* icon = arrow->CreateChild("ArrowIcon");
    Centre(icon, {180, kSettingsStripHeight});
    settings->arrowImage = AddImage(icon, assets_.Icon("arrow_down"), kWhite, false);
    settings->arrowImage->preserveAspect = true;
    arrow->AddComponent<engine::Button>()->AddListener([] {
        if (Settings::instance) Settings::instance->TogglePanel();
    });
    arrow->AddComponent<ClickableBehaviour>();

    Node* row = panel->CreateChild("Buttons");
    Place(row, {0, 1}, {1, 1}, {0.5f, 1}, {0, -62}, {0, 170});
    auto* layout = row->AddComponent<engine::HorizontalLayoutGroup>();
    layout->SetSpacing(10);
    layout->SetChildAlignment(engine::ChildAlignment::UpperCenter);
    vec2 size{140, 170};
    MakeButton(row, assets_, "NewGameBtn", "New", size, [] {
        if (BoardManager::instance) BoardManager::instance->NewGame();
    }, "newgame");
    MakeButton(row, assets_, "ReplayBtn", "Replay", size, [] {
        if (BoardManager::instance) BoardManager::instance->Replay();
    }, "replay");
    MakeButton(row, assets_, "UndoBtn", "Undo", size, [] {
        if (SaveManager::instance) SaveManager::instance->TryUndo();
    }, "undo");
    MakeButton(row, assets_, "HintBtn", "Hint", size, [] {
        if (HintManager::instance) HintManager::instance->TryHint();
    }, "hint");
    // The options panel is built later and hidden: look it up when pressed.
    MakeButton(row, assets_, "OptionsBtn", "Options", size, [row] {
        Node* panel = row->root()->FindDescendant("OptionsPanel");
        if (auto* hud = panel ? panel->GetComponent<IHUD>() : nullptr) hud->OnShow();
    }, "options");
    MakeButton(row, assets_, "ShopBtn", "Shop", size, [row] { ShopPanel::Open(row); }, "shop");
    MakeButton(row, assets_, "ExitBtn", "Exit", size, [] {
        if (BoardManager::instance) BoardManager::instance->Exit();
    }, "exit");
}

void SceneBuilder::BuildOverlay(Node* canvas, const std::string& name, const std::string& tag) {
    Node* overlay = canvas->CreateChild(name);
    if (!tag.empty()) overlay->SetTag(tag);
    Stretch(overlay);
    if (name != "DimScreen") return;
    AddImage(overlay, nullptr, vec4(0, 0, 0, 1), true);
    auto* fader = overlay->AddComponent<engine::GroupFader>();
    fader->SetAlpha(0);
    fader->blocksRaycasts = false;
    overlay->AddComponent<DimScreen>()->speed = 0.2f;
}

void SceneBuilder::BuildParticles(Node* canvas) {
    particles_ = canvas->CreateChild("Particles");
    Stretch(particles_);
    // A fountain from the bottom edge, high enough to rise around the win
    // window that hides its middle.
    Node* image = particles_->CreateChild("ParticleImage");
    Place(image, {0.5f, 0}, {0.5f, 0}, {0.5f, 0.5f}, {0, 0}, {10, 10});
    auto* emitter = image->AddComponent<engine::ParticleSystem>();
    emitter->sprite = assets_.Icon("star");
    emitter->color = vec4(1.0f, 0.85f, 0.35f, 1);
    emitter->startSize = 64;
    emitter->rateOverTime = 50;
    emitter->coneAngle = 28;
    emitter->speedMin = 1300;
    emitter->speedMax = 2000;
    emitter->gravity = {0, -1100};
    emitter->lifetimeMin = 1.6f;
    emitter->lifetimeMax = 2.4f;
    auto* displayer = particles_->AddComponent<ParticlesDisplayer>();
    displayer->imageTransform = image;
    particles_->AddComponent<ParticlesPlayer>()->particles = emitter;
    particles_->AddComponent<WinCelebration>();
}

void SceneBuilder::BuildTopBar(Node* ui) {
    Node* bar = ui->CreateChild("TopBar");
    bar->SetTag("TopUI");
    bar->AddComponent<engine::Canvas>()->sortOrder = 1;

    Node* strip = bar->CreateChild("Strip");
    Place(strip, {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, kTopBarHeight});
    AddImage(strip, nullptr, kBarTint, false);

    auto label = [&](const std::string& name, float from, float to, engine::Text::Alignment alignment) {
        Node* n = strip->CreateChild(name);
        Place(n, {from, 0}, {to, 1}, {0.5f, 0.5f}, {0, 0}, {-24, 0});
        return AddText(n, "", 34, kWhite, alignment, true);
    };
    stats_->timeText = label("TimeText", 0.0f, 0.27f, engine::Text::Alignment::MiddleLeft);
    stats_->movesText = label("MovesText", 0.27f, 0.5f, engine::Text::Alignment::MiddleCenter);
    stats_->scoreText = label("ScoreText", 0.5f, 0.75f, engine::Text::Alignment::MiddleCenter);
    // The balance reads on from its coin icon.
    coins_->coinText = label("CoinText", 0.75f, 1.0f, engine::Text::Alignment::MiddleLeft);
    coins_->coinText->node()->SetOffsetMin({kCoinIcon + 8, 0});
    stats_->timeText->SetText("Time: 00:00");
    stats_->movesText->SetText("Moves: 0");
    stats_->scoreText->SetText("Score: 0");
    if (assets_.Icon("coin")) {
        Node* coin = strip->CreateChild("CoinIcon");
        Place(coin, {0.75f, 0.5f}, {0.75f, 0.5f}, {0, 0.5f}, {0, 0}, {kCoinIcon, kCoinIcon});
        AddImage(coin, assets_.Icon("coin"), kWhite, false);
    }
}

void SceneBuilder::WireTable() {
    stats_->finalInfo = popups_.finalText;
    auto back = assets_.backs.empty() ? nullptr : assets_.backs[0];
    board_->cardPrefab = [back] { return GameScene::BuildCard(back); };
    board_->cardsPoolObj = cardsPool_;
    board_->noMoreMovesPopup = popups_.noMoreMoves;
    board_->tryMorePopup = popups_.exitFader;
    board_->finishPopup = popups_.finish;
    board_->collectReward = popups_.collectReward;
    board_->particalePlayer = particles_;
}

void SceneBuilder::FinishInScene(Node* root) {
    // Components start in the order they woke. The switcher's first
    // arrangement stops every card's animation, so it starts after the table
    // controller has made the cards: it joins the root last.
    root->AddComponent<ScreenOrientationSwitcher>();
    // UIManager switched every panel on to wake it, and each hides itself
    // before the first frame: none of that is a pop-up being shown.
    for (GamePopup* popup : popups_.popups) popup->armed = true;
}

}  // namespace

// ------------------------------------------------------------------ templates

std::unique_ptr<engine::Node> GameScene::BuildCard(std::shared_ptr<engine::Sprite> back) {
    auto card = std::make_unique<Node>("Card");
    Centre(card.get(), kCard);
    AddImage(card.get(), std::move(back), kWhite, true);
    card->AddComponent<engine::GroupFader>();
    card->AddComponent<engine::LayoutElement>()->SetMinSize(kCard.x, kCard.y);
    card->AddComponent<Card>();
    return card;
}

std::unique_ptr<engine::Node> GameScene::BuildRaycastHelper() {
    auto helper = std::make_unique<Node>("RaycastHelper");
    helper->SetTag("RaycastHelper");
    Centre(helper.get(), kCard);
    // Invisible, but hit like a card: drops over it reach the pile above it.
    AddImage(helper.get(), nullptr, vec4(0, 0, 0, 0), true);
    helper->AddComponent<engine::LayoutElement>()->SetIgnoreLayout(true);
    return helper;
}

void GameScene::RegisterTemplates(const GameSceneAssets& assets) {
    auto back = assets.backs.empty() ? nullptr : assets.backs[0];
    engine::Resources::RegisterTemplate("RaycastHelper", [] { return BuildRaycastHelper(); });
    engine::Resources::RegisterTemplate("Card", [back] { return BuildCard(back); });
}

engine::Node* GameScene::Build(engine::Scene& scene, const GameSceneAssets& assets) {
    RegisterTemplates(assets);
    SceneBuilder builder(assets);
    engine::Node* root = scene.AddRoot(builder.BuildUiRoot());
    builder.FinishInScene(root);
    return root;
}

}  // namespace klondike
