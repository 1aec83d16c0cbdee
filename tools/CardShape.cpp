/*
 * Measures distance to the card's rounded rectangle, with size and corner radius shrinking
 * together.
 */
#include "CardShape.h"

#include <algorithm>

#include "Sdf.h"

namespace assetgen {

float CardDistance(float x, float y, float inset) {
    // An inset of 9 leaves radius 11; from 19 on it stays 1.
    return sdf::RoundRect(x, y, kCardWidth * 0.5f, kCardHeight * 0.5f, kCardWidth * 0.5f - inset,
                          kCardHeight * 0.5f - inset, std::max(1.0f, kCardRadius - inset));
}

}  // namespace assetgen
