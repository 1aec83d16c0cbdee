// Card codes, --deck and the whole command line come from the user: parsing
// never crashes, what is accepted is well formed and survives a round trip,
// and what is refused says why in one line.
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "app/CardCodes.h"
#include "app/CommandLine.h"

namespace {

using klondike::CardCodes;
using klondike::CommandLine;

void Check(bool holds) {
    if (!holds) std::abort();
}

bool OneLine(const std::string& text) { return !text.empty() && text.find('\n') == std::string::npos; }

// A deck that was accepted: 52 distinct cards, written back as codes that
// read as the same deck.
void CheckDeck(const std::vector<int>& ids) {
    Check(ids.size() == 52);
    std::set<int> distinct(ids.begin(), ids.end());
    Check(distinct.size() == 52 && *distinct.begin() == 0 && *distinct.rbegin() == 51);
    std::string error;
    auto again = CardCodes::ParseDeck(CardCodes::FormatDeck(ids), error);
    Check(again && *again == ids);
}

// 1. One code: accepted only as the code of a card, in either case.
void FuzzCode(std::string_view text) {
    auto id = CardCodes::Parse(text);
    if (!id) return;
    Check(*id >= 0 && *id < 52);
    std::string upper = CardCodes::Format(*id), given(text);
    for (char& c : given) c = char(std::toupper(static_cast<unsigned char>(c)));
    Check(given == upper);
    Check(CardCodes::Parse(CardCodes::Format(*id, true)) == id);
}

// 2. The --deck text.
void FuzzDeck(std::string_view text) {
    std::string error;
    auto ids = CardCodes::ParseDeck(text, error);
    if (ids)
        CheckDeck(*ids);
    else
        Check(OneLine(error));
}

// 3. The command line: the input's NUL-separated pieces are the arguments.
void FuzzCommandLine(std::string_view text) {
    std::vector<std::string> args;
    size_t start = 0;
    while (start <= text.size() && args.size() < 64) {
        size_t end = text.find('\0', start);
        if (end == std::string_view::npos) end = text.size();
        args.emplace_back(text.substr(start, end - start));
        start = end + 1;
    }
    CommandLine::Result r = CommandLine::Parse(args);
    if (r.exitCode) {
        Check(*r.exitCode == 0 || *r.exitCode == 2);
        // The message quotes the offending argument as given, line breaks
        // and all; apart from those it is one line.
        bool argsBreakLines = text.find('\n') != std::string_view::npos;
        if (*r.exitCode == 2)
            Check(!r.error.empty() && r.error.rfind("klondike: ", 0) == 0 && (argsBreakLines || OneLine(r.error)));
        if (*r.exitCode == 0) Check(!r.output.empty() && r.error.empty());
        return;
    }
    // Accepted: options a run can start from.
    const klondike::GameOptions& o = r.options;
    Check(r.error.empty());
    Check(o.width > 0 && o.width <= 16384 && o.height > 0 && o.height <= 16384);
    Check(!o.headless || !o.script.empty());
    if (!o.deck.empty()) CheckDeck(o.deck);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    FuzzCode(text);
    FuzzDeck(text);
    FuzzCommandLine(text);
    return 0;
}
