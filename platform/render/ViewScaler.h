#pragma once

#include <SDL2/SDL.h>

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

namespace frock::render {

// Shows the game view drawn in one surface over a rectangle of another,
// pixel for pixel or enlarged, each shown pixel the nearest drawn one. A
// large one is shared out in bands of rows to helper threads, which wait
// between frames; its column table is kept, so showing allocates nothing
// once it is made.
class ViewScaler {
  public:
    ViewScaler() = default;
    ~ViewScaler();
    ViewScaler(const ViewScaler&) = delete;
    ViewScaler& operator=(const ViewScaler&) = delete;

    // The view drawn over `src` of `from` is shown over `dst` of `to`; only
    // `part` of it (shown pixels, inside `dst`) is shown now. False, with
    // SDL's reason, if SDL could not do it either.
    bool show(SDL_Surface& from, SDL_Rect src, SDL_Surface& to, SDL_Rect dst, SDL_Rect part);
    // The shown pixels of `dst` that come from `drawn`, a part of `src`.
    static SDL_Rect shownPart(SDL_Rect src, SDL_Rect dst, SDL_Rect drawn);

  private:
    struct Job {
        SDL_Surface *from = nullptr, *to = nullptr;
        SDL_Rect src{}, dst{}, part{};
    };
    void rows(const Job& job, int y0, int y1) const;
    void work(int band);

    std::vector<int> columns_;
    Job job_;
    std::vector<std::thread> helpers_;
    std::mutex mutex_;
    std::condition_variable start_, finished_;
    std::uint64_t round_ = 0;
    int busy_ = 0;
    bool quit_ = false;
};

}  // namespace frock::render
