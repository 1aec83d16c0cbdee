#pragma once
#include <array>

#include <glm/glm.hpp>

namespace klondike {

// Every tuning constant of the game, in one static table.
struct Constants {
    // ---- the deck and the deal
    static constexpr int CARDS_IN_DECK = 52;
    static constexpr int CARDS_IN_COLOR = 13;
    // Cards of a complete foundation.
    static constexpr int NUMBER_OF_FULL_COLOR_CARDS = 13;
    static constexpr int CARDS_COLORS = 4;
    static constexpr int NUMBER_OF_TABLEAUS = 7;
    // Position in the dealt order of the first stock card.
    static constexpr int STOCK_START_INDEX = 28;
    // Positions in the dealt order of the seven face-up tableau cards (the last of each column).
    static constexpr std::array<int, 7> availableCardsIndexes{0, 2, 5, 9, 14, 20, 27};
    static constexpr float DEAL_ANIM_TIME = 0.06666667f;  // one card's deal flight (1/15 s)

    // ---- points (standard score, and the Vegas dollars per card)
    static constexpr int WASTE2TABLEAU_POINTS = 5;
    static constexpr int FOUNDATION2TABLEAU_POINTS = -15;
    static constexpr int WASTE2FOUNDATIONS_POINTS = 15;
    static constexpr int TABLEAU2FOUNDATIONS_POINTS = 10;
    static constexpr int TURN_OVER_CARD_POINTS = 5;
    static constexpr int VEGAS_SCORE_PER_CARD = 5;
    static constexpr int VEGAS_START_SCORE = -52;

    // ---- animation times, in seconds of game time
    static constexpr float MOVE_ANIM_TIME = 0.2f;   // a drop, a return, a tap-to-move flight
    static constexpr float ANIM_TIME = 0.15f;       // one half of a card's turn
    static constexpr float STOCK_ANIM_TIME = 0.15f; // stock to waste and back
    static constexpr float STOCK_FLIP_TIME = 0.075f;
    static constexpr float UNDO_STOCK_ANIM_TIME = 0.3f;
    static constexpr float HINT_ANIM_TIME = 0.5f;
    static constexpr float SHAKE_ANIM_TIME = 0.2f;
    static constexpr float AUTOCOMPLETE_TIME_SCALE = 1.5f;
    static constexpr float SOUND_LOCK_TIME = 0.075f;

    // ---- layout, in canvas units
    static constexpr float TABLEAU_SPACING = -127.7778f;
    static constexpr float LANDSCAPE_TABLEAU_SPACING = -139.0f;
    static constexpr float TOP_BAR_SIZE = 80.0f;
    static constexpr glm::vec2 baseCardSize{127.7778f, 180.0f};
    static constexpr glm::vec2 vectorHalf{0.5f, 0.5f};

    // ---- coins
    static constexpr int INIT_COIN = 15000000;
    static constexpr int WIN_REWARD_COIN = 50;
    static constexpr int AD_REWARD = 30;

    // ---- stored keys of the theme choices
    static constexpr const char* cardFace = "card_Face";
    static constexpr const char* cardBack = "card_Back";
    static constexpr const char* background = "bg";
};

}  // namespace klondike
