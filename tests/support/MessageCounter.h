#pragma once
#include <string>
#include <utility>

#include "platform/Component.h"

// Stands in for a receiver the test does not need whole: counts one named
// message sent or broadcast to its node.
class MessageCounter : public engine::Component {
public:
    explicit MessageCounter(std::string message) : message_(std::move(message)) {}

    int count = 0;

    bool OnMessage(const std::string& message, const engine::MessageArg&) override {
        if (message != message_) return false;
        ++count;
        return true;
    }

private:
    std::string message_;
};
