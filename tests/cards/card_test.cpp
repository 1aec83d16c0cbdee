// Faces and flips, the reset, taps and the shake.
#include <gtest/gtest.h>

#include "cards/CardSpriteHolder.h"
#include "cards/CardTableFixture.h"
#include "table/BoardManager.h"

using namespace klondike;
using CV = Enums::CardValue;
using CC = Enums::CardColor;

namespace {

// Adds a sprite holder filled with blank pictures. Each picture is an object of its own, so
// comparing addresses tells which face or back a card shows.
class CardTest : public CardTableFixture {
protected:
    CardTest() {
        auto holderNode = std::make_unique<engine::Node>("CardSpriteHolder");
        holder = holderNode->AddComponent<CardSpriteHolder>();
        // Every face set gets 52 entries, because cards index it by cardID from 0 to 51.
        for (auto& set : holder->faceSets)
            for (int i = 0; i < 52; ++i) set.push_back(std::make_shared<engine::Sprite>());
        for (int i = 0; i < 3; ++i) holder->CardBackSprite.push_back(std::make_shared<engine::Sprite>());
        root->AddChild(std::move(holderNode));
        // The chosen face and back are static, so they are set here and again in the destructor to
        // keep one test's choice out of the next.
        CardSpriteHolder::cardFace = 0;
        CardSpriteHolder::cardBack = 0;
    }
    ~CardTest() override {
        CardSpriteHolder::cardFace = 0;
        CardSpriteHolder::cardBack = 0;
        // Put back here rather than in the test that switches it off, so that it is also restored
        // when that test stops early.
        BoardManager::IsClickOn = true;
    }

    const engine::Sprite* Shown(Card* card) { return card->cardImage->sprite.value().get(); }
    const engine::Sprite* Face(int set, const Card* card) { return holder->faceSets[set][card->cardID].get(); }
    // The dot product with the identity is the cosine of half the turn, and abs is needed because
    // q and -q are the same rotation. The limit 0.9999 lets turns below about 1.6 degrees count as
    // upright.
    bool Rotated(Card* card) { return glm::abs(glm::dot(N(card)->rotation(), glm::quat(1, 0, 0, 0))) < 0.9999f; }

    // Tap handling as the event system calls it.
    void Tap(Card* card) { card->OnPointerClick(engine::PointerEventData{}); }

