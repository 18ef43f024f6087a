#include "platform/render/RenderText.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include "platform/engine/Language.h"
#include "platform/engine/RegularFile.h"

namespace frock::render {

namespace {
constexpr std::size_t kMaxTexts = 256;
constexpr std::size_t kMaxBytes = std::size_t{4} << 20;
constexpr std::size_t kMaxFonts = 8;
// Bigger letters are rendered at this size and stretched.
constexpr int kMaxFontPx = 400;
// A font file is well under a megabyte; far more is no font.
constexpr std::size_t kLargestFont = std::size_t{64} << 20;
// Frames a label may go undrawn before it is let go, and how often to look.
constexpr std::uint64_t kUnusedFrames = 600;
constexpr std::uint64_t kLookEvery = 60;

// A label without a texture costs no bytes here, though it still counts towards kMaxTexts.
std::size_t bytesOf(const TextCache::Rendered& r) {
    return r.texture ? static_cast<std::size_t>(r.w) * static_cast<std::size_t>(r.h) * 4 : 0;
}

int wrappedAlign(Align a) {
    switch (a) {
        case Align::Left:
            return TTF_WRAPPED_ALIGN_LEFT;
        case Align::Right:
            return TTF_WRAPPED_ALIGN_RIGHT;
        case Align::Centre:
            break;
    }
    return TTF_WRAPPED_ALIGN_CENTER;
}
int widestLine(TTF_Font* f, std::string_view words) {
    int widest = 0;
    std::string line;
    for (std::size_t from = 0; from <= words.size();) {
        const std::size_t end = std::min(words.find('\n', from), words.size());
        line.assign(words.substr(from, end - from));
        int w = 0, h = 0;
        if (TTF_SizeUTF8(f, line.c_str(), &w, &h) == 0) widest = std::max(widest, w);
        from = end + 1;
    }
    return widest;
}
}  // namespace

TextCache::TextCache(SDL_Renderer* renderer, std::string fontPath)
    : renderer_(renderer), fontPath_(std::move(fontPath)) {
    // A failure here is not fatal: font then returns null and get has nothing to hand out.
    ttfReady_ = TTF_Init() == 0;
    if (!ttfReady_) std::fprintf(stderr, "no text can be drawn: %s\n", TTF_GetError());
}

// SDL destroys a renderer's textures along with it, so the cache must go before its renderer.
// Fonts are closed before TTF_Quit shuts the library down.
TextCache::~TextCache() {
    for (auto& [text, variants] : texts_)
        for (Variant& v : variants)
            if (v.rendered.texture) SDL_DestroyTexture(v.rendered.texture);
    for (auto& [px, f] : fonts_) TTF_CloseFont(f);
    if (ttfReady_) TTF_Quit();
}

// The result points into the cache and holds only until the next get or endFrame, which may move
// or drop it.
const TextCache::Rendered* TextCache::get(std::string_view text, SDL_Color colour, float px,
                                          float wrapEm, Align align) {
    // Opacity is left out of the match, so a label that fades keeps using one texture.
    colour.a = 255;
    // Written as a negated comparison so that a NaN size is refused as well.
    if (text.empty() || !(px >= 0.5f)) return nullptr;
    auto it = texts_.find(text);
    // A size within a tenth will do: a request for 20 pixels accepts a rendering from 18 to 22.
    if (it != texts_.end())
        for (Variant& v : it->second)
            if (v.wrapEm == wrapEm && v.align == align && v.colour.r == colour.r &&
                v.colour.g == colour.g && v.colour.b == colour.b &&
                std::fabs(v.rendered.px - px) <= 0.1f * px) {
                v.lastUsed = frame_;
                return v.rendered.texture ? &v.rendered : nullptr;
            }
    // A label whose words change every frame (a percentage) leaves its old
    // words behind at that pace: the budget lets them go.
    while ((count_ >= kMaxTexts || bytes_ > kMaxBytes) && evictOldest()) it = texts_.find(text);
    // Eviction may have erased this text's own entry, which is why the loop above looks it up
    // again each time.
    if (it == texts_.end()) it = texts_.try_emplace(std::string(text)).first;
    it->second.push_back(render(it->first, colour, px, wrapEm, align));
    ++count_;
    bytes_ += bytesOf(it->second.back().rendered);
    const Rendered& r = it->second.back().rendered;
    return r.texture ? &r : nullptr;
}

TextCache::Variant TextCache::render(const std::string& text, SDL_Color colour, float px,
                                     float wrapEm, Align align) {
    ++rendered_;
    Variant v;
    v.colour = colour;
    v.wrapEm = wrapEm;
    v.align = align;
    v.lastUsed = frame_;
    v.rendered.px = px;
    const int size = std::clamp(static_cast<int>(std::lround(px)), 1, kMaxFontPx);
    TTF_Font* f = font(size);
    if (!f) return v;
    TTF_SetFontWrappedAlign(f, wrappedAlign(align));
    const auto wrap = static_cast<Uint32>(wrapEm > 0 ? std::lround(wrapEm * size) : 0);
    // Every label's words pass here once, whatever set them (a scene file, a
    // behaviour, an overlay), and are shown in the player's language; the
    // label itself keeps the English its scene file gave.
    const char* words = tr(text.c_str());
    SDL_Surface* s = TTF_RenderUTF8_Blended_Wrapped(f, words, colour, wrap);
    if (!s) return v;  // only blanks: nothing to show
    v.rendered.widest = widestLine(f, words);
    v.rendered.texture = SDL_CreateTextureFromSurface(renderer_, s);
    if (v.rendered.texture) {
        SDL_SetTextureBlendMode(v.rendered.texture, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(v.rendered.texture, SDL_ScaleModeLinear);
        v.rendered.w = s->w;
        v.rendered.h = s->h;
        // What was rendered is `size` pixels high, whatever was asked.
        v.rendered.px = static_cast<float>(size);
    }
    SDL_FreeSurface(s);
    return v;
}

TTF_Font* TextCache::font(int px) {
    if (!ttfReady_ || fontFailed_) return nullptr;
    for (auto& [size, f] : fonts_)
        if (size == px) return f;
    // Read once, as any file from outside the game's own is: a named pipe
    // or a device at the font's path is refused rather than waited on.
    std::string why;
    if (fontBytes_.empty()) {
        if (auto bytes = readRegularFile(fontPath_, kLargestFont, &why))
            fontBytes_ = std::move(*bytes);
        if (fontBytes_.empty() && why.empty()) why = "an empty file";
    }
    SDL_RWops* rw = fontBytes_.empty() ? nullptr
                                       : SDL_RWFromConstMem(fontBytes_.data(),
                                                            static_cast<int>(fontBytes_.size()));
    TTF_Font* f = rw ? TTF_OpenFontRW(rw, 1, px) : nullptr;
    if (!f) {
        fontFailed_ = true;  // said once, not every frame
        std::fprintf(stderr, "no text can be drawn: the font %s: %s\n", fontPath_.c_str(),
                     rw ? TTF_GetError() : why.c_str());
        return nullptr;
    }
    if (fonts_.size() >= kMaxFonts) {
        TTF_CloseFont(fonts_.front().second);
        fonts_.erase(fonts_.begin());
    }
    fonts_.emplace_back(px, f);
    return f;
}

void TextCache::endFrame() {
    ++frame_;
    if (frame_ % kLookEvery == 0) dropUnused();
}

void TextCache::dropUnused() {
    for (auto it = texts_.begin(); it != texts_.end();) {
        auto& variants = it->second;
        for (auto v = variants.begin(); v != variants.end();) {
            // A label last drawn in frame 100 stays through frame 700 and goes at the next look,
            // in frame 720. Adding to lastUsed, not subtracting from frame_, avoids wrapping below
            // zero in the first 600 frames.
            if (v->lastUsed + kUnusedFrames >= frame_) {
                ++v;
                continue;
            }
            if (v->rendered.texture) SDL_DestroyTexture(v->rendered.texture);
            // bytesOf only tests whether the texture pointer is null, so it still works after the
            // destroy, but it must run before the erase.
            bytes_ -= bytesOf(v->rendered);
            v = variants.erase(v);
            --count_;
        }
        it = variants.empty() ? texts_.erase(it) : std::next(it);
    }
}

// Drops the least recently drawn label, never one drawn this frame.
bool TextCache::evictOldest() {
    auto found = texts_.end();
    std::size_t index = 0;
    std::uint64_t oldest = std::numeric_limits<std::uint64_t>::max();
    // Labels used in this frame are passed over, since get may already have handed out their
    // textures.
    for (auto it = texts_.begin(); it != texts_.end(); ++it)
        for (std::size_t i = 0; i < it->second.size(); ++i)
            if (it->second[i].lastUsed < frame_ && it->second[i].lastUsed < oldest) {
                found = it;
                index = i;
                oldest = it->second[i].lastUsed;
            }
    // Everything left was used in this frame: get stops evicting and lets the cache go over its
    // limits.
    if (found == texts_.end()) return false;
    auto& variants = found->second;
    if (variants[index].rendered.texture) SDL_DestroyTexture(variants[index].rendered.texture);
    bytes_ -= bytesOf(variants[index].rendered);
    variants.erase(variants.begin() + static_cast<std::ptrdiff_t>(index));
    --count_;
    // A label whose words keep changing leaves no trail of old keys.
    if (variants.empty()) texts_.erase(found);
    return true;
}

}  // namespace frock::render
