/*
 * Holds the current deal's scores, moves and clock, and rewrites the matching label when a number
 * changes. The setters store a value and refresh its text; ResetState goes through them, both on
 * waking and on the ResetState message. Update adds the frame time to the clock while timeRun is
 * set. The component that woke last is reachable through the static instance.
 */
#include "scoring/MatchStatistics.h"

#include <string>

#include "common/Constants.h"
#include "common/Messages.h"
#include "platform/Time.h"
#include "scoring/TimeToString.h"

namespace klondike {

namespace {
constexpr double kLongestShownTime = 5940.0;  // 99 minutes; beyond it the clock shows "∞"

// GCC 12 warns, wrongly, that the string compared inside SetText may be used
// uninitialized once both are inlined here (-Wmaybe-uninitialized).
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
void SetLabel(engine::Text* label, std::string text) {
    // A label that was not assigned is skipped; the numbers are kept without it.
    if (label) label->SetText(std::move(text));
}
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif
}  // namespace

void MatchStatistics::Awake() {
    instance = this;
    ResetState();
}

void MatchStatistics::OnDestroy() {
    // A newer component may have taken the slot already; then it is left alone.
    if (instance == this) instance = nullptr;
}

void MatchStatistics::Update() { ShowTime(); }

bool MatchStatistics::OnMessage(const std::string& message, const engine::MessageArg&) {
    if (message != Messages::ResetState) return false;
    ResetState();
    return true;
}

void MatchStatistics::SetScore(int value) {
    score_ = value;
    RefreshPointsText();
}

void MatchStatistics::SetVegasScore(int value) {
    vegasScore_ = value;
    RefreshPointsText();
}

void MatchStatistics::SetMoves(int value) {
    moves_ = value;
    RefreshMovesText();
}

// Changes only the standard score; the Vegas one is set as a whole through SetVegasScore.
void MatchStatistics::AddScore(int amount) { SetScore(score_ + amount); }

void MatchStatistics::StopTime() { timeRun = false; }
void MatchStatistics::StartTime() { timeRun = true; }
// Time spent stopped does not count: reset at 120, run 30 s, stopped 10 s and run 5 s more gives
// 155 - 120 = 35.
double MatchStatistics::GetGameTime() const { return totalTime - startTime; }
bool MatchStatistics::IsVegasGame() const { return scoreType == ScoreType::vegas; }
std::string MatchStatistics::GetStringScoreType() const { return std::string(Name(scoreType)); }

// Turning a scoring switch off does nothing: the switches form a group, and
// only the one turned on decides the mode.
void MatchStatistics::OnNormalScoreToggleSetting(bool state) {
    if (state) ChangeScoringType(ScoreType::normal);
}

void MatchStatistics::OnVegasScoreToggleSetting(bool state) {
    if (state) ChangeScoringType(ScoreType::vegas);
}

void MatchStatistics::OnDraw3ToggleSetting(bool state) { isDraw3_ = state; }

// Both scores are kept whatever the mode, so a switch in mid-deal only changes which one is shown.
void MatchStatistics::ChangeScoringType(ScoreType type) {
    scoreType = type;
    RefreshPointsText();
}

void MatchStatistics::ResetState() {
    // Equal start and total make the elapsed time 0.
    startTime = totalTime = engine::Time::time;
    SetVegasScore(Constants::VEGAS_START_SCORE);
    SetScore(0);
    SetMoves(0);
    timeRun = true;
}

void MatchStatistics::ShowTime() {
    // While stopped, the label keeps the last time written.
    if (!timeRun) return;
    totalTime += double(engine::Time::deltaTime);
    SetLabel(timeText, "Time: " + TimeText(totalTime - startTime));
}

std::string MatchStatistics::TimeText(double seconds) {
    // The comparison is strict: exactly 5940 s still reads 99:00. A time of 75.5 s reads 01:15.
    if (seconds > kLongestShownTime) return "∞";
    return TimeToString::GetTimeStringMSFormat(float(seconds));
}

void MatchStatistics::RefreshPointsText() {
    switch (scoreType) {
        case ScoreType::vegas: SetLabel(scoreText, "Score: " + std::to_string(vegasScore_) + " $"); break;
        case ScoreType::normal: SetLabel(scoreText, "Score: " + std::to_string(score_)); break;
        case ScoreType::none: SetLabel(scoreText, ""); break;
    }
}

void MatchStatistics::RefreshMovesText() { SetLabel(movesText, "Moves: " + std::to_string(moves_)); }

void MatchStatistics::ShowFinalInfo() {
    // With ScoreType::none neither condition below holds, and the summary ends after the colon.
    std::string scoreLine = "\nScore: ";
    if (scoreType == ScoreType::normal) scoreLine += std::to_string(score_);
    if (scoreType == ScoreType::vegas) scoreLine += std::to_string(vegasScore_) + " $";
    info = "Time: " + TimeText(totalTime - startTime) + "\nMoves: " + std::to_string(moves_) + scoreLine;
    SetLabel(finalInfo, info);
}

}  // namespace klondike
