#include "platform/engine/AppIdentity.h"

namespace frock {

const char* appId() {
    // The build names it once, for the packaging files and the game alike.
    return FROCK_APP_ID;
}

std::string softwareCentreLink(const std::string& id) {
    return "appstream://" + id;
}

}  // namespace frock
