/*
 * Takes bytes straight from the stream's buffer, so an overlong line costs reading time but not
 * memory. Each line is consumed to its end, which lets the next call start cleanly.
 */
#include "app/ScriptLines.h"

#include <istream>

namespace klondike {

ScriptLines::Status ScriptLines::Next(std::string& line) {
    line.clear();
    std::streambuf* buffer = in_.rdbuf();
    if (!in_.good() || !buffer) return Status::End;
    using Traits = std::char_traits<char>;
    bool tooLong = false;
    size_t length = 0;
    for (;;) {
        Traits::int_type c = buffer->sbumpc();
        if (Traits::eq_int_type(c, Traits::eof())) {
            // Reading the buffer directly leaves the stream's state alone, so the end is recorded
            // here; a last line without a newline still counts.
            in_.setstate(std::ios::eofbit);
            if (length == 0) return Status::End;
            break;
        }
        if (Traits::to_char_type(c) == '\n') break;
        ++length;
        // Past the limit only the excerpt is kept; the rest is read and dropped.
        if (length > kMaxLineBytes) tooLong = true;
        if (!tooLong || line.size() < kExcerptBytes) line.push_back(Traits::to_char_type(c));
        // Byte 65537 cuts the 65536 held to 80.
        if (tooLong && line.size() > kExcerptBytes) line.resize(kExcerptBytes);
    }
    return tooLong ? Status::TooLong : Status::Line;
}

std::string ScriptLines::Excerpt(std::string_view text, size_t maxBytes) {
    if (text.size() <= maxBytes) return std::string(text);
    return std::string(text.substr(0, maxBytes)) + "...";
}

}  // namespace klondike
