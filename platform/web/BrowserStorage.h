#pragma once

namespace frock::web {

// The page's saved files (the store, the photos) live in the browser's
// IndexedDB, which keeps a write only once the file system is synced to it.
// Asks for a sync of everything written so far; one asked while another runs
// follows it. The page counts the syncs asked and done (web/pre.js), so a
// write counts as kept once the count of done syncs reaches the one asked
// after it.
void keepInBrowserStorage();

}  // namespace frock::web
