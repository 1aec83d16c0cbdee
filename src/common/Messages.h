#pragma once

namespace klondike {

// The names of the messages the game sends with SendMessage, BroadcastMessage
// and Invoke, and that OnMessage compares against. Written once here, a typo
// in a name is a compile error instead of a message nobody receives.
namespace Messages {

// A new deal or replay: every part of the table returns to its first state.
inline constexpr char ResetState[] = "ResetState";
// The board takes input again after its short lock.
inline constexpr char UnlockBoard[] = "UnlockBoard";

// To cards: redraw the face or the back after a theme change; run the flip's callback.
inline constexpr char RefreshCardFaces[] = "RefreshCardFaces";
inline constexpr char RefreshCardBack[] = "RefreshCardBack";
inline constexpr char RunOnReverseCallback[] = "RunOnReverseCallback";

// To draggable cards.
inline constexpr char UnlockCard[] = "UnlockCard";
inline constexpr char SetLastGoodParametres[] = "SetLastGoodParametres";
inline constexpr char StopCardAnim[] = "StopCardAnim";
inline constexpr char RefreshThisZone[] = "RefreshThisZone";

// To piles (drop zones).
inline constexpr char LockZone[] = "LockZone";
inline constexpr char UnlockZone[] = "UnlockZone";
inline constexpr char RefreshZone[] = "RefreshZone";
inline constexpr char ActivateExtraZone[] = "ActivateExtraZone";
inline constexpr char DeactivateExtraZone[] = "DeactivateExtraZone";

// To the waste: re-lay its cards, then their positions.
inline constexpr char Refresh[] = "Refresh";
inline constexpr char RefreshCardsPos[] = "RefreshCardsPos";

// Timers a component sets on itself.
inline constexpr char Unlock[] = "Unlock";            // the sound manager's lock ends
inline constexpr char EndCooldown[] = "EndCooldown";  // the orientation switcher may turn again

}  // namespace Messages
}  // namespace klondike
