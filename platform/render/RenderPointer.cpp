// The keys' pointer: a big ring a child who plays with keys or a pad follows
// round the view, hollow so that what it is over shows through.
#include <cstdio>

#include "platform/engine/KeyFinger.h"
#include "platform/render/RendererImpl.h"

namespace frock {

namespace {
// Of the view's height: bigger than the hint hand, so it is seen at once and not taken for it.
constexpr float kPointerSize = 0.2f;
// Held down, it is drawn a little smaller, as a fingertip pressed flat.
constexpr float kPressedSize = 0.17f;
}  // namespace

void Renderer::followKeyFinger(const KeyFinger& finger, const std::filesystem::path& artFolder) {
    impl_->keyFinger = &finger;
    impl_->artFolder = artFolder;
}

void Renderer::Impl::drawKeyFinger() {
    if (!keyFinger || !keyFinger->shown()) return;
    if (!keyPointerLoaded) {
        keyPointerLoaded = true;
        const char* names[2] = {"key_pointer", "key_pointer_down"};
        for (int i = 0; i < 2; ++i) {
            std::string error;
            keyPointer[i] =
                loadPicture(artFolder / (std::string(names[i]) + ".svg"), names[i], &error);
            if (!keyPointer[i])
                std::fprintf(stderr, "no pointer for the keys: %s\n", error.c_str());
        }
    }
    const bool down = keyFinger->pressing();
    const PictureRef& picture = keyPointer[down ? 1 : 0];
    if (!picture) return;
    const float size = (down ? kPressedSize : kPointerSize) * static_cast<float>(view.h);
    // Finger points run up from the view's bottom; drawing runs down from its top.
    const Vec2 at = keyFinger->position();
    const render::Frame frame =
        render::Frame::turned({at.x, static_cast<float>(view.h) - at.y}, 0, 1, 1);
    drawPicture(picture, frame, size, size, FillMethod::None, 1, Colour::white());
}

}  // namespace frock
