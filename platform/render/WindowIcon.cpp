/*
 * Loads and rasterises the icon on a worker thread, then gives it to SDL when a poll that never
 * blocks finds the future finished. The worker returns a surface or an error text.
 */
#include "platform/render/WindowIcon.h"

#include <chrono>
#include <cstdio>

#include "platform/render/RendererImpl.h"

namespace frock::render {

WindowIcon::WindowIcon(std::filesystem::path art, int size) {
    drawn_ = std::async(std::launch::async, [art = std::move(art), size] {
        Drawn d;
        PictureRef picture = loadPicture(art, "window icon", &d.error);
        if (!picture) return d;
        d.surface = rasterise(*dataOf(*picture), {size, size});
        // SDL keeps its error text per thread, so it is read here on the worker.
        if (!d.surface) d.error = art.string() + ": cannot be drawn: " + SDL_GetError();
        return d;
    });
}

void WindowIcon::offer(SDL_Window* window) {
    if (!drawn_.valid() || drawn_.wait_for(std::chrono::seconds(0)) != std::future_status::ready)
        return;
    // get() leaves the future invalid, which makes later calls return early.
    Drawn d = drawn_.get();
    if (d.surface)
        SDL_SetWindowIcon(window, d.surface.get());
    else
        std::fprintf(stderr, "the window keeps no icon of its own: %s\n", d.error.c_str());
}

}  // namespace frock::render

namespace frock {

void Renderer::setIcon(const std::filesystem::path& art) {
    // Large enough for a dock on a high-density screen; docks scale it down.
    constexpr int kIconSize = 128;
    if (impl_->window) impl_->icon.emplace(art, kIconSize);
}

}  // namespace frock
