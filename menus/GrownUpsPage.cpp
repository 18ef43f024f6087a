#include "menus/GrownUpsPage.h"

#include <filesystem>
#include <system_error>

#include "core/FamilySettings.h"
#include "platform/engine/Context.h"
#include "platform/photo/PhotoAlbum.h"
#include "platform/store/Store.h"

const frock::Registered GrownUpsPage::registration =
    frock::registerBehaviour<GrownUpsPage>("GrownUpsPage")
        .op("Open", &GrownUpsPage::Open)
        .op("Close", &GrownUpsPage::Close)
        .op("ToggleFullscreen", &GrownUpsPage::ToggleFullscreen)
        .op("ToggleStayInGame", &GrownUpsPage::ToggleStayInGame)
        .op("OpenPhotosFolder", &GrownUpsPage::OpenPhotosFolder);

namespace {
// A file URI of an absolute path: every byte but the plain ones escaped, so
// a space or a letter beyond ASCII reaches the file manager as it is.
std::string fileUri(const std::filesystem::path& path) {
    static const char* hex = "0123456789ABCDEF";
    std::string uri = "file://";
    for (const unsigned char c : path.string()) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                           (c >= '0' && c <= '9') || c == '/' || c == '-' || c == '_' || c == '.' ||
                           c == '~';
        if (plain) {
            uri += static_cast<char>(c);
        } else {
            uri += '%';
            uri += hex[c >> 4];
            uri += hex[c & 15];
        }
    }
    return uri;
}
}  // namespace

void GrownUpsPage::start() {
    // The volumes hold for the whole run, from the menu's first start on.
    family::applyVolumes(game());
    page.hide();
}

void GrownUpsPage::update() {
    // Full screen may change under the page too (F11), and a write the store
    // refused shows a moment after the choice.
    if (page && page->activeSelf()) showChoices();
}

void GrownUpsPage::Open() {
    if (frock::Text* t = photosFolder.get()) t->text = game().photos().folder().string();
    page.show();
    showChoices();
}

void GrownUpsPage::Close() {
    page.hide();
}

void GrownUpsPage::ToggleFullscreen() {
    game().setFullscreen(!game().fullscreen());
    showChoices();
}

void GrownUpsPage::ToggleStayInGame() {
    family::keepStayInGame(game(), !family::stayInGame(game()));
    showChoices();
}

void GrownUpsPage::OpenPhotosFolder() {
    // Before the first photo there is no folder yet: the one it will be in
    // opens, the nearest that is there.
    std::filesystem::path folder = game().photos().folder();
    std::error_code ec;
    while (!std::filesystem::is_directory(folder, ec) && folder.has_relative_path())
        folder = folder.parent_path();
    game().openUrl(fileUri(std::filesystem::absolute(folder, ec)));
}

void GrownUpsPage::showChoices() {
    frock::Context& g = game();
    if (frock::Image* s = fullscreenSwitch.get())
        s->picture = g.fullscreen() ? switchOn : switchOff;
    if (frock::Image* s = staySwitch.get())
        s->picture = family::stayInGame(g) ? switchOn : switchOff;
    notKeptNote.setActive(!g.store().keepsAcrossStarts());
}
