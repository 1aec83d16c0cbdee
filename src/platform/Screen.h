#pragma once
#include <algorithm>

namespace engine {

// The screen the game sees: its size in pixels and the device orientation.
// On the desktop both follow the window (taller than wide is portrait).
class Screen {
public:
    // The smallest screen the game lays out: 320×480 standing, 480×320 lying.
    static constexpr int kMinimumShortSide = 320;
    static constexpr int kMinimumLongSide = 480;

    enum class Orientation { Unknown, Portrait, PortraitUpsideDown, LandscapeLeft, LandscapeRight, AutoRotation };

    static int width() { return width_; }
    static int height() { return height_; }
    // Sets the size, raised to the minimum of its orientation; the device
    // orientation follows the aspect.
    static void SetSize(int width, int height);
    // A size raised, side by side, to the minimum of its orientation.
    static void ClampToMinimum(int& width, int& height);
    static Orientation deviceOrientation() { return deviceOrientation_; }
    static bool IsPortrait() { return height_ >= width_; }

    // Orientation requests (the desktop accepts them and changes nothing).
    static Orientation orientation() { return requested_; }
    static void SetOrientation(Orientation o) { requested_ = o; }
    static inline bool autorotateToPortrait = true;
    static inline bool autorotateToLandscapeLeft = true;
    static inline bool autorotateToLandscapeRight = true;
    static inline bool autorotateToPortraitUpsideDown = false;

private:
    static inline int width_ = 540;
    static inline int height_ = 960;
    static inline Orientation deviceOrientation_ = Orientation::Portrait;
    static inline Orientation requested_ = Orientation::AutoRotation;
};

inline void Screen::ClampToMinimum(int& width, int& height) {
    bool standing = height >= width;
    width = std::max(width, standing ? kMinimumShortSide : kMinimumLongSide);
    height = std::max(height, standing ? kMinimumLongSide : kMinimumShortSide);
}

inline void Screen::SetSize(int width, int height) {
    ClampToMinimum(width, height);
    width_ = width;
    height_ = height;
    deviceOrientation_ = height >= width ? Orientation::Portrait : Orientation::LandscapeLeft;
}

}  // namespace engine
