/*
 * Exercises the theme shop from the stored lists of bought ids up to taps in a built scene. The
 * fixture makes a small UI tree with one face-up and one face-down card; tests press entries, then
 * compare the preference store, the sprites on cards and table, and the highlights and price tags.
 * The shop's lists are read during Build and the stored choices show after Start, so preferences
 * are written before the tree starts. The later tests swap in asset folders with absent,
 * undecodable or late files.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "app/GameSceneAssets.h"
#include "app/ShopPanel.h"
#include "app/TableProbe.h"
#include "cards/Card.h"
#include "cards/CardSpriteHolder.h"
#include "platform/Base64.h"
#include "platform/Button.h"
#include "platform/Canvas.h"
#include "platform/GroupFader.h"
#include "platform/Image.h"
#include "platform/MemoryPrefs.h"
#include "platform/Resources.h"
#include "platform/Text.h"
#include "screen/UIManager.h"
#include "support/HeldBackAssets.h"
#include "support/UiSceneFixture.h"
#include "themes/BuyItemManager.h"
#include "themes/ThemeItem.h"
#include "themes/ThemeManager.h"
#include "themes/UserPrefs.h"

namespace {

using engine::Node;
using klondike::BuyItemManager;
using klondike::Card;
using klondike::Enums;
using klondike::ShopPanel;
using klondike::ThemeItem;
using klondike::ThemeManager;
using klondike::UserPrefs;

// Prices of the scene's lists, by position.
constexpr int kFace2Price = 500;
// Positions count from 0, so this is the price of the sixth face entry.
constexpr int kFace5Price = 1000;
constexpr int kBack3Price = 500;
// Ids run 13 to a suit starting at the ace, so 0 is the first suit's ace and 13 * 1 + 0 = 13 the
// second's.
constexpr int kAceOfClubs = 0;
constexpr int kAceOfDiamonds = 13;

// rfind with position 0 can match at the very start and nowhere else, which makes it a starts-with
// test. The count covers the whole captured log, so a caller interested in new messages takes a
// count beforehand and compares.
int CountStartingWith(const std::string& prefix) {
    int count = 0;
    for (const auto& entry : engine::Log::Captured())
        if (entry.text.rfind(prefix, 0) == 0) ++count;
    return count;
}

// ---------------------------------------------------------------- the bought lists

TEST(ThemeItemBoughtTest, ReadsTheCommaTerminatedListOfItsOwnKind) {
    engine::MemoryPrefs prefs;
    engine::Prefs::SetCurrent(&prefs);
    struct Case {
        const char* stored;
        int id;
        bool bought;
    };
    // Matching goes by whole pieces between commas: 25 is not found in "2,5," although both digits
    // are there. The piece "x" must not pass for id 0, as a lenient number conversion would have
    // it.
    const Case cases[] = {
        {"2,5,", 2, true},
        {"2,5,", 5, true},
        {"2,5,", 25, false},
        {"2,5,", 0, false},
        {"", 0, false},
        {"2,5", 5, false},   // the piece after the last comma is never an id
        {"x,3,", 3, true},   // a damaged piece matches nothing and stops nothing
        {"x,3,", 0, false},
    };
    for (const Case& c : cases) {
        prefs.SetString("CardFace", c.stored);
        EXPECT_EQ(ThemeItem::IsBought(c.id, Enums::ThemeItem::CardFace), c.bought) << c.stored << " id " << c.id;
    }
    // Starts from an empty store, so that the id 3 is in the list of backs and nowhere else. The
    // same id asked for another kind, or for a kind value with no list, has to come out as not
    // bought.
    prefs.DeleteAll();
    prefs.SetString("CardBack", "3,");
    EXPECT_TRUE(ThemeItem::IsBought(3, Enums::ThemeItem::CardBack));
    EXPECT_FALSE(ThemeItem::IsBought(3, Enums::ThemeItem::CardFace));
    EXPECT_FALSE(ThemeItem::IsBought(3, Enums::ThemeItem::Background));
    EXPECT_FALSE(ThemeItem::IsBought(3, static_cast<Enums::ThemeItem>(7)));
    // The store is a local variable here, so the global pointer must be cleared before it goes out
    // of scope.
    engine::Prefs::SetCurrent(nullptr);
}

// ---------------------------------------------------------------- the shop in a scene

// A minimal user-interface root as the game builds it: the UI manager, a game
// canvas with the table image tagged "Colorable", a face-up card under the
// tag "Tableau" and a face-down one under "TopGrid", and the shop built by
// ShopPanel under the canvas.
class ThemeShopTest : public UiSceneFixture {
protected:
    void SetUp() override {
        engine::Prefs::SetCurrent(&prefs);
        engine::Log::SetEcho(false);
        // These are statics that outlive a scene. Without the reset, a face, back or video hook
        // set by one test would carry over into the next.
        klondike::CardSpriteHolder::cardFace = 0;
        klondike::CardSpriteHolder::cardBack = 0;
        BuyItemManager::showRewardedVideo = {};
        assets = klondike::GameSceneAssets::Load(KLONDIKE_ASSETS);
    }
    void TearDown() override {
        UiSceneFixture::TearDown();
        // Some tests point the resources at a folder of their own and do not switch back. Doing it
        // here also covers a test that stops early at a failed ASSERT.
        engine::Resources::SetAssetFolder(KLONDIKE_ASSETS);
        // A test's hook may capture its local variables by reference, so it must not outlive that
        // test.
        BuyItemManager::showRewardedVideo = {};
        engine::Prefs::SetCurrent(nullptr);
        engine::Log::SetEcho(true);
    }

    // Builds the tree (the shop's lists are read from the asset folder now).
    void Build() {
        auto ui = std::make_unique<Node>("UI");
        ui->AddComponent<klondike::UIManager>();
        Node* canvas = ui->CreateChild("GameCanvas");
        canvas->AddComponent<engine::Canvas>();
        Node* background = canvas->CreateChild("Background");
        background->SetTag("Colorable");
        background->StretchToParent();
        board = background->AddComponent<engine::Image>();
        Node* table = canvas->CreateChild("Table");
        auto* holder = table->AddComponent<klondike::CardSpriteHolder>();
        // The holder gets the same shared sprites that assets keeps, so tests can compare a card's
        // sprite with FaceOf or assets.backs by pointer instead of by pixels.
        holder->faceSets = assets.faceSets;
        holder->CardBackSprite = assets.backs;
        Node* tableau = table->CreateChild("Tableau");
        tableau->SetTag("Tableau");
        faceUp = AddCard(tableau->CreateChild("Tableau1"), kAceOfClubs);
        Node* topGrid = table->CreateChild("TopGrid");
        topGrid->SetTag("TopGrid");
        faceDown = AddCard(topGrid->CreateChild("Waste"), kAceOfDiamonds);
        parts = ShopPanel::Build(canvas, assets);
        // The raw pointer is taken before ownership moves on. Moving the unique_ptr leaves the
        // node where it is, so uiRoot stays good once the scene owns the tree.
        uiRoot = ui.get();
        pendingRoot = std::move(ui);
    }
    // Puts the tree in the scene and runs the first frame.
    void Start() {
        // Hands the tree over for good, so one Build serves one Start.
        scene.AddRoot(std::move(pendingRoot));
        Step();
        faceUp->SetIsReversed(false);  // a started card lies face down
    }
    // For tests with nothing to change in between. A test that needs the full lists but another
    // asset folder afterwards calls the two halves itself.
    void BuildAndStart() {
        Build();
        Start();
    }

    Card* AddCard(Node* parent, int cardID) {
        Node* n = parent->CreateChild("Card" + std::to_string(cardID));
        n->SetSizeDelta({128, 180});
        n->AddComponent<engine::Image>();
        n->AddComponent<engine::GroupFader>();
        auto* card = n->AddComponent<Card>();
        // Set while the tree is still outside the scene, so the card already has its id when it
        // starts.
        card->cardID = cardID;
        return card;
    }

    void OpenShop() {
        ShopPanel::Open(uiRoot);
        Step();  // the entries wake, start and are laid out
    }
    // Presses a shown control by name, as the automation does.
    bool Press(const std::string& name) {
        Node* n = scene.Find(name);
        // A hidden control counts as not pressed, so ASSERT_TRUE(Press(...)) also checks that the
        // control was on show.
        if (!n || !klondike::TableProbe::IsShown(*n)) return false;
        auto* button = n->GetComponent<engine::Button>();
        bool pressed = button && button->Press();
        Step();
        return pressed;
    }
    // A finger's tap on the centre of a named object.
    void TapObject(const std::string& name) {
        Node* n = scene.Find(name);
        // A failed ASSERT leaves this helper but not the calling test. Unlike Press, nothing here
        // checks that the object is shown, and the tap goes to the centre of its rectangle.
        ASSERT_TRUE(n) << "no object " << name;
        pointer.Tap(klondike::TableProbe::SceneRect(*n).Center());
        Step();
    }

    // Takes a position, not an id; the two part ways once a background is missing. Purchases
    // rebuild the list, so tests look an entry up again after each one and do not hold on to its
    // Node pointer.
    Node* Entry(Node* list, int i) const {
        auto entries = ThemeManager::Entries(list);
        return i < int(entries.size()) ? entries[size_t(i)] : nullptr;
    }
    Node* Face(int i) const { return Entry(parts.manager->CardFaceList, i); }
    Node* Back(int i) const { return Entry(parts.manager->CardBackList, i); }
    Node* Backdrop(int i) const { return Entry(parts.manager->BackgroundList, i); }
    // Positions of the highlighted entries of a list.
    std::vector<int> Highlighted(Node* list) const {
        std::vector<int> out;
        auto entries = ThemeManager::Entries(list);
        // An entry counts as highlighted when the image on its first child has exactly the
        // manager's selected colour. Positions come out in rising order, and an empty result means
        // that nothing is highlighted.
        for (size_t i = 0; i < entries.size(); ++i)
            if (entries[i]->GetChild(0)->GetComponent<engine::Image>()->color == parts.manager->selectedItemColor)
                out.push_back(int(i));
        return out;
    }
    // Asks for the tag's own flag, while PopupShown and Offers ask whether the object is active
    // together with its parents.
    static bool PriceTagShown(Node* entry) { return entry->GetComponent<ThemeItem>()->PriceTag->activeSelf(); }
    static std::string PriceText(Node* entry) {
        return entry->GetComponent<ThemeItem>()->PriceTag->GetComponentInChildren<engine::Text>(true)->text();
    }
    bool PopupShown() const { return parts.buyPopup->activeInHierarchy(); }
    bool Offers(const char* subPanel) const { return parts.buyPopup->FindDescendant(subPanel)->activeInHierarchy(); }
    // Reads the raw key instead of going through CoinManager, so a purchase is checked by what was
    // really stored.
    int Coins() { return prefs.GetInt("coin"); }

    std::shared_ptr<engine::Sprite> FaceOf(int set, int cardID) const { return assets.faceSets[size_t(set)][size_t(cardID)]; }
    // Yields an empty image if the sprite, its texture or the texture's image is missing. Two
    // missing pictures would therefore compare equal, which is why the first scene test asserts
    // the sprite before comparing pixels.
    static engine::ImageData Pixels(const std::shared_ptr<engine::Sprite>& sprite) {
        return sprite && sprite->texture && sprite->texture->image() ? *sprite->texture->image() : engine::ImageData{};
    }

    engine::MemoryPrefs prefs;
    klondike::GameSceneAssets assets;
    ShopPanel::Parts parts;
    // Owns the tree between Build and Start, after which the scene does. The raw pointers below
    // point into that tree and own nothing.
    std::unique_ptr<Node> pendingRoot;
    Node* uiRoot = nullptr;
    engine::Image* board = nullptr;
    Card* faceUp = nullptr;
    Card* faceDown = nullptr;
};

TEST_F(ThemeShopTest, StartShowsTheStoredChoicesAndWhatWasBought) {
    // Choice and purchase live under separate keys: "card_Face" holds the chosen 4, "CardFace" the
    // bought list "4,". The background has a choice but no bought list, and is still shown and
    // highlighted.
    prefs.SetInt("bg", 3);
    prefs.SetInt("card_Face", 4);
    prefs.SetString("CardFace", "4,");
    prefs.SetInt("card_Back", 1);
    prefs.SetString("CardBack", "1,");
    BuildAndStart();

    ASSERT_TRUE(board->sprite);
    EXPECT_EQ(Pixels(board->sprite), Pixels(klondike::GameSceneAssets::LoadBackground(3)));
    EXPECT_NE(Pixels(board->sprite), Pixels(klondike::GameSceneAssets::LoadBackground(0)));
    EXPECT_EQ(board->sprite->pivot, glm::vec2(0.5f, 0.5f));
    EXPECT_EQ(board->sprite->pixelsPerUnit, 100.0f);
    EXPECT_EQ(board->color, glm::vec4(1, 1, 1, 1));
    EXPECT_FALSE(parts.shop->activeSelf()) << "the shop waits for its button";

    OpenShop();
    EXPECT_EQ(Highlighted(parts.manager->CardFaceList), std::vector<int>{4});
    EXPECT_EQ(Highlighted(parts.manager->CardBackList), std::vector<int>{1});
    EXPECT_EQ(Highlighted(parts.manager->BackgroundList), std::vector<int>{3});
    EXPECT_FALSE(PriceTagShown(Face(4))) << "bought";
    EXPECT_FALSE(PriceTagShown(Face(0))) << "free";
    // Entry 2 is neither free nor in the bought list "4,", so it keeps its tag with the price.
    ASSERT_TRUE(PriceTagShown(Face(2)));
    EXPECT_EQ(PriceText(Face(2)), "500 ₹");
    // The set's own small picture, not a cell of its atlas: opening the shop
    // decodes no atlas, so no entry waits blank for one.
    auto preview = Face(2)->GetComponent<ThemeItem>()->itemImage->sprite;
    ASSERT_TRUE(preview && preview->texture);
    EXPECT_EQ(preview->texture->path(), engine::Resources::Path("faces/preview3.png")) << "the entry shows its preview";
    // A face sprite's texture is the whole atlas, 13 cells across, so any card of the set would do
    // for this comparison. A tenth of that width is far more than a small preview needs.
    EXPECT_LT(preview->texture->width(), FaceOf(2, 39)->texture->width() / 10);
    EXPECT_EQ(CountStartingWith("Exception"), 0);
}

TEST_F(ThemeShopTest, AStoredChoiceBeyondItsListLeavesTheLaterHighlightsOff) {
    prefs.SetInt("card_Face", 2);
    // Highlights are set for faces, then backs, then backgrounds. Position 9 lies beyond the
    // backs, so that step throws and is logged: the faces keep their highlight, and the
    // backgrounds are not reached although their choice of 1 is valid.
    prefs.SetInt("card_Back", 9);
    prefs.SetInt("bg", 1);
    BuildAndStart();
    OpenShop();
    EXPECT_GT(CountStartingWith("Exception UpdateUI: "), 0);
    EXPECT_EQ(Highlighted(parts.manager->CardFaceList), std::vector<int>{2});
    EXPECT_TRUE(Highlighted(parts.manager->CardBackList).empty());
    EXPECT_TRUE(Highlighted(parts.manager->BackgroundList).empty()) << "highlighted after the failing one";
}

TEST_F(ThemeShopTest, PurchaseTakesThePriceOnlyWhenTheBalanceSuffices) {
    // 500 + 1000 = 1500 coins. Entry 2 takes 500 and leaves 1000, entry 6 then costs too much, and
    // entry 5 costs exactly the 1000 that are left.
    prefs.SetInt("coin", kFace2Price + kFace5Price);
    BuildAndStart();
    OpenShop();

    // Enough coins: the pop-up offers the purchase.
    ASSERT_TRUE(Press("CardFaceItem2"));
    ASSERT_TRUE(PopupShown());
    EXPECT_TRUE(Offers("PurchaseItem"));
    EXPECT_FALSE(Offers("WatchVideo"));
    EXPECT_EQ(parts.buyPopup->FindDescendant("Cost")->GetComponent<engine::Text>()->text(), "500 ₹");
    EXPECT_EQ(UserPrefs::CardFace(), 0) << "offering applies nothing";
    ASSERT_TRUE(Press("BuyBtn"));
    EXPECT_FALSE(PopupShown());
    EXPECT_EQ(Coins(), kFace5Price);
    EXPECT_EQ(prefs.GetString("CardFace"), "2,");
    EXPECT_EQ(UserPrefs::CardFace(), 2);
    EXPECT_EQ(faceUp->cardImage->sprite, FaceOf(2, kAceOfClubs)) << "the cards took the new faces";
    EXPECT_FALSE(PriceTagShown(Face(2))) << "the rebuilt entry is bought";
    EXPECT_EQ(Highlighted(parts.manager->CardFaceList), std::vector<int>{2});
    // The rebuild after a purchase must replace the old entries; appending would leave more than
    // seven.
    EXPECT_EQ(ThemeManager::Entries(parts.manager->CardFaceList).size(), 7u);

    // Too few coins: the video is offered, and a stray buy takes nothing.
    ASSERT_TRUE(Press("CardFaceItem6"));
    EXPECT_TRUE(Offers("WatchVideo"));
    EXPECT_FALSE(Offers("PurchaseItem"));
    // Called directly because the buy button is hidden now. The purchase has to test the balance
    // itself and not rely on the pop-up having offered the right panel.
    parts.buyPopup->GetComponent<BuyItemManager>()->BuyItem();
    EXPECT_EQ(Coins(), kFace5Price);
    EXPECT_EQ(prefs.GetString("CardFace"), "2,");
    EXPECT_TRUE(PopupShown());
    ASSERT_TRUE(Press("CloseBuyItemBtn"));
    EXPECT_FALSE(PopupShown());
    EXPECT_TRUE(parts.shop->activeInHierarchy());

    // A price equal to the balance: bought, the balance reaches 0.
    ASSERT_TRUE(Press("CardFaceItem5"));
    EXPECT_TRUE(Offers("PurchaseItem"));
    ASSERT_TRUE(Press("BuyBtn"));
    EXPECT_EQ(Coins(), 0);
    // Each purchase appends its id with a comma of its own: "2," becomes "2,5,". The refused entry
    // 6 left no trace.
    EXPECT_EQ(prefs.GetString("CardFace"), "2,5,");
    EXPECT_EQ(UserPrefs::CardFace(), 5);
    EXPECT_EQ(Highlighted(parts.manager->CardFaceList), std::vector<int>{5});
    EXPECT_TRUE(PriceTagShown(Face(6)));
}

TEST_F(ThemeShopTest, AFreeEntryAppliesOnTheFirstTapAndABackRefreshesFaceDownCards) {
    prefs.SetInt("coin", kBack3Price);
    BuildAndStart();
    OpenShop();

    TapObject("CardFaceItem1");  // through the event system, as a finger would
    EXPECT_FALSE(PopupShown());
    EXPECT_EQ(UserPrefs::CardFace(), 1);
    EXPECT_EQ(klondike::CardSpriteHolder::cardFace, 1);
    EXPECT_EQ(faceUp->cardImage->sprite, FaceOf(1, kAceOfClubs));
    // No back has been chosen yet, so the face-down card shows back 0, the default.
    EXPECT_EQ(faceDown->cardImage->sprite, assets.backs[0]) << "a face-down card keeps showing its back";
    EXPECT_EQ(Highlighted(parts.manager->CardFaceList), std::vector<int>{1});

    TapObject("CardBackItem3");
    // Asserted first because TapObject, unlike Press, would tap even if the pop-up had not opened.
    ASSERT_TRUE(PopupShown());
    TapObject("BuyBtn");
    EXPECT_EQ(Coins(), 0);
    EXPECT_EQ(UserPrefs::CardBack(), 3);
    // A new back shows on the face-down card at once, while the face-up one keeps the face chosen
    // before.
    EXPECT_EQ(faceDown->cardImage->sprite, assets.backs[3]);
    EXPECT_EQ(faceUp->cardImage->sprite, FaceOf(1, kAceOfClubs));
    EXPECT_EQ(prefs.GetString("CardBack"), "3,");
    // The free face was stored as a choice under "card_Face"; since nothing was bought, no list of
    // faces came into being.
    EXPECT_FALSE(prefs.HasKey("CardFace")) << "each kind keeps its own list";
    EXPECT_EQ(Highlighted(parts.manager->CardBackList), std::vector<int>{3});
    EXPECT_EQ(Highlighted(parts.manager->CardFaceList), std::vector<int>{1});
}

TEST_F(ThemeShopTest, TheVideoOfferAsksTheAdvertisingHookAndCloses) {
    prefs.SetInt("coin", 0);
    BuildAndStart();
    OpenShop();

    // No advertising component: the button still closes the pop-up.
    ASSERT_TRUE(Press("BackgroundItem2"));
    ASSERT_TRUE(Offers("WatchVideo"));
    ASSERT_TRUE(Press("WatchVideoBtn"));
    EXPECT_FALSE(PopupShown());

    // The hook is set after the first round, so just the second press of the video button is
    // counted.
    int videos = 0;
    BuyItemManager::showRewardedVideo = [&videos] { ++videos; };
    ASSERT_TRUE(Press("BackgroundItem2"));
    ASSERT_TRUE(Press("WatchVideoBtn"));
    EXPECT_EQ(videos, 1);
    EXPECT_FALSE(PopupShown());
    // Asking for the video gives nothing by itself: no coins, no entry in the bought list, and the
    // choice stays at 0.
    EXPECT_EQ(Coins(), 0);
    EXPECT_FALSE(prefs.HasKey("Background"));
    EXPECT_EQ(UserPrefs::Background(), 0);
}

TEST_F(ThemeShopTest, ABackgroundThatCannotBeShownTintsTheTableAndKeepsTheChoice) {
    // Resources of our own: 1 good, 2 not Base64, 3 Base64 of no picture; 4 is missing.
    std::filesystem::path folder = std::filesystem::temp_directory_path() / "klondike-shop-test";
    std::filesystem::create_directories(folder / "BG");
    // Overwriting lets the test run again over a folder left behind by an earlier run that stopped
    // halfway.
    std::filesystem::copy_file(std::filesystem::path(KLONDIKE_ASSETS) / "BG" / "BG (1).txt", folder / "BG" / "BG (1).txt",
                               std::filesystem::copy_options::overwrite_existing);
    std::ofstream(folder / "BG" / "BG (2).txt") << "@@ not base64 @@";
    // This text decodes without trouble to the bytes of "hello", so the failure comes one step
    // later than for the file before it, when the bytes are read as a picture.
    std::ofstream(folder / "BG" / "BG (3).txt") << engine::Base64::Encode({'h', 'e', 'l', 'l', 'o'});
    // Built while the full asset folder is in use, so the backgrounds are all listed. The switch
    // comes afterwards, and loading then meets the bad files.
    Build();
    engine::Resources::SetAssetFolder(folder.string());
    Start();
    ASSERT_TRUE(board->sprite);
    // Kept to check by pointer that a failed change leaves the very same sprite in place.
    auto shown = board->sprite;
    const glm::vec4 green{0.35f, 0.8f, 0.35f, 1};

    // Ids count from 0 and files from 1, so 1, 2 and 3 stand for BG (2), BG (3) and BG (4): not
    // Base64, no picture, no file. Each must log exactly one more message and leave the stored
    // choice at 0.
    for (int bad : {1, 2, 3}) {
        int before = CountStartingWith("Exception: ");
        parts.manager->ChangeGameBoard(bad);
        EXPECT_EQ(CountStartingWith("Exception: "), before + 1) << bad;
        EXPECT_EQ(board->color, green) << bad;
        EXPECT_EQ(board->sprite, shown) << "the picture stays, tinted; background " << bad;
        EXPECT_EQ(UserPrefs::Background(), 0) << bad;
    }
    // A background that loads also takes the green tint off again.
    parts.manager->ChangeGameBoard(0);
    EXPECT_EQ(board->color, glm::vec4(1, 1, 1, 1));
    std::filesystem::remove_all(folder);
}

}  // namespace

namespace {

// A broken install lacks "BG (3)": the shop still lists every background
// there is, and the ones after the gap keep their ids, prices and choices.
TEST_F(ThemeShopTest, AMissingBackgroundIsSkippedAndTheRestAreListed) {
    namespace fs = std::filesystem;
    // The process id keeps test processes running at the same time out of each other's folder.
    fs::path folder = fs::temp_directory_path() / ("klondike-shop-gap-" + std::to_string(::getpid()));
    fs::create_directories(folder / "BG");
    for (int n : {1, 2, 4, 5}) {
        for (std::string name : {"BG (" + std::to_string(n) + ").txt", "preview" + std::to_string(n) + ".png"})
            fs::copy_file(fs::path(KLONDIKE_ASSETS) / "BG" / name, folder / "BG" / name,
                          fs::copy_options::overwrite_existing);
    }
    // Set before the tree is built, since that is when the list of backgrounds is read.
    engine::Resources::SetAssetFolder(folder.string());
    // Cleared so that the counts below cover this build alone, where the gap must be reported
    // exactly once.
    engine::Log::Clear();
    prefs.SetInt("bg", 3);
    prefs.SetInt("coin", 5000);
    BuildAndStart();

    std::vector<int> ids;
    for (Node* entry : ThemeManager::Entries(parts.manager->BackgroundList))
        ids.push_back(entry->GetComponent<ThemeItem>()->id);
    // BG (3) is id 2, so that id is left out and the later ones are not renumbered.
    EXPECT_EQ(ids, (std::vector<int>{0, 1, 3, 4}));
    EXPECT_EQ(engine::Log::Count(std::string(klondike::GameSceneAssets::kMissingBackgroundPrefix) + "BG/BG (3)"), 1);
    EXPECT_EQ(CountStartingWith(klondike::GameSceneAssets::kMissingBackgroundPrefix), 1);
    EXPECT_EQ(Pixels(board->sprite), Pixels(klondike::GameSceneAssets::LoadBackground(3)))
        << "the stored choice still shows BG (4)";

    OpenShop();
    // The stored choice 3 is an id. With id 2 gone, its entry sits at position 2.
    EXPECT_EQ(Highlighted(parts.manager->BackgroundList), std::vector<int>{2}) << "the entry of id 3";
    // Button names carry the id as well: this is the entry of BG (5), at position 3 of the list.
    // Counting by position instead would sell it at another background's price.
    ASSERT_TRUE(Press("BackgroundItem4"));
    EXPECT_TRUE(Offers("PurchaseItem"));
    ASSERT_TRUE(Press("BuyBtn"));
    EXPECT_EQ(Coins(), 5000 - 1000) << "BG (5)'s own price";
    EXPECT_EQ(UserPrefs::Background(), 4);
    EXPECT_EQ(Highlighted(parts.manager->BackgroundList), std::vector<int>{3});
    fs::remove_all(folder);
}

}  // namespace

namespace {

// A web page starts without most face sets and backgrounds: the shop still
// offers them, fetches one when it is chosen (the entry says so meanwhile),
// applies it when it arrives, and after a failure says so and fetches again
// on the next tap; nothing is applied or stored before the art is there.
TEST_F(ThemeShopTest, AHeldBackSetIsFetchedWhenChosenAndAFailureIsRetriedByATap) {
    // Files count from 1 and ids from 0: set4 is face entry 3, and BG (2) is background entry 1.
    const std::string highContrast = "faces/set4.png", secondTable = "BG/BG (2).txt";
    HeldBackAssets files({highContrast, secondTable});
    // Replaces what SetUp loaded, and must come before Build, which hands these assets to the card
    // holder and the shop.
    assets = klondike::GameSceneAssets::Load(files.folder());
    prefs.SetInt("coin", 5000);
    BuildAndStart();
    OpenShop();
    ASSERT_EQ(ThemeManager::Entries(parts.manager->BackgroundList).size(), 5u) << "the held-back table is offered";
    // Takes the entry as an argument, because the list is rebuilt by a purchase and a stored
    // pointer would go stale.
    auto status = [&](Node* entry) { return entry->GetComponent<ThemeItem>()->DownloadStatus; };
    auto statusText = [&](Node* entry) { return status(entry)->GetComponentInChildren<engine::Text>(true)->text(); };
    EXPECT_FALSE(status(Face(3))->activeSelf());
    EXPECT_TRUE(Face(3)->GetComponent<ThemeItem>()->itemImage->sprite) << "its preview shows before its atlas is there";

    ASSERT_TRUE(Press("CardFaceItem3"));
    EXPECT_EQ(files.requests(), std::vector<std::string>{highContrast});
    EXPECT_TRUE(status(Face(3))->activeSelf());
    EXPECT_EQ(statusText(Face(3)), ThemeItem::kLoadingText);
    EXPECT_EQ(klondike::CardSpriteHolder::cardFace, 0) << "nothing changes before the art is in";
    EXPECT_EQ(UserPrefs::CardFace(), 0);
    // The press itself succeeds; what must not happen is a second request while the first is under
    // way.
    ASSERT_TRUE(Press("CardFaceItem3"));
    EXPECT_EQ(files.requests().size(), 1u) << "a second tap waits for the same download";

    // The outcome is set here, delivered by Poll and then followed by a frame, so the checks come
    // after all three.
    files.Fail(highContrast);
    files.Poll();  // the game's loop does it before each frame's input
    Step();
    EXPECT_TRUE(status(Face(3))->activeSelf()) << "never a blank: the entry says it failed";
    EXPECT_EQ(statusText(Face(3)), ThemeItem::kFailedText);
    // The status line stays up with the failure text, but the spinner goes, as nothing is loading
    // any more.
    EXPECT_FALSE(Face(3)->GetComponent<ThemeItem>()->DownloadSpinner->activeSelf());
    EXPECT_EQ(klondike::CardSpriteHolder::cardFace, 0);

    ASSERT_TRUE(Press("CardFaceItem3"));
    EXPECT_EQ(files.requests().size(), 2u) << "the tap retries";
    EXPECT_EQ(statusText(Face(3)), ThemeItem::kLoadingText);
    files.Arrive(highContrast);
    files.Poll();
    Step();
    EXPECT_FALSE(status(Face(3))->activeSelf());
    EXPECT_EQ(klondike::CardSpriteHolder::cardFace, 3);
    EXPECT_EQ(UserPrefs::CardFace(), 3);
    auto shown = faceUp->node()->GetComponent<engine::Image>()->sprite;
    ASSERT_TRUE(shown && shown->texture);
    EXPECT_EQ(shown->texture->path(), engine::Resources::Path(highContrast)) << "the face-up card shows the new set";
    EXPECT_EQ(Highlighted(parts.manager->CardFaceList), std::vector<int>{3});

    // Bought while held back: paid at once, shown when it arrives; a later
    // choice made meanwhile wins over the late arrival.
    ASSERT_TRUE(Press("BackgroundItem1"));
    ASSERT_TRUE(Press("BuyBtn"));
    // Face 3 was free, so the balance was still 5000 and now stands at 4600, although the picture
    // has yet to arrive.
    EXPECT_EQ(Coins(), 5000 - 400);
    EXPECT_EQ(files.requests().back(), secondTable);
    EXPECT_TRUE(status(Backdrop(1))->activeSelf()) << "the rebuilt list still shows the download";
    // Chosen while BG (2) is still on its way. When that arrives, its loading sign goes away, but
    // the stored choice must stay at 0.
    ASSERT_TRUE(Press("BackgroundItem0"));
    files.Arrive(secondTable);
    files.Poll();
    Step();
    EXPECT_EQ(UserPrefs::Background(), 0);
    EXPECT_FALSE(status(Backdrop(1))->activeSelf());
    // Bought earlier and loaded by now, so a single press applies it, with neither a pop-up nor a
    // download in between.
    ASSERT_TRUE(Press("BackgroundItem1"));
    EXPECT_EQ(UserPrefs::Background(), 1) << "there now: applied at once";
    EXPECT_EQ(Pixels(board->sprite), Pixels(klondike::GameSceneAssets::LoadBackground(1)));
}

}  // namespace
