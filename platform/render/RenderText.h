#pragma once

#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/scene/Components.h"

namespace frock::render {

// Labels rendered once in their colour and kept; the drawing fades them, so
// a label that only fades is never rendered again, and one whose words or
// colour change is rendered only in the frames they change. A label drawn in
// its own colour blends in SDL's fast path; tinting a white one at each draw
// costs several times as much.
class TextCache {
  public:
    struct Rendered {
        SDL_Texture* texture = nullptr;
        int w = 0, h = 0;
        float px = 0;  // the letter height it was rendered at
        // The widest of its lines as they were broken, in raster pixels: the
        // words' own width, wider than the raster when the wrapping had to
        // break a line.
        int widest = 0;
    };

    TextCache(SDL_Renderer* renderer, std::string fontPath);
    ~TextCache();
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;

    // `text`, in the player's language, in `colour` (its alpha aside) with letters about `px`
    // pixels high, its lines wrapped at `wrapEm` letter heights (0: only at line breaks) and
    // aligned by `align`. Null when there is nothing to show.
    const Rendered* get(std::string_view text, SDL_Color colour, float px, float wrapEm,
                        Align align);
    // Labels not drawn for some seconds go (those of a scene left behind);
    // one shown again is rendered again.
    void endFrame();
    // Labels rendered so far: a new text, size or colour each.
    std::uint64_t rendered() const { return rendered_; }

  private:
    struct Variant {
        Rendered rendered;
        float wrapEm = 0;
        Align align = Align::Left;
        SDL_Color colour{255, 255, 255, 255};
        std::uint64_t lastUsed = 0;
    };
    struct TextHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const {
            return std::hash<std::string_view>{}(s);
        }
    };

    Variant render(const std::string& text, SDL_Color colour, float px, float wrapEm, Align align);
    TTF_Font* font(int px);
    bool evictOldest();
    void dropUnused();

    SDL_Renderer* renderer_;
    std::string fontPath_;
    // The font file, which every size's font reads from.
    std::vector<unsigned char> fontBytes_;
    bool ttfReady_ = false;
    bool fontFailed_ = false;
    std::unordered_map<std::string, std::vector<Variant>, TextHash, std::equal_to<>> texts_;
    std::size_t count_ = 0;
    std::size_t bytes_ = 0;                         // of the rendered labels' pixels
    std::vector<std::pair<int, TTF_Font*>> fonts_;  // by pixel size, oldest first
    std::uint64_t frame_ = 1;
    std::uint64_t rendered_ = 0;
};

}  // namespace frock::render
