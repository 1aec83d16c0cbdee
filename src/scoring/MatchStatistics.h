#pragma once
#include <string>

#include "common/Enums.h"
#include "platform/Component.h"
#include "platform/Text.h"

namespace klondike {

// The running deal's numbers: both scores, moves, the clock, the draw-three
// and scoring options, their labels and the win summary.
class MatchStatistics : public engine::Component {
public:
    static inline MatchStatistics* instance = nullptr;

    engine::Text* timeText = nullptr;
    engine::Text* movesText = nullptr;
    engine::Text* scoreText = nullptr;
    engine::Text* finalInfo = nullptr;

    bool isDraw3() const { return isDraw3_; }
    int score() const { return score_; }
    void SetScore(int value);
    int vegasScore() const { return vegasScore_; }
    void SetVegasScore(int value);
    int moves() const { return moves_; }
    void SetMoves(int value);
    ScoreType scoreType = ScoreType::normal;
    // Seconds in double: a float sum of 1/60 s frames runs ~12 s late by 99 minutes.
    double startTime = 0;
    double totalTime = 0;
    bool timeRun = true;
    std::string info;

    void AddScore(int amount);
    void StopTime();
    void StartTime();
    double GetGameTime() const;
    bool IsVegasGame() const;
    std::string GetStringScoreType() const;
    void OnNormalScoreToggleSetting(bool state);
    void OnVegasScoreToggleSetting(bool state);
    void OnDraw3ToggleSetting(bool state);
    void ChangeScoringType(ScoreType type);
    void ResetState();
    void ShowFinalInfo();
    void RefreshPointsText();
    void RefreshMovesText();
    static std::string TimeText(double seconds);  // "∞" beyond 99 minutes

    void Awake() override;
    void Update() override;
    void OnDestroy() override;
    bool OnMessage(const std::string& message, const engine::MessageArg& arg) override;

private:
    void ShowTime();
    bool isDraw3_ = false;
    int score_ = 0;
    int vegasScore_ = -52;
    int moves_ = 0;
};

}  // namespace klondike
