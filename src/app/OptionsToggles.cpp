/*
 * Copies the game's current settings onto the options switches, leaving a switch as it is when the
 * singleton it reads from does not exist.
 */
#include "app/OptionsToggles.h"

#include "scoring/MatchStatistics.h"
#include "screen/SoundManager.h"
#include "screen/UIManager.h"
#include "table/BoardManager.h"

namespace klondike {

namespace {
void Show(engine::Toggle* toggle, bool on) {
    // Passing false keeps the handler quiet, so showing a state cannot change it.
    if (toggle && toggle->isOn() != on) toggle->SetIsOn(on, false);
}
}  // namespace

void OptionsToggles::Refresh() {
    if (auto* stats = MatchStatistics::instance) {
        Show(draw3, stats->isDraw3());
        // Vegas first: in the group, turning one on turns the other off.
        Show(vegasScore, stats->scoreType == ScoreType::vegas);
        Show(standardScore, stats->scoreType == ScoreType::normal);
    }
    // Static settings, readable without a board.
    Show(tapToMove, BoardManager::IsClickOn);
    Show(winningDeal, BoardManager::isWinningDeal);
    if (auto* sounds = SoundManager::instance) Show(sound, sounds->isSoundOn);
    if (auto* ui = UIManager::instance) Show(timeMove, ui->TimeMove);
}

}  // namespace klondike
