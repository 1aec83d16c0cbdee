#pragma once

namespace klondike {

// Typed access to the stored theme choices.
class UserPrefs {
public:
    static int CardFace();
    static void SetCardFace(int value);
    static int CardBack();
    static void SetCardBack(int value);
    static int Background();
    static void SetBackground(int value);
};

}  // namespace klondike
