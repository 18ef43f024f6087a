// A page's icon is its favicon (web/shell.html): the canvas has none.
#include "platform/render/Renderer.h"
#include "platform/render/RendererImpl.h"

namespace frock {

namespace render {
void WindowIcon::offer(SDL_Window*) {}
}  // namespace render

void Renderer::setIcon(const std::filesystem::path&) {}

}  // namespace frock
