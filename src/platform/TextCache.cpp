/*
 * Turns label text into textures and keeps them by text, size, weight, wrap width and alignment.
 * GetLabel first tries PutTogether, which joins cached pieces, and falls back on Get, which takes
 * one texture for the whole text. Both go through Lookup, which calls Render on a miss and stamps
 * the entry with frame_. EndFrame advances that count, and the eviction code judges age by it, so
 * it has to run once per drawn frame.
 */
#include "platform/TextCache.h"

#include <SDL_ttf.h>

#include <algorithm>

#include "platform/DrawList.h"
#include "platform/FontFinder.h"
#include "platform/Log.h"

namespace engine {

namespace {
int WrappedAlign(Text::Alignment a) {
    switch (a) {
    case Text::Alignment::UpperLeft:
    case Text::Alignment::MiddleLeft:
    case Text::Alignment::LowerLeft: return TTF_WRAPPED_ALIGN_LEFT;
    case Text::Alignment::UpperRight:
    case Text::Alignment::MiddleRight:
    case Text::Alignment::LowerRight: return TTF_WRAPPED_ALIGN_RIGHT;
    default: return TTF_WRAPPED_ALIGN_CENTER;
    }
}
}  // namespace

TextCache::TextCache(SDL_Renderer* renderer) : renderer_(renderer) {
    ttfReady_ = TTF_Init() == 0;
    if (!ttfReady_) Log::Warning(kNoFontLine);
}

// Fonts have to be closed while SDL_ttf is still up, so Clear runs before TTF_Quit.
TextCache::~TextCache() {
    Clear();
    if (ttfReady_) TTF_Quit();
}

void TextCache::Clear() {
    entries_.clear();
    apart_.clear();
    digitsApart_.clear();
    digitsLastUsed_.clear();
    advances_.clear();
    for (auto& [key, font] : fonts_) TTF_CloseFont(font);
    fonts_.clear();
}

// A failed open is not stored, so each later call tries again; noFontLogged_ keeps those tries
// from repeating the warning.
TTF_Font* TextCache::Font(int pixelSize, bool bold) {
    auto key = std::make_pair(pixelSize, bold);
    if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;
    const std::string& path = bold ? FontFinder::Bold() : FontFinder::Regular();
    TTF_Font* font = (ttfReady_ && !path.empty()) ? TTF_OpenFont(path.c_str(), pixelSize) : nullptr;
    if (!font) {
        if (!noFontLogged_) Log::Warning(kNoFontLine);
        noFontLogged_ = true;
        return nullptr;
    }
    fonts_[key] = font;
    return font;
}

const TextCache::Entry* TextCache::Get(const std::string& text, int pixelSize, bool bold, int maxWidth,
                                       Text::Alignment alignment) {
    if (text.empty() || pixelSize < 1) return nullptr;
    if (pixelSize > kMaxPixelSize) pixelSize = kMaxPixelSize;
    bool breaks = text.find('\n') != std::string::npos;
    // One line first: most labels fit, and then the wrap width (which follows
    // the label's rectangle) does not split the cache.
    if (!breaks) {
        const Entry* line = Lookup({text, pixelSize, bold, 0, 0});
        if (!line || maxWidth <= 0 || line->width <= maxWidth) return line;
    }
    return Lookup({text, pixelSize, bold, std::max(maxWidth, 0), WrappedAlign(alignment)});
}

namespace {
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Calls piece(start, length) for each run of non-digits and each digit.
template <class F>
void ForEachPiece(const std::string& text, F&& piece) {
    size_t i = 0;
    while (i < text.size()) {
        size_t n = 1;
        if (!IsDigit(text[i]))
            while (i + n < text.size() && !IsDigit(text[i + n])) ++n;
        piece(i, n);
        i += n;
    }
}

// A lone digit gains nothing from being put together, as its one piece would have the same key as
// the whole label.
bool Composable(const std::string& text) {
    bool digit = false;
    for (char c : text) {
        // Plain ASCII only: a piece boundary never splits a character.
        if ((unsigned char)c >= 0x80 || c == '\n') return false;
        digit = digit || IsDigit(c);
    }
    return digit && text.size() > 1;
}
}  // namespace

const TextCache::Label* TextCache::GetLabel(const std::string& text, int pixelSize, bool bold, int maxWidth,
                                            Text::Alignment alignment) {
    label_.pieces.clear();
    if (text.empty() || pixelSize < 1) return nullptr;
    pixelSize = std::min(pixelSize, kMaxPixelSize);
    if (piecewise_ && Composable(text) && PutTogether(text, pixelSize, bold, maxWidth)) return &label_;
    // PutTogether may have given up halfway, leaving pieces that must not be drawn along with the
    // whole label.
    label_.pieces.clear();
    const Entry* whole = Get(text, pixelSize, bold, maxWidth, alignment);
    if (!whole) return nullptr;
    label_.pieces.push_back({whole, 0});
    label_.width = whole->width;
    label_.height = whole->height;
    return &label_;
}

// False sends GetLabel to the whole rendering: when a piece cannot be rendered, neighbours kern,
// heights differ, or the row is wider than maxWidth and so has to wrap.
bool TextCache::PutTogether(const std::string& text, int pixelSize, bool bold, int maxWidth) {
    TTF_Font* font = Font(pixelSize, bold);
    if (!font) return false;
    // A clock or a score shows every digit before long: all ten are rendered
    // with the first, once per size, not one a tick over the next ten seconds.
    auto [digits, first] = digitsLastUsed_.try_emplace({pixelSize, bold}, frame_);
    digits->second = frame_;
    if (first)
        for (char d = '0'; d <= '9'; ++d) Lookup({std::string(1, d), pixelSize, bold, 0, 0});
    bool ok = true;
    int x = 0;
    size_t previousEnd = 0;
    // "12:05" gives the pieces 1, 2, :, 0 and 5. With digits 12 pixels wide and a colon of 6, they
    // land at x 0, 12, 24, 30 and 42, and the label is 54 wide. Once ok is false the remaining
    // pieces are skipped.
    ForEachPiece(text, [&](size_t start, size_t length) {
        if (!ok) return;
        // Only the two characters that meet at the seam matter; kerning inside a run is already in
        // that run's texture.
        if (start > 0 && !SetApart(font, pixelSize, bold, text[previousEnd - 1], text[start])) {
            ok = false;
            return;
        }
        const Entry* e = Lookup({text.substr(start, length), pixelSize, bold, 0, 0});
        if (!e || (!label_.pieces.empty() && e->height != label_.height)) {
            ok = false;
            return;
        }
        label_.height = e->height;
        label_.pieces.push_back({e, x});
        x += e->width;
        previousEnd = start + length;
    });
    label_.width = x;
    return ok && (maxWidth <= 0 || x <= maxWidth);
}

// Failures are stored too, as -1, so a text the font cannot measure is not asked about again.
int TextCache::Advance(TTF_Font* font, int pixelSize, bool bold, const std::string& text) {
    auto key = std::make_tuple(pixelSize, bold, text);
    if (auto it = advances_.find(key); it != advances_.end()) return it->second;
    int w = 0, h = 0;
    if (TTF_SizeUTF8(font, text.c_str(), &w, &h) != 0) w = -1;
    advances_.emplace(key, w);
    return w;
}

// Compares the width of the pair with the sum of both alone: 12 and 10 giving 22 are set apart,
// giving 21 they kern. When the test of all digits at once fails, digit pairs are measured here
// one by one, so a single kerning pair does not rule out the others.
bool TextCache::SetApart(TTF_Font* font, int pixelSize, bool bold, char left, char right) {
    auto key = std::make_tuple(pixelSize, bold, left, right);
    if (auto it = apart_.find(key); it != apart_.end()) return it->second;
    if (IsDigit(left) && IsDigit(right) && DigitsSetApart(font, pixelSize, bold)) return true;
    const int one = Advance(font, pixelSize, bold, std::string(1, left));
    const int other = Advance(font, pixelSize, bold, std::string(1, right));
    const int pair = Advance(font, pixelSize, bold, std::string{left, right});
    const bool apart = one >= 0 && other >= 0 && pair == one + other;
    apart_.emplace(key, apart);
    return apart;
}

// Whether no two digits kern, asked once per font size with every pair in
// one string (00 01 … 99) instead of a hundred strings: a clock meets a new
// pair nearly every second of its first minutes.
bool TextCache::DigitsSetApart(TTF_Font* font, int pixelSize, bool bold) {
    auto key = std::make_pair(pixelSize, bold);
    if (auto it = digitsApart_.find(key); it != digitsApart_.end()) return it->second;
    std::string all;
    int sum = 0;
    for (int i = 0; i < 100; ++i) all += std::to_string(i / 10) + std::to_string(i % 10);
    // Each digit occurs 20 times in the string, ten times as tens and ten as units, so digits all
    // 12 wide add up to 2400. One failed measurement turns sum to -1 and keeps it there.
    for (char d = '0'; d <= '9'; ++d) {
        const int w = Advance(font, pixelSize, bold, std::string(1, d));
        sum = (w < 0 || sum < 0) ? -1 : sum + 20 * w;
    }
    const bool apart = sum >= 0 && Advance(font, pixelSize, bold, all) == sum;
    digitsApart_.emplace(key, apart);
    return apart;
}

// The pointer stays good while other entries come and go, as std::map does not move its nodes; it
// ends when its own entry is erased.
TextCache::Entry* TextCache::Lookup(const Key& key) {
    auto it = entries_.find(key);
    Entry* entry = it != entries_.end() ? &it->second : Render(key);
    if (entry) entry->lastUsed = frame_;
    return entry;
}

TextCache::Entry* TextCache::Render(const Key& key) {
    const auto& [text, pixelSize, bold, wrap, align] = key;
    TTF_Font* font = Font(pixelSize, bold);
    if (!font) return nullptr;
    const SDL_Color white{255, 255, 255, 255};
    SDL_Surface* surface = nullptr;
    // Line breaks need the wrapping call even without a width limit; a wrap of 0 there breaks only
    // at the line breaks.
    bool wrapped = wrap > 0 || text.find('\n') != std::string::npos;
    if (wrapped) {
        // The alignment is a setting of the shared font, so it is set before each wrapped
        // rendering.
        TTF_SetFontWrappedAlign(font, align);
        surface = TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), white, Uint32(wrap));
    } else {
        surface = TTF_RenderUTF8_Blended(font, text.c_str(), white);
    }
    SDL_Texture* texture = surface ? SDL_CreateTextureFromSurface(renderer_, surface) : nullptr;
    if (surface) SDL_FreeSurface(surface);
    if (!texture) {
        Log::Warning(kRenderFailedLine);
        return nullptr;
    }
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    Entry entry;
    // Whoever copies this pointer keeps the texture alive after its entry is evicted.
    entry.texture = std::shared_ptr<SDL_Texture>(texture, SDL_DestroyTexture);
    SDL_QueryTexture(texture, nullptr, nullptr, &entry.width, &entry.height);
    entry.serial = DrawList::NewSerial();
    ++renders_;
    // Room is made before the new entry goes in: its lastUsed is still 0 until Lookup stamps it,
    // so evicting afterwards could pick the new one. The cache thus stays at kMaxEntries or below.
    if (entries_.size() >= kMaxEntries) EvictOldest();
    return &entries_.emplace(key, std::move(entry)).first->second;
}

