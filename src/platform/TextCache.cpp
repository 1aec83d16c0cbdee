#include "platform/TextCache.h"

#include <SDL_ttf.h>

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

TextCache::~TextCache() {
    Clear();
    if (ttfReady_) TTF_Quit();
}

void TextCache::Clear() {
    entries_.clear();
    for (auto& [key, font] : fonts_) TTF_CloseFont(font);
    fonts_.clear();
}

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
    bool wrapped = wrap > 0 || text.find('\n') != std::string::npos;
    if (wrapped) {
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
    entry.texture = std::shared_ptr<SDL_Texture>(texture, SDL_DestroyTexture);
    SDL_QueryTexture(texture, nullptr, nullptr, &entry.width, &entry.height);
    entry.serial = DrawList::NewSerial();
    ++renders_;
    if (entries_.size() >= kMaxEntries) EvictOldest();
    return &entries_.emplace(key, std::move(entry)).first->second;
}

void TextCache::EvictOldest() {
    auto oldest = entries_.begin();
    for (auto it = entries_.begin(); it != entries_.end(); ++it)
        if (it->second.lastUsed < oldest->second.lastUsed) oldest = it;
    if (oldest != entries_.end()) entries_.erase(oldest);
}

void TextCache::EndFrame() {
    ++frame_;
    // A sweep now and then is enough: a stale entry only costs memory.
    if (frame_ % 64 != 0) return;
    std::erase_if(entries_, [&](const auto& item) { return frame_ - item.second.lastUsed > kKeepFrames; });
}

}  // namespace engine
