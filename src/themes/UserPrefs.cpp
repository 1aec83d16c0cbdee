/*
 * Keeps the three theme choices as integers in the current preference store, so a getter reads
 * what its setter last stored, or 0 before that.
 */
#include "themes/UserPrefs.h"

#include "common/Constants.h"
#include "platform/Prefs.h"

namespace klondike {

int UserPrefs::CardFace() { return engine::Prefs::Current().GetInt(Constants::cardFace, 0); }
void UserPrefs::SetCardFace(int value) { engine::Prefs::Current().SetInt(Constants::cardFace, value); }

int UserPrefs::CardBack() { return engine::Prefs::Current().GetInt(Constants::cardBack, 0); }
void UserPrefs::SetCardBack(int value) { engine::Prefs::Current().SetInt(Constants::cardBack, value); }

// With nothing stored, 0 makes ThemeManager::Start load "BG/BG (1)", as resource numbers are one
// higher.
int UserPrefs::Background() { return engine::Prefs::Current().GetInt(Constants::background, 0); }
void UserPrefs::SetBackground(int value) { engine::Prefs::Current().SetInt(Constants::background, value); }

}  // namespace klondike
