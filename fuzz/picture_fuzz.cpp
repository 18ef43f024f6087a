// Any bytes as a picture file, PNG or SVG as its first bytes say: it loads
// with a sensible size or is refused with the file's name, and a loaded
// picture rasterises without harm.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/FuzzSupport.h"
#include "platform/render/Renderer.h"

using namespace frock;

// SDL_image keeps the parsed picture when it refuses an SVG whose size it
// cannot read: one small block per broken file, in a library we do not
// build. Matching it needs whole allocation stacks, which SDL's own frames
// only give to the slow unwinder.
extern "C" const char* __asan_default_options() {
    return "fast_unwind_on_malloc=0";
}
extern "C" const char* __lsan_default_suppressions() {
    return "leak:IMG_LoadSizedSVG_RW\n";
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto file = fuzz::scratch() / "picture";
    fuzz::writeFile(file, fuzz::text(data, size));
    std::string error;
    const PictureRef picture = loadPicture(file, "fuzzed", &error);
    if (!picture) {
        fuzz::expect(error.starts_with(file.string() + ": "), "the error names the file: " + error);
        return 0;
    }
    const float w = picture->naturalSize.x, h = picture->naturalSize.y;
    fuzz::expect(std::isfinite(w) && std::isfinite(h) && w > 0 && h > 0,
                 "a loaded picture has a size: " + std::to_string(w) + " x " + std::to_string(h));
    // Small sizes keep the run quick; the size a draw asks for is clamped
    // apart, and the decoder sees the same bytes at any size.
    prerasterise(picture, 24, 16);
    return 0;
}
