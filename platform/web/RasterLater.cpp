#include "platform/web/RasterLater.h"

namespace frock::web {

namespace {
// The game's one thread builds one scene at a time.
std::vector<RasterLater>* gQueue = nullptr;
}  // namespace

std::vector<RasterLater>* rasterQueue() {
    return gQueue;
}

void setRasterQueue(std::vector<RasterLater>* queue) {
    gQueue = queue;
}

}  // namespace frock::web
