/*
 * Checks the easing functions, the point-to-line helpers and the tolerance comparisons of Mathfx
 * against values worked out by hand. The easings share the signature (start, end, value), so they
 * can be tabled as function pointers and run through one loop. Special attention goes to fractions
 * outside 0 to 1, where some easings clamp and others extrapolate, and to degenerate input that
 * could divide by zero.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "motion/Mathfx.h"

using klondike::Mathfx;

namespace {

using Ease = float (*)(float, float, float);

// One call of an easing, with value as the fraction of the way from start to end.
struct EaseCase {
    std::string label;
    Ease ease;
    float start, end, value;
    float expected;
};

// Hermite weighs the way by v*v*(3 - 2v): at 0.25 that is 0.0625 * 2.5 = 0.15625, or 1.5625 of 10.
// Clerp takes the shorter way round a circle of 360 and does not wrap its result, so halfway from
// 350 to 10 is 360 and not 0.
TEST(MathfxTest, EasingFunctionsGiveTheirValues) {
    const std::vector<EaseCase> cases = {
        {"hermite mid", &Mathfx::Hermite, 0, 10, 0.5f, 5.0f},
        {"hermite quarter", &Mathfx::Hermite, 0, 10, 0.25f, 1.5625f},
        {"hermite three quarters", &Mathfx::Hermite, 0, 10, 0.75f, 8.4375f},
        {"hermite at 2 weighs -4, clamped to 0", &Mathfx::Hermite, 0, 10, 2.0f, 0.0f},
        {"sinerp mid", &Mathfx::Sinerp, 0, 10, 0.5f, 7.0710678f},
        {"sinerp end", &Mathfx::Sinerp, 2, 4, 1.0f, 4.0f},
        {"coserp mid", &Mathfx::Coserp, 0, 10, 0.5f, 2.9289322f},
        {"coserp end", &Mathfx::Coserp, 2, 4, 1.0f, 4.0f},
        {"berp start", &Mathfx::Berp, 3, 7, 0.0f, 3.0f},
        {"berp end", &Mathfx::Berp, 3, 7, 1.0f, 7.0f},
        {"berp overshoots at mid", &Mathfx::Berp, 0, 1, 0.5f, 1.0510158f},
        {"berp quarter", &Mathfx::Berp, 0, 1, 0.25f, 0.6633367f},
        {"berp clamps above 1", &Mathfx::Berp, 0, 1, 1.7f, 1.0f},
        {"lerp mid", &Mathfx::Lerp, 0, 10, 0.5f, 5.0f},
        {"lerp is not clamped above", &Mathfx::Lerp, 0, 10, 1.5f, 15.0f},
        {"lerp is not clamped below", &Mathfx::Lerp, 0, 10, -0.5f, -5.0f},
        {"clerp 350 to 10 goes up through 360", &Mathfx::Clerp, 350, 10, 0.5f, 360.0f},
        {"clerp 10 to 350 goes down through 0", &Mathfx::Clerp, 10, 350, 0.5f, 0.0f},
        {"clerp 350 to 10, quarter", &Mathfx::Clerp, 350, 10, 0.25f, 355.0f},
        {"clerp within 180 is plain", &Mathfx::Clerp, 0, 90, 0.5f, 45.0f},
        {"clerp exactly 180 apart is plain", &Mathfx::Clerp, 0, 180, 0.5f, 90.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_NEAR(c.ease(c.start, c.end, c.value), c.expected, 1e-5f);
    }
}

// A tween's last step may hand the easing a slightly negative fraction, with
// the target as `start` and the tween's start value as `end`.
TEST(MathfxTest, NegativeFractionLandsBeyondOnOrBeforeTheTarget) {
    enum class Lands { beyond, on, before };
    struct Case {
        std::string label;
        Ease ease;
        Lands lands;
    };
    const std::vector<Case> cases = {
        {"hermite", &Mathfx::Hermite, Lands::before}, {"sinerp", &Mathfx::Sinerp, Lands::on},
        {"coserp", &Mathfx::Coserp, Lands::before},   {"berp", &Mathfx::Berp, Lands::on},
        {"clerp", &Mathfx::Clerp, Lands::beyond},     {"lerp", &Mathfx::Lerp, Lands::beyond},
    };
    // Lerp gives 10 + (0 - 10) * -0.05 = 10.5, past the target. Hermite's weight is 0.0025 * 3.1 =
    // 0.00775, positive although t is negative, so it gives 9.9225 and falls short. Sinerp and
    // Berp clamp to the start and land exactly on 10.
    const float target = 10.0f, from = 0.0f, t = -0.05f;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        float v = c.ease(target, from, t);
        switch (c.lands) {
            case Lands::beyond: EXPECT_GT(v, target); break;
            case Lands::on: EXPECT_EQ(v, target); break;
            case Lands::before:
                EXPECT_LT(v, target);
                // Falling short must stay small: Hermite misses by about 0.08 and Coserp by about
                // 0.03.
                EXPECT_GT(v, target - 0.2f);
                break;
        }
    }
}

// The result is a weight from 0 to 1, clamped outside the interval. For x = 2.5 in 0 to 10 the
// fraction is 0.25 and the weight 0.0625 * 2.5 = 0.15625.
TEST(MathfxTest, SmoothStepRisesFromMinToMax) {
    struct Case {
        float x, min, max, expected;
    };
    const std::vector<Case> cases = {
        {5, 0, 10, 0.5f}, {2.5f, 0, 10, 0.15625f}, {-1, 0, 10, 0.0f}, {20, 0, 10, 1.0f}, {0, 0, 10, 0.0f},
        {10, 0, 10, 1.0f}, {4, 2, 6, 0.5f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "x=" << c.x << " in " << c.min << ".." << c.max);
        EXPECT_NEAR(Mathfx::SmoothStep(c.x, c.min, c.max), c.expected, 1e-6f);
    }
}

TEST(MathfxTest, SmoothStepOfAnEmptyIntervalIsZeroNotNaN) {
    // At x = 3 a plain (x - min) / (max - min) would be 0 / 0. The values on either side make sure
    // that the answer does not depend on x.
    for (float x : {2.0f, 3.0f, 4.0f}) EXPECT_EQ(Mathfx::SmoothStep(x, 3.0f, 3.0f), 0.0f);
}

// NearestPoint projects onto the endless line, while NearestPointStrict stops at the ends: a point
// at x = 15 gives 15 on the line from 0 to 10, but 10 on the segment. On the diagonal, (3, 1)
// projects to (2, 2).
TEST(MathfxTest, NearestPointOnLineAndOnSegment) {
    struct Case {
        std::string label;
        glm::vec3 start, end, point, onLine, onSegment;
    };
    const std::vector<Case> cases = {
        {"inside", {0, 0, 0}, {10, 0, 0}, {5, 3, 0}, {5, 0, 0}, {5, 0, 0}},
        {"past the end", {0, 0, 0}, {10, 0, 0}, {15, 3, 0}, {15, 0, 0}, {10, 0, 0}},
        {"before the start", {0, 0, 0}, {10, 0, 0}, {-5, 2, 1}, {-5, 0, 0}, {0, 0, 0}},
        {"diagonal line", {1, 1, 0}, {3, 3, 0}, {3, 1, 0}, {2, 2, 0}, {2, 2, 0}},
        {"point on the line", {0, 0, 0}, {0, 0, 4}, {0, 0, 2}, {0, 0, 2}, {0, 0, 2}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        glm::vec3 line = Mathfx::NearestPoint(c.start, c.end, c.point);
        glm::vec3 segment = Mathfx::NearestPointStrict(c.start, c.end, c.point);
        for (int i = 0; i < 3; ++i) {
            EXPECT_NEAR(line[i], c.onLine[i], 1e-5f);
            EXPECT_NEAR(segment[i], c.onSegment[i], 1e-5f);
        }
    }
}

// With start equal to end there is no direction to normalize, and the result must be the start
// itself, free of NaN. The comparison is exact for that reason.
TEST(MathfxTest, NearestPointOfALineThatIsAPointIsItsStart) {
    glm::vec3 start{2, 3, 4};
    glm::vec3 point{7, -1, 0};
    EXPECT_EQ(Mathfx::NearestPoint(start, start, point), start);
    EXPECT_EQ(Mathfx::NearestPointStrict(start, start, point), start);
}

TEST(MathfxTest, BounceDecaysToZeroAtOne) {
    EXPECT_EQ(Mathfx::Bounce(1.0f), 0.0f);
    // 6.28 is slightly less than two pi, so the bounce starts at about 0.003 instead of 0.
    EXPECT_FLOAT_EQ(Mathfx::Bounce(0.0f), std::abs(std::sin(6.28f)));
    EXPECT_GT(Mathfx::Bounce(0.0f), 0.0f);
    EXPECT_LT(Mathfx::Bounce(0.0f), 0.01f);
    EXPECT_NEAR(Mathfx::Bounce(0.5f), 0.4999872f, 1e-4f);
}

TEST(MathfxTest, ApproxIsStrictlyWithinRange) {
    EXPECT_TRUE(Mathfx::Approx(1.0f, 1.05f, 0.1f));
    EXPECT_TRUE(Mathfx::Approx(1.05f, 1.0f, 0.1f));
    // The difference is exactly the range, and that is already too far.
    EXPECT_FALSE(Mathfx::Approx(1.0f, 2.0f, 1.0f));
    EXPECT_FALSE(Mathfx::Approx(1.0f, 1.5f, 0.1f));

    // The distance is exactly 5, from sides of 3 and 4, so a range of 5 fails and 5.01 passes.
    EXPECT_FALSE(Mathfx::Approx(glm::vec3(0), glm::vec3(3, 4, 0), 5.0f));
    EXPECT_TRUE(Mathfx::Approx(glm::vec3(0), glm::vec3(3, 4, 0), 5.01f));
    EXPECT_TRUE(Mathfx::Approx(glm::vec3(1, 1, 1), glm::vec3(1, 1, 1.5f), 0.6f));
    // Each component is off by 0.4, less than the range, but the distance is 0.4 * sqrt(3), about
    // 0.69. Vectors are compared by distance, not component by component.
    EXPECT_FALSE(Mathfx::Approx(glm::vec3(1, 1, 1), glm::vec3(1.4f, 1.4f, 1.4f), 0.6f));
}

}  // namespace
