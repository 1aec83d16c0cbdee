#pragma once
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

namespace engine {
class FrameJitter;
class Node;
class OffscreenRenderTarget;
}  // namespace engine

namespace klondike {

class Game;

// Runs an automation script against a headless game and prints what it
// asks for as JSON lines. The language (one command a line, "#" starts a
// comment) is documented in docs/automation.md:
//   frames N [jitter] | idle S | wait S | settle | tap T | drag T1 T2 | press NAME |
//   resize W H | shot FILE | dump | prefs | rect T | restart | quit
// A target T is a card code, a pile name or @X,Y (window pixels from the
// top-left corner). Any error stops the script: a message on the error
// stream and exit status 2.
class AutomationDriver {
public:
    AutomationDriver(Game& game, std::ostream& out, std::ostream& err);
    ~AutomationDriver();

    // Runs the script to its end or to quit; the program's exit status.
    int Run(std::istream& script);
    // One line of a script; false when it was an error (already reported) or quit.
    bool RunLine(const std::string& line);
    bool quitRequested() const { return quit_; }

    // The dump's JSON object (also used by tests in-process).
    nlohmann::json Dump();
    // The settle step: frames until the table rests; false after 30 s of game time.
    bool Settle();

    static constexpr float kFrame = 1.0f / 60.0f;
    static constexpr float kSettleLimit = 30.0f;
    static constexpr int kErrorExit = 2;
    static constexpr double kLongestIdle = 86400.0;

private:
    struct Failure {
        std::string message;
    };

    void Execute(const std::vector<std::string>& words);
    void Expect(const std::vector<std::string>& words, size_t count);
    // The real-time commands: frames of 1/60 s or of jittered lengths, and an idle moment.
    void Frames(const std::vector<std::string>& words);
    void Idle(const std::vector<std::string>& words);
    engine::FrameJitter& Jitter();
    // A tap at the centre of a named object, refused where a finger could not press it.
    void Press(const std::string& name);
    glm::vec2 Target(const std::string& target) const;
    engine::Node* TargetNode(const std::string& target) const;
    glm::vec2 ToScene(glm::vec2 windowPixel) const;
    nlohmann::json RectJson(const engine::Node& node) const;
    void Shot(const std::string& file);
    void Print(const nlohmann::json& value);

    Game& game_;
    std::ostream& out_;
    std::ostream& err_;
    int lineNumber_ = 0;
    bool quit_ = false;
    std::unique_ptr<engine::OffscreenRenderTarget> target_;
    std::unique_ptr<engine::FrameJitter> jitter_;
};

}  // namespace klondike