// Scans every entry, which happens only when a rendering meets a full cache. Among equally old
// entries the first in key order goes.
void TextCache::EvictOldest() {
    auto oldest = entries_.begin();
    for (auto it = entries_.begin(); it != entries_.end(); ++it)
        if (it->second.lastUsed < oldest->second.lastUsed) oldest = it;
    if (oldest != entries_.end()) entries_.erase(oldest);
}

void TextCache::EndFrame() {
    ++frame_;
    // A sweep now and then is enough: a stale entry only costs memory.
    if (frame_ % 64 == 0) DropEntriesNotDrawnWithin(kKeepFrames);
}

void TextCache::ReleaseUnused() {
    // EndFrame has counted the last frame: what it drew was used at frame_ - 1.
    DropEntriesNotDrawnWithin(1);
    // Entries go first, so the sizes collected here are those still in use; a font closed here is
    // opened again by Font when a new text needs it.
    std::set<std::pair<int, bool>> sizesLeft;
    for (const auto& [key, entry] : entries_) sizesLeft.emplace(std::get<1>(key), std::get<2>(key));
    std::erase_if(fonts_, [&](const auto& item) {
        if (sizesLeft.contains(item.first)) return false;
        TTF_CloseFont(item.second);
        return true;
    });
    // The measurements stay: a font opened again at a size measures as before.
}

// A clock showing 12:05 does not draw the 7, whose own stamp grows old; the stamp of its size
// keeps it, so that it is there when its turn comes.
bool TextCache::DrawnWithin(const Key& key, const Entry& entry, int64_t frames) const {
    if (frame_ - entry.lastUsed <= frames) return true;
    const auto& [text, pixelSize, bold, wrap, align] = key;
    if (text.size() != 1 || !IsDigit(text[0]) || wrap != 0) return false;
    auto digits = digitsLastUsed_.find({pixelSize, bold});
    return digits != digitsLastUsed_.end() && frame_ - digits->second <= frames;
}

void TextCache::DropEntriesNotDrawnWithin(int64_t frames) {
    std::erase_if(entries_, [&](const auto& item) { return !DrawnWithin(item.first, item.second, frames); });
    // Digits of a size gone stale are rendered all ten again when they come back.
    std::erase_if(digitsLastUsed_, [&](const auto& item) { return frame_ - item.second > frames; });
}

}  // namespace engine
