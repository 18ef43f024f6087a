/*
 * Times two bare loops, one stepping a Box2D world and one drawing with SDL's software renderer,
 * and gives the median frame of each. The loops share only the frame count: each builds what it
 * needs, times its frames and tears it down. Bodies, surfaces and textures are made before the
 * clock starts, so the figures hold the cost of a frame and not of the setup.
 */
#include "bench/Floor.h"

#include <SDL.h>
#include <box2d/box2d.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <vector>

#include "bench/Stats.h"

namespace {

constexpr int kWidth = 1200, kHeight = 800;

SDL_Texture* backgroundTexture(SDL_Renderer* r) {
    // In the target's format and copied: the game's opaque background costs
    // no conversion and no blending either.
    SDL_Surface* s =
        SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_ARGB8888);
    for (int y = 0; y < kHeight; ++y) {
        // Rows lie pitch bytes apart, which may be more than the width times four, so the step is
        // made in bytes before the cast to pixels.
        auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < kWidth; ++x)
            row[x] = SDL_MapRGB(s->format, static_cast<Uint8>(200 + x % 50),
                                static_cast<Uint8>(180 + y % 60), 220);
    }
    SDL_Texture* t = SDL_CreateTextureFromSurface(r, s);
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_NONE);
    // The texture holds its own copy of the pixels. The caller destroys the texture.
    SDL_FreeSurface(s);
    return t;
}

// A soft disc with see-through corners, like most of the game's art, made
// at the size it is drawn as the game rasterises its pictures.
SDL_Texture* spriteTexture(SDL_Renderer* r, int w, int h, bool opaque) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    const float cx = static_cast<float>(w) / 2, cy = static_cast<float>(h) / 2;
    for (int y = 0; y < h; ++y) {
        auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < w; ++x) {
            // Distance from the centre, scaled so that 1 is the ellipse touching all four sides.
            // In a 100 by 50 sprite the corner pixel gives (-0.99, -0.98), about 1.39, and so
            // alpha 0.
            const float d = std::hypot((x + 0.5f - cx) / cx, (y + 0.5f - cy) / cy);
            const auto a = static_cast<Uint8>(opaque || d < 1 ? 255 : 0);
            row[x] = SDL_MapRGBA(s->format, 220, static_cast<Uint8>(100 + x % 128), 120, a);
        }
    }
    SDL_Texture* t = SDL_CreateTextureFromSurface(r, s);
    SDL_SetTextureBlendMode(t, opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_FreeSurface(s);
    return t;
}

double drawFloor(const std::vector<FloorSprite>& sprites, int frames) {
    SDL_Surface* target =
        SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(target);
    SDL_Texture* background = backgroundTexture(r);
    // Both lists keep the order of sprites, so one index serves all three in the timed loop.
    std::vector<SDL_Texture*> textures;
    std::vector<SDL_FRect> places;
    for (std::size_t i = 0; i < sprites.size(); ++i) {
        // A texture needs at least one pixel each way: a width of 0.3 rounds to 0 and becomes 1.
        // The upper end is twice the view, so 3000 becomes 2400.
        const int w = std::clamp(static_cast<int>(std::lround(sprites[i].w)), 1, 2 * kWidth);
        const int h = std::clamp(static_cast<int>(std::lround(sprites[i].h)), 1, 2 * kHeight);
        textures.push_back(spriteTexture(r, w, h, sprites[i].opaque));
        // Spread over the view; one larger than the view is centred on it.
        const auto place = [&](int size, int view, int step) {
            // For i = 7 and a width of 200, 7 * 173 = 1211 leaves 211 after division by 1000.
            // Taking equal sizes in the first branch keeps the divisor from being zero; a width of
            // 2400 starts at -600.
            return static_cast<float>(size >= view ? (view - size) / 2
                                                   : static_cast<int>(i) * step % (view - size));
        };
        places.push_back({place(w, kWidth, 173), place(h, kHeight, 97), static_cast<float>(w),
                          static_cast<float>(h)});
    }
    std::vector<double> times;
    for (int f = 0; f < frames; ++f) {
        const auto t0 = std::chrono::steady_clock::now();
        SDL_RenderCopy(r, background, nullptr, nullptr);
        for (std::size_t i = 0; i < sprites.size(); ++i) {
            // A turn too small to see takes the plain copy, which spares the renderer the work of
            // rotating.
            if (std::fabs(sprites[i].degrees) < 0.01f)
                SDL_RenderCopyF(r, textures[i], nullptr, &places[i]);
            else
                SDL_RenderCopyExF(r, textures[i], nullptr, &places[i], sprites[i].degrees, nullptr,
                                  SDL_FLIP_NONE);
        }
        // SDL may queue the copies until the present, so the clock is read only after it.
        SDL_RenderPresent(r);
        times.push_back(millisecondsSince(t0));
    }
    // Textures go before the renderer that made them, and the renderer before the surface it draws
    // into.
    for (SDL_Texture* t : textures) SDL_DestroyTexture(t);
    SDL_DestroyTexture(background);
    SDL_DestroyRenderer(r);
    SDL_FreeSurface(target);
    return median(times);
}

double stepFloor(int resting, int frames) {
    b2World world({0, -9.81f});
    b2PolygonShape box;
    box.SetAsBox(0.25f, 0.25f);
    b2FixtureDef fixture;
    // CreateFixture clones the shape, so this one local box and definition serve every body.
    fixture.shape = &box;
    // Sensors detect overlaps but push nothing, so the moved body keeps to its path.
    fixture.isSensor = true;
    for (int i = 0; i < resting; ++i) {
        // A body is static unless told otherwise. They stand in rows of ten: i = 23 is column 3,
        // row 2, at (-1.3, -0.7).
        b2BodyDef def;
        def.position = {-4.0f + static_cast<float>(i % 10) * 0.9f,
                        -2.5f + static_cast<float>(i / 10) * 0.9f};
        world.CreateBody(&def)->CreateFixture(&fixture);
    }
    b2BodyDef moved;
    moved.type = b2_dynamicBody;
    // Without this, each step would add falling speed to a body that is placed by hand.
    moved.gravityScale = 0;
    b2Body* hand = world.CreateBody(&moved);
    hand->CreateFixture(&fixture);
    std::vector<double> times;
    for (int f = 0; f < frames; ++f) {
        const float t = static_cast<float>(f) / 60.0f;
        const auto t0 = std::chrono::steady_clock::now();
        // An ellipse around the origin, once round in about 377 frames. Placing the body is part
        // of the timed work.
        hand->SetTransform({3.5f * std::cos(t), 2.0f * std::sin(t)}, 0);
        world.Step(1.0f / 60.0f, 8, 3);
        // Milliseconds to the microseconds that physicsUs holds.
        times.push_back(millisecondsSince(t0) * 1000.0);
    }
    return median(times);
}

}  // namespace

FloorCost measureFloor(const std::vector<FloorSprite>& sprites, int resting, int frames) {
    // Braces evaluate from left to right, so the physics loop has finished before the drawing
    // starts.
    return {stepFloor(resting, frames), drawFloor(sprites, frames)};
}