    CardSpriteHolder* holder = nullptr;
};

TEST_F(CardTest, RotationFlipShowsTheFaceHalfWayAndEndsUprightThenRunsItsCallbackAFrameLater) {
    Card* card = MakeCard(CC::hearts, CV::Two, N(tableaus[0]), false);
    ASSERT_EQ(Shown(card), holder->CardBackSprite[0].get());
    int calls = 0;
    card->RegisterOnReverseAnimationFinishCB([&] { ++calls; });
    float start = engine::Time::time;
    // The duration is for one half of the flip: the face is due at 0.15 s and the card is upright
    // again at 0.30 s.
    card->RotateCard(0.15f);

    // -1 means not seen yet; the loop stores the first frame at which each event shows.
    float faceAt = -1, uprightAt = -1, callbackAt = -1;
    bool mirrored = false;
    while (engine::Time::time - start < 0.6f) {
        Step();
        float t = engine::Time::time - start;
        if (faceAt < 0 && Shown(card) == Face(0, card)) faceAt = t;
        // The mirrored phase has to be seen first, because a card that has not begun to turn would
        // already pass the upright check on the next line.
        if (N(card)->localScale().x < 0) mirrored = true;
        if (mirrored && uprightAt < 0 && N(card)->localScale().x > 0 && !Rotated(card)) uprightAt = t;
        if (callbackAt < 0 && calls == 1) callbackAt = t;
    }
    const float frame = 1.0f / 60.0f;
    EXPECT_GE(faceAt, 0.15f - 1e-4f);
    // The slack covers the frames on which the steps can fall: 0.15 s plus 2.5 frames is about
    // 0.192 s, and 0.30 s plus 3.5 frames is about 0.358 s.
    EXPECT_LE(faceAt, 0.15f + 2.5f * frame);
    EXPECT_GE(uprightAt, 0.30f - 1e-4f);
    EXPECT_LE(uprightAt, 0.30f + 3.5f * frame);
    // Both times are read on frame boundaries, so the one-frame gap can be checked almost exactly.
    EXPECT_NEAR(callbackAt - uprightAt, frame, 1e-4f);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(card->isReversed());
    EXPECT_TRUE(TakesInput(card));
    // The flip must also update the card's recorded state, not just the picture.
    EXPECT_EQ(card->lastGoodParametres.isReverse, false);
}

TEST_F(CardTest, StockFlipSwapsThePictureWithoutRotatingAtTheTimedMoments) {
    Card* card = MakeCard(CC::spades, CV::Ace, N(stock), false);
    int calls = 0;
    card->RegisterOnReverseAnimationFinishCB([&] { ++calls; });
    float start = engine::Time::time;
    card->RotateStockCard(0.075f);

    float faceAt = -1, callbackAt = -1;
    bool everRotated = false;
    while (engine::Time::time - start < 0.4f) {
        Step();
        float t = engine::Time::time - start;
        everRotated = everRotated || Rotated(card);
        if (faceAt < 0 && Shown(card) == Face(0, card)) faceAt = t;
        if (callbackAt < 0 && calls == 1) callbackAt = t;
    }
    const float frame = 1.0f / 60.0f;
    EXPECT_FALSE(everRotated);
    // The moments scale with the 0.075 passed in: 1.1 * 0.075 = 0.0825 for the picture and 2.1 *
    // 0.075 = 0.1575 for the end, with the callback one frame later.
    EXPECT_GE(faceAt, 0.0825f);
    EXPECT_LT(faceAt, 0.0825f + frame);
    EXPECT_GE(callbackAt, 0.1575f + frame);
    EXPECT_LT(callbackAt, 0.1575f + 2 * frame + 1e-4f);
    EXPECT_EQ(N(card)->localScale(), glm::vec3(1.0f));
}

TEST_F(CardTest, ResetStopsAStockFlipAndLeavesTheCardFaceDownWithNoCallbacks) {
    Card* card = MakeCard(CC::spades, CV::Ace, N(stock), false);
    int flips = 0, moves = 0;
    card->RegisterOnReverseAnimationFinishCB([&] { ++flips; });
    card->RotateStockCard(0.075f);
    // The flight needs its destination before MoveCard starts it.
    card->SetReturnPoint(N(waste), glm::vec3(0.0f));
    card->RegisterOnAnimationFinishCB([&] { ++moves; });
    card->MoveCard(0.15f);
    // At 0.05 s both are still under way: the picture would change at 0.0825 s and the flight
    // lasts 0.15 s.
    Advance(0.05f);

    N(card)->SendMessage("ResetState");
    // Longer than either would have needed, so a flip or flight that outlived the reset would have
    // shown itself by now.
    Advance(0.4f);
    EXPECT_TRUE(card->isReversed());
    EXPECT_EQ(Shown(card), holder->CardBackSprite[0].get());
    EXPECT_EQ(N(card)->localScale(), glm::vec3(1.0f));
    EXPECT_EQ(N(card)->parent(), N(stock)) << "the flight was stopped as well";
    EXPECT_EQ(flips, 0);
    EXPECT_EQ(moves, 0);
    EXPECT_FALSE(TakesInput(card));
    EXPECT_EQ(card->previousParent.Get(), N(stock));
}

TEST_F(CardTest, NewFacesAndBacksShowOnlyOnTheSideThatIsUp) {
    Card* down = MakeCard(CC::clubs, CV::Seven, N(tableaus[0]), false);
    Card* up = MakeCard(CC::clubs, CV::Eight, N(tableaus[1]), true);

    CardSpriteHolder::cardFace = 1;
    CardSpriteHolder::cardBack = 2;
    // Changing the static choice does not repaint cards already on the table; the two messages do.
    tableNode->BroadcastMessage("RefreshCardFaces", {}, false);
    tableNode->BroadcastMessage("RefreshCardBack", {}, false);
    EXPECT_EQ(Shown(down), holder->CardBackSprite[2].get());
    EXPECT_EQ(Shown(up), Face(1, up));

    // Turning a card must pick up the new choice as well, not a picture kept from before the
    // change.
    down->SetIsReversed(false);
    EXPECT_EQ(Shown(down), Face(1, down));
    up->SetIsReversed(true);
    EXPECT_EQ(Shown(up), holder->CardBackSprite[2].get());

    // An unknown face set falls back to the first.
    CardSpriteHolder::cardFace = 9;
    down->RefreshCardFaces();
    EXPECT_EQ(Shown(down), Face(0, down));
}

TEST_F(CardTest, TapOnAWasteCardThatFitsNowhereShakesItAndEndsTheRequestAtOnce) {
    MakeCard(CC::clubs, CV::Seven, N(waste));
    Card* top = MakeCard(CC::hearts, CV::Seven, N(waste));
    waste->RefreshChildren();
    Advance(0.2f);
    // The shake has to end where it began, so the test first makes sure that the card rests at the
    // pile's origin.
    ASSERT_EQ(N(top)->localPosition(), glm::vec3(0.0f));

    Tap(top);
    EXPECT_TRUE(top->isShaking);
    // The queue is free while the shake still runs, so a refused tap does not hold up later
    // requests.
    EXPECT_TRUE(queue->IsIdle());
    Advance(0.1f);
    Tap(top);  // restarts the shake
    // Now 0.25 s after the first tap, when that shake would be over, but 0.15 s after the second.
    // The next 0.1 s takes the second past its 0.2 s as well.
    Advance(0.15f);
    EXPECT_TRUE(top->isShaking) << "the second tap started a fresh 0.2 s shake";
    Advance(0.1f);
    EXPECT_FALSE(top->isShaking);
    EXPECT_NEAR(glm::length(N(top)->localPosition()), 0.0f, 1e-3f);
}

TEST_F(CardTest, TapsThatDoNothing) {
    Card* onFoundation = MakeCard(CC::hearts, CV::Ace, N(foundations[0]));
    MakeCard(CC::clubs, CV::Seven, N(tableaus[0]));
    Card* inColumn = MakeCard(CC::hearts, CV::Seven, N(tableaus[0]));
    Card* underWasteTop = MakeCard(CC::spades, CV::Two, N(waste));
    MakeCard(CC::spades, CV::Three, N(waste));

    // Cards with no proper place for tap-to-move are not even queued.
    queue->SetAnimationStatus(AnimationStatus::inProgress);
    // While the queue is marked busy a request would wait in actionQueue, so an empty list proves
    // that the tap made none.
    Tap(onFoundation);
    Tap(underWasteTop);
    EXPECT_TRUE(queue->actionQueue.empty());
    // Clears the busy mark, without which the next tap's request would be left waiting.
    queue->ResetState();

    // Tap-to-move off: the request runs and ends, nothing moves or shakes.
    BoardManager::IsClickOn = false;
    Tap(inColumn);
    EXPECT_TRUE(queue->IsIdle());
    EXPECT_FALSE(inColumn->isShaking);
    EXPECT_EQ(N(inColumn)->parent(), N(tableaus[0]));
}

TEST_F(CardTest, TapOnACardCarriedByAShakingCardEndsThatShakeFirst) {
    Card* nine = MakeCard(CC::hearts, CV::Nine, N(tableaus[0]));
    Card* eight = MakeCard(CC::clubs, CV::Eight, N(tableaus[0]));
    // Lets the column lay the cards out before the shake takes its starting position.
    Step();
    nine->ShakeCardAnim();
    ASSERT_EQ(N(eight)->parent(), N(nine));

    // The Eight is a child of the shaking Nine at this point. It has to be back in the column
    // before the tap is handled, or it would be treated as lying on no pile.
    Tap(eight);
    EXPECT_FALSE(nine->isShaking);
    EXPECT_EQ(N(eight)->parent(), N(tableaus[0]));
    EXPECT_EQ(N(eight)->GetSiblingIndex(), 1);
    EXPECT_TRUE(eight->isShaking) << "handled as a tap on a column card that fits nowhere";
}

TEST_F(CardTest, ShakeCarriesTheCardsOnItAndEveryWayOfEndingItPutsThemBack) {
    Card* nine = MakeCard(CC::hearts, CV::Nine, N(tableaus[0]));
    MakeCard(CC::clubs, CV::Eight, N(tableaus[0]));
    MakeCard(CC::diamonds, CV::Seven, N(tableaus[0]));
    Step();
    const auto column = Names(N(tableaus[0]));
    const glm::vec3 home = N(nine)->localPosition();

    // 1. the shake runs out; 2. an orientation change stops it; 3. a drag begins on it.
    nine->ShakeCardAnim();
    // The Eight and the Seven both hang directly on the Nine, not one on the other.
    EXPECT_EQ(N(nine)->childCount(), 2u);
    Advance(0.25f);
    EXPECT_EQ(Names(N(tableaus[0])), column);
    EXPECT_NEAR(glm::distance(N(nine)->localPosition(), home), 0.0f, 1e-3f);

    nine->ShakeCardAnim();
    // A quarter of the 0.2 s shake, so the stop arrives with the card on the move.
    Advance(0.05f);
    root->BroadcastMessage("StopCardAnim", {}, false);
    EXPECT_FALSE(nine->isShaking);
    EXPECT_EQ(Names(N(tableaus[0])), column);
    EXPECT_NEAR(glm::distance(N(nine)->localPosition(), home), 0.0f, 1e-3f);

    nine->ShakeCardAnim();
    Advance(0.05f);
    engine::PointerEventData data;
    data.position = data.pressPosition = glm::vec2(N(nine)->position());
    nine->OnBeginDrag(data);
    EXPECT_FALSE(nine->isShaking);
    EXPECT_EQ(N(nine)->parent(), undoHolder);
    // Ending the shake returns the cards to the column, and the drag then picks them up again in
    // the same order.
    EXPECT_EQ(Names(N(nine)), (std::vector<std::string>{"clubs_Eight", "diamonds_Seven"}));
    // The shake had 0.15 s left when the drag began, so a leftover ending would have acted within
    // this time.
    Advance(0.3f);
    EXPECT_EQ(N(nine)->parent(), undoHolder) << "the ended shake does not pull the card back";
}

}  // namespace
