#pragma once
// The one card outline shared by faces, backs and the empty-pile slot, so a
// back turned over lands exactly on its face.

namespace assetgen {

constexpr int kCardWidth = 256;
constexpr int kCardHeight = 360;
constexpr float kCardRadius = 20.0f;

// Signed distance to the card outline shrunk by inset pixels (negative inside).
float CardDistance(float x, float y, float inset = 0.0f);

}  // namespace assetgen
