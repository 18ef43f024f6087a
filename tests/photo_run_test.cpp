// The game binary, as a shell runs it: photos taken in the dressing room,
// kept beside each other and shown in the menu's gallery; a folder that
// refuses them shows the sign and loses none.
#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>

#include "GameBinary.h"
#include "platform/photo/PhotoAlbum.h"

namespace fs = std::filesystem;

namespace {

std::string bytesOf(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Into the dressing room, a photo, a hat, another photo.
const char* kTwoPhotos =
    "goto 9\nwait 4\ntap CameraBtn\nwait 1\ntap BtnHat\ntap \"Item 2\"\nwait 0.5\n"
    "tap CameraBtn\nwait 1\nquit\n";
// The menu on a first start, its questions answered, then the gallery.
const char* kGallery =
    "wait 5\ntap #UIEffectAndAdsScript.PrivacyPolicyPopUpButtonPressed\nwait 2\n"
    "press #ConcentAndPolicy.Decline\nwait 3.2\nrelease\nwait 1.5\ntap GalleryButton\n"
    "wait 0.5\ntap GalleryNext\nwait 0.5\nquit\n";

std::vector<std::string> shownInGallery(const GameRun& r) {
    std::vector<std::string> names;
    for (const auto& l : r.events("log")) {
        const std::string t = l["text"];
        if (t.rfind("gallery shows ", 0) == 0) names.push_back(t.substr(14));
    }
    return names;
}

// Starts the game as GameBinary::start does; a root test starts it as
// nobody, real and effective ids alike, as a grown-up's own account runs it.
pid_t startAsNobody(GameBinary& game, const std::string& script) {
    const fs::path scriptFile = game.dir() / "script.txt";
    std::ofstream(scriptFile) << script;
    fs::remove(game.tracePath());
    std::vector<std::string> args = {FROCK_GAME_BINARY, "--headless",
                                     "--network",       "off",
                                     "--data-dir",      game.dataDir().string(),
                                     "--pictures-dir",  game.picturesDir().string(),
                                     "--trace",         game.tracePath().string(),
                                     "--script",        scriptFile.string()};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    const std::string out = (game.dir() / "stdout.txt").string();
    const std::string err = (game.dir() / "stderr.txt").string();
    const bool root = ::geteuid() == 0;
    const pid_t pid = ::fork();
    if (pid != 0) return pid;
    // Only system calls from here to the exec.
    const int o = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int e = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (o < 0 || e < 0 || ::dup2(o, 1) < 0 || ::dup2(e, 2) < 0) ::_exit(125);
    if (root && (::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0))
        ::_exit(126);
    ::execv(argv[0], argv.data());
    ::_exit(127);
}

}  // namespace

TEST(PhotoRun, TwoPhotosInAFreshFolderAndTheGalleryListsBothNewestFirst) {
    GameBinary game;
    ASSERT_FALSE(fs::exists(game.picturesDir()));
    const GameRun taken = game.run({}, kTwoPhotos);
    ASSERT_EQ(taken.status, 0) << taken.err;
    const auto saved = taken.events("photo_saved");
    ASSERT_EQ(saved.size(), 2u) << taken.err;
    EXPECT_EQ(saved[0]["photos"], 1);
    EXPECT_EQ(saved[1]["photos"], 2);
    const std::vector<fs::path> photos = frock::PhotoAlbum(game.picturesDir()).list();
    ASSERT_EQ(photos.size(), 2u);
    EXPECT_NE(bytesOf(photos[0]), bytesOf(photos[1])) << "the second wears a hat";

    const GameRun gallery = game.run({}, kGallery);
    ASSERT_EQ(gallery.status, 0) << gallery.err;
    ASSERT_EQ(gallery.events("gallery_open").size(), 1u);
    EXPECT_EQ(gallery.events("gallery_open")[0]["photos"], 2);
    EXPECT_EQ(shownInGallery(gallery), (std::vector<std::string>{photos[0].filename().string(),
                                                                 photos[1].filename().string()}));
}

// Root writes through any folder's permissions, so a root test runs the
// game as nobody; the folder refuses the photo either way.
TEST(PhotoRun, AReadOnlyFolderGivesTheSignAndLosesNothing) {
    GameBinary game;
    ASSERT_EQ(game.run({}, kTwoPhotos).status, 0);
    const std::vector<fs::path> before = frock::PhotoAlbum(game.picturesDir()).list();
    ASSERT_EQ(before.size(), 2u);
    const std::string first = bytesOf(before[0]), second = bytesOf(before[1]);

    // Everything but the photos' folder stays open to whoever runs the game.
    const auto all = fs::perms::all;
    for (const fs::path& p : {game.dir(), game.dataDir(), game.picturesDir().parent_path()}) {
        fs::permissions(p, all);
        for (const auto& e : fs::directory_iterator(p))
            if (e.path() != game.picturesDir()) fs::permissions(e.path(), all);
    }
    fs::permissions(game.picturesDir(), fs::perms::owner_read | fs::perms::owner_exec |
                                            fs::perms::group_read | fs::perms::group_exec |
                                            fs::perms::others_read | fs::perms::others_exec);
    const GameRun refused =
        game.finish(startAsNobody(game,
                                  "goto 9\nwait 4\ntap CameraBtn\nwait 0.3\ninspect PhotoSign\n"
                                  "tap BtnHat\nwait 5\ninspect PhotoSign\nquit\n"));
    fs::permissions(game.picturesDir(), fs::perms::owner_all, fs::perm_options::add);
    ASSERT_EQ(refused.status, 0) << refused.err;
    ASSERT_EQ(refused.events("photo_failed").size(), 1u) << refused.err;
    EXPECT_NE(refused.err.find("photo not saved: cannot write in " + game.picturesDir().string()),
              std::string::npos)
        << refused.err;
    EXPECT_EQ(refused.events("photo_failed")[0]["photos"], 2);
    const auto signs = refused.events("inspect");
    ASSERT_EQ(signs.size(), 2u);
    EXPECT_EQ(signs[0]["found"], true) << "the sign shows";
    EXPECT_EQ(signs[0]["active"], true);
    EXPECT_EQ(signs[1]["found"], false) << "and goes again while the game goes on";
    EXPECT_EQ(frock::PhotoAlbum(game.picturesDir()).list(), before);
    EXPECT_EQ(bytesOf(before[0]), first);
    EXPECT_EQ(bytesOf(before[1]), second);
}
