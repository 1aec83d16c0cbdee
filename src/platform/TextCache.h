#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include <SDL.h>

#include "platform/Text.h"

typedef struct _TTF_Font TTF_Font;

namespace engine {

// Rendered labels for one SDL renderer. A label is rendered once in white
// and tinted when drawn, so a colour change or a fade costs no re-render;
// entries nobody drew for a while are evicted.
class TextCache {
public:
    struct Entry {
        std::shared_ptr<SDL_Texture> texture;
        int width = 0, height = 0;  // pixels
        uint64_t serial = 0;
        int64_t lastUsed = 0;
    };

    // A label as pieces side by side, x in pixels from its left edge.
    struct Piece {
        const Entry* entry;
        int x;
    };
    struct Label {
        std::vector<Piece> pieces;
        int width = 0, height = 0;  // pixels
    };

    explicit TextCache(SDL_Renderer* renderer);
    ~TextCache();
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;

    // The label as a texture, one line unless it holds line breaks or is
    // wider than maxWidth pixels (0: no limit); null when there is nothing
    // to draw or no font.
    const Entry* Get(const std::string& text, int pixelSize, bool bold, int maxWidth, Text::Alignment alignment);
    // The label as Get would render it, but a one-line label with digits in
    // it is put together from pieces (runs of other characters, and single
    // digits) where the font sets them exactly as the whole: a clock or a
    // score that changes is then drawn from textures made once, not shaped
    // and rendered again. Good until the next call; null as for Get.
    const Label* GetLabel(const std::string& text, int pixelSize, bool bold, int maxWidth,
                          Text::Alignment alignment);
    // Off: every label is rendered whole (to compare the two).
    void SetPiecewise(bool on) { piecewise_ = on; }
    // Ends a drawn frame: entries unused for kKeepFrames frames are dropped.
    void EndFrame();
    // Drops the labels the last frame did not show, and the fonts no label
    // is left of: what is on screen is not rendered again.
    void ReleaseUnused();
    // Drops every entry and closes the fonts.
    void Clear();

    size_t size() const { return entries_.size(); }
    // How many labels were rendered since creation (a cache miss each).
    int64_t renderCount() const { return renders_; }

    static constexpr int64_t kKeepFrames = 600;
    static constexpr size_t kMaxEntries = 256;
    static constexpr int kMaxPixelSize = 512;
    static constexpr const char* kNoFontLine = "Text: no font found, labels are not drawn";
    static constexpr const char* kRenderFailedLine = "Text: could not render a label";

private:
    // text, pixel size, bold, wrap width (0: one line), wrapped alignment
    using Key = std::tuple<std::string, int, bool, int, int>;

    TTF_Font* Font(int pixelSize, bool bold);
    Entry* Lookup(const Key& key);
    Entry* Render(const Key& key);
    void EvictOldest();
    // Whether the entry was drawn within the last `frames` frames; the ten
    // digits of a size count as drawn while a label of theirs is.
    bool DrawnWithin(const Key& key, const Entry& entry, int64_t frames) const;
    void DropEntriesNotDrawnWithin(int64_t frames);
    bool PutTogether(const std::string& text, int pixelSize, bool bold, int maxWidth);
    // The font sets the two characters side by side as each alone (no kerning between them).
    bool SetApart(TTF_Font* font, int pixelSize, bool bold, char left, char right);
    bool DigitsSetApart(TTF_Font* font, int pixelSize, bool bold);
    // The width the font gives the text, in pixels (-1: it could not say).
    int Advance(TTF_Font* font, int pixelSize, bool bold, const std::string& text);

    SDL_Renderer* renderer_;
    std::map<Key, Entry> entries_;
    std::map<std::pair<int, bool>, TTF_Font*> fonts_;
    std::map<std::tuple<int, bool, char, char>, bool> apart_;
    std::map<std::pair<int, bool>, bool> digitsApart_;
    // The sizes all ten digits were rendered at, and the frame a label last
    // was put together from them.
    std::map<std::pair<int, bool>, int64_t> digitsLastUsed_;
    std::map<std::tuple<int, bool, std::string>, int> advances_;
    Label label_;
    bool piecewise_ = true;
    int64_t frame_ = 0;
    int64_t renders_ = 0;
    bool ttfReady_ = false;
    bool noFontLogged_ = false;
};

}  // namespace engine
