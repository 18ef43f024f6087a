/*
 * Calls the page's frockshopKeep hook when the page defines one.
 */
#include "platform/web/BrowserStorage.h"

#include <emscripten.h>

namespace frock::web {

void keepInBrowserStorage() {
    EM_ASM({
        if (Module.frockshopKeep) Module.frockshopKeep();
    });
}

}  // namespace frock::web
