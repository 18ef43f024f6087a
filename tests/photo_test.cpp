// Photos: where they go, how they are written and what the camera button
// does when that works and when it cannot.
#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <thread>

#include "PipeGuard.h"
#include "TestFolders.h"
#include "TestGame.h"
#include "platform/driver/Options.h"
#include "platform/photo/PhotoAlbum.h"
#include "platform/photo/PicturesFolder.h"

// Tests how photos find their folder, are written and listed there, and how the camera button
// behaves when saving works or fails. The first tests call the folder lookup and PhotoAlbum
// directly on scratch folders; later ones run a small scene through TestGame and compare the
// screen, the trace and the files on disk. Headless scenes expect a tap's photo on disk when the
// tap returns, while live ones step frames until the worker has finished. Failures are provoked by
// real means such as a file in the folder's place, a size limit, permissions or a killed process,
// so whatever a test changes for the whole process must be put back.
extern char** environ;

namespace fs = std::filesystem;
using frock::PhotoAlbum;

namespace {

// Reads the whole file byte for byte. A file that cannot be opened gives an empty string rather
// than an error, so comparing the result with known contents also proves that the file is there.
std::string readAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// A real PNG of w x h pixels of one colour.
std::vector<unsigned char> pngOf(int w, int h, SDL_Color c) {
    // The surface has 24 bits a pixel and no alpha, so only the red, green and blue of `c` reach
    // the picture.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 24, SDL_PIXELFORMAT_RGB24);
    SDL_FillRect(s, nullptr, SDL_MapRGB(s->format, c.r, c.g, c.b));
    // The name depends on the process id alone, so calls in one process share it. That works while
    // they run one after another: the file is read back and removed before the function returns.
    const fs::path tmp = fs::temp_directory_path() / ("frock-png-" + std::to_string(::getpid()));
    IMG_SavePNG(s, tmp.c_str());
    SDL_FreeSurface(s);
    const std::string bytes = readAll(tmp);
    fs::remove(tmp);
    return {bytes.begin(), bytes.end()};
}

// Gives bare names, sorted because a directory iterator promises no order. Hidden and unfinished
// files are included, unlike in PhotoAlbum::list(), which is how the tests notice leftovers. With
// the error code, a folder that is missing gives an empty list instead of an exception.
std::vector<fs::path> filesIn(const fs::path& dir) {
    std::vector<fs::path> out;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(dir, ec)) out.push_back(e.path().filename());
    std::sort(out.begin(), out.end());
    return out;
}

// A fresh folder for one test, removed with everything in it when the test ends, also when an
// ASSERT leaves the test early.
struct ScratchDir {
    fs::path path;
    ScratchDir() {
        // The counter keeps apart several folders made by one process, and the process id keeps
        // apart test programs running side by side.
        static int n = 0;
        path = fs::temp_directory_path() /
               ("frock-photo-" + std::to_string(::getpid()) + "-" + std::to_string(++n));
        // An earlier process with the same id may have died and left its folder behind; its files
        // would spoil the listings.
        fs::remove_all(path);
        fs::create_directories(path);
    }
    ~ScratchDir() {
        std::error_code ec;
        // A test may have taken write permission away, which would stop the removal. Both calls
        // take an error code because an exception leaving a destructor would end the program.
        fs::permissions(path, fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(path, ec);
    }
};

}  // namespace

// Feeds the parser text directly, with no files involved. The variable $HOME counts only when a
// slash or the closing quote follows it: "$HOME/Bilder" becomes /home/kid/Bilder, while
// "$HOMEWORK" gives nothing.
TEST(PicturesFolder, UserDirsLinesAreReadAsXdgUserDirReadsThem) {
    const fs::path home = "/home/kid";
    struct Case {
        const char* what;
        std::string text;
        // No value means the text names no usable folder, leaving the caller to choose a fallback.
        std::optional<fs::path> want;
    };
    // Paths compare part by part, so /home/kid/ and /home/kid differ: the "$HOME/" case also
    // demands that no trailing slash is left. The escaped case holds \"best\" in the file's text,
    // and the backslashes must be gone from the result.
    const Case cases[] = {
        {"the usual line", "XDG_PICTURES_DIR=\"$HOME/Pictures\"\n", home / "Pictures"},
        {"a translated folder", "XDG_PICTURES_DIR=\"$HOME/Bilder\"", home / "Bilder"},
        {"an absolute folder", "XDG_PICTURES_DIR=\"/srv/family photos\"\n", "/srv/family photos"},
        {"the home folder itself", "XDG_PICTURES_DIR=\"$HOME/\"\n", home},
        {"the home folder as xdg-user-dirs writes it", "XDG_PICTURES_DIR=\"$HOME\"\n", home},
        {"$HOME and more letters", "XDG_PICTURES_DIR=\"$HOMEWORK\"\n", std::nullopt},
        {"escaped quotes", "XDG_PICTURES_DIR=\"$HOME/Kid's \\\"best\\\"\"\n",
         home / "Kid's \"best\""},
        {"spaces round the =", "  XDG_PICTURES_DIR = \"$HOME/Pics\"\n", home / "Pics"},
        {"the last line wins",
         "XDG_PICTURES_DIR=\"$HOME/Old\"\nXDG_DESKTOP_DIR=\"$HOME/Desk\"\n"
         "XDG_PICTURES_DIR=\"$HOME/New\"\n",
         home / "New"},
        {"a bad last line leaves the good one",
         "XDG_PICTURES_DIR=\"$HOME/Good\"\nXDG_PICTURES_DIR=\"relative\"\n", home / "Good"},
        {"a relative folder", "XDG_PICTURES_DIR=\"Pictures\"\n", std::nullopt},
        {"$HOME without a slash", "XDG_PICTURES_DIR=\"$HOMEPictures\"\n", std::nullopt},
        {"unquoted", "XDG_PICTURES_DIR=$HOME/Pictures\n", std::nullopt},
        {"a comment", "# XDG_PICTURES_DIR=\"$HOME/Pictures\"\n", std::nullopt},
        {"another folder only", "XDG_MUSIC_DIR=\"$HOME/Music\"\n", std::nullopt},
        {"a longer key", "XDG_PICTURES_DIRS=\"$HOME/Pictures\"\n", std::nullopt},
        {"empty", "", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(frock::picturesDirFromUserDirs(c.text, home), c.want) << c.what;
}

// Each user-dirs.dirs names a different folder, so the answer shows which file was read:
// FromConfig for the one under XDG_CONFIG_HOME, FromHome for the one under ~/.config, and Pictures
// when neither supplied a line.
TEST(PicturesFolder, FoundThroughTheConfigHomeElseHomePictures) {
    ScratchDir d;
    const fs::path home = d.path / "home";
    fs::create_directories(home / ".config");
    fs::create_directories(d.path / "config");
    std::ofstream(home / ".config" / "user-dirs.dirs") << "XDG_PICTURES_DIR=\"$HOME/FromHome\"\n";
    std::ofstream(d.path / "config" / "user-dirs.dirs")
        << "# written by xdg-user-dirs-update\nXDG_PICTURES_DIR=\"$HOME/FromConfig\"\n";
    fs::create_directories(d.path / "noline");
    std::ofstream(d.path / "noline" / "user-dirs.dirs") << "XDG_MUSIC_DIR=\"$HOME/Music\"\n";

    struct Case {
        const char* what;
        std::map<std::string, std::string> env;
        fs::path want;
    };
    const Case cases[] = {
        {"XDG_CONFIG_HOME set",
         {{"HOME", home.string()}, {"XDG_CONFIG_HOME", (d.path / "config").string()}},
         home / "FromConfig"},
        {"XDG_CONFIG_HOME unset", {{"HOME", home.string()}}, home / "FromHome"},
        {"XDG_CONFIG_HOME empty",
         {{"HOME", home.string()}, {"XDG_CONFIG_HOME", ""}},
         home / "FromHome"},
        {"XDG_CONFIG_HOME relative, so ignored",
         {{"HOME", home.string()}, {"XDG_CONFIG_HOME", "config"}},
         home / "FromHome"},
        {"no file there",
         {{"HOME", home.string()}, {"XDG_CONFIG_HOME", (d.path / "none").string()}},
         home / "Pictures"},
        {"a file without the line",
         {{"HOME", home.string()}, {"XDG_CONFIG_HOME", (d.path / "noline").string()}},
         home / "Pictures"},
    };
    for (const Case& c : cases) {
        // Stands in for getenv, so the real environment plays no part: an unset variable gives
        // null, a set one its text. The pointer stays valid because the map outlives the call.
        const auto env = [&](const char* name) -> const char* {
            auto it = c.env.find(name);
            return it == c.env.end() ? nullptr : it->second.c_str();
        };
        EXPECT_EQ(frock::userPicturesDir(env), c.want) << c.what;
    }
}

// A user-dirs.dirs that is no file must not stop the first photo: a named
// pipe there would wait for a writer for ever.
TEST(PicturesFolder, AUserDirsThatIsNoFileIsPassedOverNamedAndNotWaitedOn) {
    ScratchDir d;
    const fs::path home = d.path / "home";
    struct Case {
        const char* what;
        // Lambdas that capture nothing convert to this plain function pointer. An ASSERT inside
        // one leaves only the lambda, not the test around it.
        void (*make)(const fs::path&);
        const char* why;
    };
    const Case cases[] = {
        {"a named pipe", [](const fs::path& f) { ASSERT_EQ(::mkfifo(f.c_str(), 0644), 0); },
         "named pipe"},
        {"a folder", [](const fs::path& f) { fs::create_directories(f); }, "folder"},
    };
    for (const Case& c : cases) {
        // Each case has a config folder of its own, so the pipe of the first is not in the way of
        // the second.
        const fs::path config = d.path / c.what;
        fs::create_directories(config);
        const fs::path file = config / "user-dirs.dirs";
        c.make(file);
        const std::map<std::string, std::string> vars = {{"HOME", home.string()},
                                                         {"XDG_CONFIG_HOME", config.string()}};
        const auto env = [&](const char* name) -> const char* {
            auto it = vars.find(name);
            return it == vars.end() ? nullptr : it->second.c_str();
        };
        // The guard needs the file to exist already and must be in place before the lookup, since
        // opening a pipe to read blocks until a writer comes.
        PipeGuard guard(file);
        std::string problem;
        EXPECT_EQ(frock::userPicturesDir(env, &problem), home / "Pictures") << c.what;
        EXPECT_FALSE(guard.hadToRelease()) << c.what << ": waited on it";
        // Searching backwards from position 0 can match only at the start, so this checks that the
        // message begins with the file's full path.
        EXPECT_EQ(problem.rfind(file.string() + ": ", 0), 0u) << c.what << ": " << problem;
        EXPECT_NE(problem.find(c.why), std::string::npos) << c.what << ": " << problem;
    }
}

// Follows two photos from save to list to load, starting with a folder whose parent does not exist
// either: save() has to make both levels.
TEST(PhotoAlbum, PhotosGoIntoAFreshFolderBesideEachOtherNewestFirst) {
    ScratchDir d;
    PhotoAlbum album(d.path / "Pictures" / "Frockshop");
    EXPECT_TRUE(album.list().empty()) << "no folder yet, no photos";
    // Both saves get this same moment, so the time in the name cannot tell them apart and the
    // album has to number them.
    const auto when = std::chrono::system_clock::now();
    const std::vector<unsigned char> first = pngOf(6, 4, {255, 0, 0, 255});
    const std::vector<unsigned char> second = pngOf(6, 4, {0, 0, 255, 255});

    const PhotoAlbum::Saved a = album.save(first, when);
    ASSERT_TRUE(a.ok()) << a.error;
    // The same second: a name of its own, the first left as it was.
    const PhotoAlbum::Saved b = album.save(second, when);
    ASSERT_TRUE(b.ok()) << b.error;
    EXPECT_NE(a.file, b.file);
    EXPECT_EQ(a.file.parent_path(), album.folder());
    EXPECT_EQ(readAll(a.file), std::string(first.begin(), first.end()));
    EXPECT_EQ(readAll(b.file), std::string(second.begin(), second.end()));
    // The later save comes first although both were given the same time, so the order cannot rest
    // on that second alone.
    EXPECT_EQ(album.list(), (std::vector<fs::path>{b.file, a.file}));
    EXPECT_EQ(filesIn(album.folder()).size(), 2u) << "nothing half-written left beside them";

    std::string why;
    frock::PictureRef shown = PhotoAlbum::load(b.file, &why);
    ASSERT_TRUE(shown) << why;
    // The picture is 6 pixels wide and its natural width 0.06, so a hundred pixels make one unit.
    EXPECT_FLOAT_EQ(shown->naturalSize.x, 0.06f);
}

// Saves twice within one second with a stranger's file sitting on the number between. The album
// must step over 002 as well as its own 001 and arrive at 003.
TEST(PhotoAlbum, NeverReplacesAFileThatHasTheName) {
    ScratchDir d;
    PhotoAlbum album(d.path);
    const auto when = std::chrono::system_clock::now();
    const PhotoAlbum::Saved probe = album.save(pngOf(2, 2, {1, 2, 3, 255}), when);
    ASSERT_TRUE(probe.ok()) << probe.error;
    // Someone else's files under the next names the album would use.
    std::string next = probe.file.string();
    // The last seven characters are the number and the ending, as in 001.png, so replacing three
    // of them from there turns 001 into 002 and leaves the rest of the name alone.
    next.replace(next.size() - 7, 3, "002");
    std::ofstream(next) << "a grown-up's own picture";
    std::string after = probe.file.string();
    after.replace(after.size() - 7, 3, "003");

    const PhotoAlbum::Saved again = album.save(pngOf(2, 2, {9, 9, 9, 255}), when);
    ASSERT_TRUE(again.ok()) << again.error;
    EXPECT_EQ(again.file, fs::path(after));
    EXPECT_EQ(readAll(next), "a grown-up's own picture");
}

TEST(PhotoAlbum, AFolderThatCannotBeMadeSaysWhereAndMakesNothing) {
    ScratchDir d;
    // A plain file where a parent folder is needed makes creating the folder fail for root as
    // well, which permissions would not.
    std::ofstream(d.path / "Pictures") << "a file where the folder should be";
    PhotoAlbum album(d.path / "Pictures" / "Frockshop");
    const PhotoAlbum::Saved s = album.save(pngOf(2, 2, {1, 2, 3, 255}));
    EXPECT_FALSE(s.ok());
    EXPECT_NE(s.error.find((d.path / "Pictures" / "Frockshop").string()), std::string::npos)
        << s.error;
    EXPECT_TRUE(album.list().empty());
    EXPECT_EQ(readAll(d.path / "Pictures"), "a file where the folder should be");
}

// A disk that fills half-way through a photo: a file size limit makes the
// write fail as a full disk does, for root too.
TEST(PhotoAlbum, AFullDiskLosesNothingAndLeavesNoHalfPicture) {
    ScratchDir d;
    PhotoAlbum album(d.path);
    const PhotoAlbum::Saved kept = album.save(pngOf(4, 4, {0, 200, 0, 255}));
    ASSERT_TRUE(kept.ok()) << kept.error;
    const std::string keptBytes = readAll(kept.file);
    // Bigger than the limit below: the write stops part of the way.
    const std::vector<unsigned char> photo(64 * 1024, 0x5a);

    rlimit before{};
    getrlimit(RLIMIT_FSIZE, &before);
    // By default SIGXFSZ kills the process that writes past its limit. With the signal ignored,
    // the write returns an error instead and save() can report it.
    const auto oldHandler = signal(SIGXFSZ, SIG_IGN);
    // Copying the old limits keeps the hard limit as it was. Only the soft one is lowered, so it
    // can be raised again afterwards without any privilege.
    rlimit small = before;
    // The photo is 64 * 1024 = 65536 bytes, so at most the first 1024 fit before writing fails.
    small.rlim_cur = 1024;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const PhotoAlbum::Saved s = album.save(photo);
    // Lifted before the first check, because the limit holds for the whole process and would also
    // cut short a log or report the test program writes.
    setrlimit(RLIMIT_FSIZE, &before);
    signal(SIGXFSZ, oldHandler);

    EXPECT_FALSE(s.ok());
    EXPECT_NE(s.error.find("the disk is full"), std::string::npos) << s.error;
    EXPECT_EQ(album.list(), std::vector<fs::path>{kept.file});
    // Looks at the folder itself, since list() leaves unfinished files out and would not show a
    // leftover.
    EXPECT_EQ(filesIn(d.path), std::vector<fs::path>{kept.file.filename()})
        << "no part of the failed photo stays";
    EXPECT_EQ(readAll(kept.file), keptBytes);
}

TEST(PhotoAlbum, ADamagedPictureIsRefusedByName) {
    ScratchDir d;
    const std::vector<unsigned char> good = pngOf(30, 20, {200, 100, 50, 255});
    struct Case {
        const char* what;
        std::string bytes;
        const char* why;
    };
    // A PNG has 8 bytes of signature, then 4 of length and 4 of type, so the width and height fill
    // bytes 16 to 23. The last case replaces just those: 0x4e20 is 20000. The length 8 is passed
    // because the text holds zero bytes that would otherwise end it early. The header's checksum
    // no longer fits, yet the size must be the reason given.
    const Case cases[] = {
        {"cut off half-way", std::string(good.begin(), good.begin() + good.size() / 2),
         "broken PNG"},
        {"only the signature", std::string(good.begin(), good.begin() + 8), ""},
        {"not a picture at all", "hello", ""},
        {"empty", "", "empty"},
        // A whole header claiming 20000 x 20000 pixels: refused before any
        // decoding tries to hold them.
        {"too large to show",
         std::string(good.begin(), good.begin() + 16) + std::string("\0\0\x4e\x20\0\0\x4e\x20", 8) +
             std::string(good.begin() + 24, good.end()),
         "20000 x 20000 pixels, too large to show"},
    };
    for (const Case& c : cases) {
        const fs::path file = d.path / "frockshop-20260101-120000-001.png";
        // The stream is a temporary, closed at the end of this statement, so the bytes are on file
        // before load() opens it. Opening also empties the file, so nothing remains of the case
        // before.
        std::ofstream(file, std::ios::binary) << c.bytes;
        std::string why;
        EXPECT_FALSE(PhotoAlbum::load(file, &why)) << c.what;
        EXPECT_EQ(why.rfind(file.string() + ": ", 0), 0u) << c.what << ": " << why;
        EXPECT_NE(why.find(c.why), std::string::npos) << c.what << ": " << why;
    }
}

// A photo swapped for a special file, or a file far larger than any photo
// (a whole valid header, then a gigabyte of nothing), is refused before it
// is read: no waiting on a pipe, no gigabyte held in memory.
TEST(PhotoAlbum, ASpecialOrFarTooLargeFileIsRefusedUnread) {
    ScratchDir d;
    const std::vector<unsigned char> good = pngOf(30, 20, {200, 100, 50, 255});
    struct Case {
        const char* what;
        void (*make)(const fs::path&, const std::vector<unsigned char>&);
        const char* why;
    };
    const Case cases[] = {
        {"a named pipe",
         [](const fs::path& f, const std::vector<unsigned char>&) {
             // Opening a pipe to read would block for want of a writer, so the kind of file has to
             // be found out before it is opened that way.
             ASSERT_EQ(::mkfifo(f.c_str(), 0644), 0);
         },
         "not a regular file but a named pipe"},
        {"a folder",
         [](const fs::path& f, const std::vector<unsigned char>&) { fs::create_directories(f); },
         "not a regular file but a folder"},
        {"a gigabyte",
         [](const fs::path& f, const std::vector<unsigned char>& png) {
             // Starting with a real picture means the header alone gives no cause for refusal;
             // only the file's size does.
             std::ofstream(f, std::ios::binary)
                 .write(reinterpret_cast<const char*>(png.data()),
                        static_cast<std::streamsize>(png.size()));
             // Growing a file this way fills it with zeros, normally without using disk space for
             // them. The size, 1 << 30 = 1073741824, is the number the message has to give.
             fs::resize_file(f, 1ull << 30);
         },
         "1073741824 bytes, more than"},
    };
    for (const Case& c : cases) {
        // The pipe and the folder get the .png ending too, so they cannot be turned away for their
        // names.
        const fs::path file = d.path / (std::string(c.what) + ".png");
        c.make(file, good);
        PipeGuard guard(file);
        std::string why;
        EXPECT_FALSE(PhotoAlbum::load(file, &why)) << c.what;
        EXPECT_FALSE(guard.hadToRelease()) << c.what << ": waited on it";
        EXPECT_EQ(why.rfind(file.string() + ": ", 0), 0u) << c.what << ": " << why;
        EXPECT_NE(why.find(c.why), std::string::npos) << c.what << ": " << why;
    }
}

TEST(PhotoAlbum, ListsOnlyFinishedPicturesNewestFirst) {
    ScratchDir d;
    const auto now = fs::file_time_type::clock::now();
    // The number is the file's age in seconds. The three pictures are 10, 20 and 30 seconds old,
    // which gives the expected order. The files to be left out are newer, at 0 and 5, so one let
    // in by mistake would head the list.
    const std::pair<const char*, int> files[] = {
        {"frockshop-20260101-100000-001.png", 30},
        {"frockshop-20260101-100100-001.png", 20},
        {"holiday.png", 10},
        {".1234-1.part", 0},
        // Left beside photos copied over from another system: not pictures.
        {"._holiday.png", 5},
        {".hidden.png", 5},
        {"notes.txt", 0},
    };
    for (const auto& [name, ageSeconds] : files) {
        std::ofstream(d.path / name) << "x";
        // Set after the stream above has closed, as writing the contents would put the time back
        // to now.
        fs::last_write_time(d.path / name, now - std::chrono::seconds(ageSeconds));
    }
    // A folder and a pipe with the right ending: the name is not enough, and only regular files
    // are listed.
    fs::create_directories(d.path / "folder.png");
    ASSERT_EQ(::mkfifo((d.path / "pipe.png").c_str(), 0644), 0);
    EXPECT_EQ(
        PhotoAlbum(d.path).list(),
        (std::vector<fs::path>{d.path / "holiday.png", d.path / "frockshop-20260101-100100-001.png",
                               d.path / "frockshop-20260101-100000-001.png"}));
}

// ---------------------------------------------------------------- part files

namespace {

// Runs the helper that starts saving a photo into `folder` and is killed
// by the kernel half-way through; its exit status as waitpid gives it.
int saveKilledHalfWay(const fs::path& folder) {
    // Keeps the text alive that the argument list points into until the helper has been started.
    const std::string f = folder.string();
    char* const args[] = {const_cast<char*>(FROCK_PHOTO_WRITER), const_cast<char*>(f.c_str()),
                          nullptr};
    pid_t pid = 0;
    // A helper that cannot be started gives -1, which the caller's check for death by SIGXFSZ
    // turns down like any other wrong ending.
    if (::posix_spawn(&pid, FROCK_PHOTO_WRITER, nullptr, nullptr, args, environ) != 0) return -1;
    int status = 0;
    ::waitpid(pid, &status, 0);
    return status;
}

// Picks by the ending alone, so it also counts .part files that the album would leave as another
// program's.
std::vector<fs::path> partsIn(const fs::path& dir) {
    std::vector<fs::path> parts;
    for (const fs::path& f : filesIn(dir))
        if (f.extension() == ".part") parts.push_back(f);
    return parts;
}

}  // namespace

// Creates a real leftover by killing a helper process, then starts an engine on the same folder
// and waits for the file to go. The photo saved beforehand shows that the clearing spares finished
// pictures.
TEST(PhotoParts, AGameKilledWhileSavingLeavesAPartFileTheNextStartClears) {
    ScratchDir d;
    const fs::path folder = d.path / "Pictures" / "Frockshop";
    const PhotoAlbum::Saved kept = PhotoAlbum(folder).save(pngOf(4, 4, {0, 200, 0, 255}));
    ASSERT_TRUE(kept.ok()) << kept.error;
    const int status = saveKilledHalfWay(folder);
    // Death by this signal means the helper had no chance to tidy up after itself, which is what
    // leaves the part file.
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGXFSZ) << "status " << status;
    // Without this check the wait below could pass with nothing ever having been cleared.
    ASSERT_EQ(partsIn(folder).size(), 1u) << "the killed save's part file";

    frock::Registry::instance().resetStatics();
    frock::EngineOptions o;
    o.assets = FROCK_TEST_ASSETS;
    o.dataDir = d.path / "data";
    o.picturesDir = folder;
    o.headless = true;
    o.network = false;
    frock::Engine engine(o);
    // Cleared on a worker: the frames go on meanwhile.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // The short sleep gives the worker real time, which simulated frames do not. The steady clock
    // bounds the wait at 20 seconds even if the system time is changed.
    while (!partsIn(folder).empty() && std::chrono::steady_clock::now() < until) {
        engine.frame(1.0f / 60);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_EQ(filesIn(folder), std::vector<fs::path>{kept.file.filename()})
        << "the part file gone, the photo kept";
}

// A live game holds its part file's lock while it writes; a game starting
// beside it (two on one folder) must leave that file alone, and files of
// other programs too.
TEST(PhotoParts, OnlyAPartFileNoLiveGameHoldsIsCleared) {
    ScratchDir d;
    // Only the first two names have the album's own form with two numbers. The note ends in .part
    // as well but must survive, so the ending is not what decides.
    for (const char* name : {".111-1.part", ".222-7.part", ".notes.part", "._holiday.png",
                             "frockshop-20260101-100000-001.png"})
        std::ofstream(d.path / name) << "x";
    // A flock belongs to one opening of a file, so this descriptor shuts out the album's own
    // attempt even within the same process. Close-on-exec keeps a child process from inheriting
    // the descriptor and holding the lock on.
    const int writing = ::open((d.path / ".222-7.part").c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(writing, 0);
    ASSERT_EQ(::flock(writing, LOCK_EX), 0);
    const PhotoAlbum album(d.path);
    // One file is cleared: .111-1.part, which nobody holds. The second is locked and the third is
    // not the album's.
    EXPECT_EQ(album.clearStaleParts(), 1);
    EXPECT_EQ(filesIn(d.path), (std::vector<fs::path>{".222-7.part", "._holiday.png", ".notes.part",
                                                      "frockshop-20260101-100000-001.png"}));
    ::close(writing);
    // Closing the only descriptor dropped the lock, so the file spared a moment ago is now stale
    // and goes.
    EXPECT_EQ(album.clearStaleParts(), 1) << "its writer gone";
    EXPECT_EQ(filesIn(d.path), (std::vector<fs::path>{"._holiday.png", ".notes.part",
                                                      "frockshop-20260101-100000-001.png"}));
}

// A game that starts while another saves photos into the same folder clears
// none of the photos being written.
TEST(PhotoParts, SavingBesideAStartingGameLosesNoPhoto) {
    ScratchDir d;
    // Two albums on one folder play the two games: this one keeps clearing on the test's thread
    // while the other saves on its own.
    const PhotoAlbum album(d.path);
    PhotoAlbum writer(d.path);
    const std::vector<unsigned char> png = pngOf(64, 64, {10, 20, 30, 255});
    constexpr int kPhotos = 200;
    std::atomic<bool> done{false};
    std::vector<std::string> failures;
    std::thread saving([&] {
        // Far apart in time, so no second runs out of names.
        auto when = std::chrono::system_clock::now();
        // Each photo is dated one second after the last, so the 200 saves spread over 200
        // different seconds however fast the loop runs.
        for (int i = 0; i < kPhotos; ++i) {
            const PhotoAlbum::Saved s = writer.save(png, when += std::chrono::seconds(1));
            if (!s.ok()) failures.push_back(s.error);
        }
        // Set after the last save, so the clearing runs against every one of them.
        done = true;
    });
    while (!done) album.clearStaleParts();
    // The list of failures has no lock. It may be read here only because the thread that fills it
    // has ended.
    saving.join();
    // The message is built only if the check fails, so front() is not called on an empty list.
    EXPECT_TRUE(failures.empty()) << failures.front();
    EXPECT_EQ(album.list().size(), static_cast<std::size_t>(kPhotos));
    EXPECT_TRUE(partsIn(d.path).empty());
}

// ---------------------------------------------------------------- the camera button

namespace {

// A customer (a red circle with a blue hat) on a green wall, and a camera
// button with its sign for when the photo cannot be kept.
const char* kScene = R"({
  "camera": {"size": 3.2},
  "objects": [
    {"name": "Wall", "sprite": {"picture": "square", "size": [9.6, 6.4], "colour": [0, 200, 0, 255], "order": 0}},
    {"name": "Customer", "position": [2, -1], "sprite": {"picture": "dot", "size": [2, 2], "order": 2}},
    {"name": "Hat", "parent": "Customer", "position": [0, 1.2], "sprite": {"picture": "square", "size": [1, 0.4], "colour": [0, 0, 255, 255], "order": 3}},
    {"name": "NoShoes", "parent": "Customer", "position": [3, -3], "sprite": {"picture": "square", "size": [1, 1], "colour": [255, 255, 255, 0], "order": 3}},
    {"name": "Shutter", "sound": {"clip": "shutter"}},
    {"name": "Canvas", "canvas": {"scale": 1}},
    {"name": "CameraBtn", "parent": "Canvas", "position": [-3.5, 2], "image": {"picture": "photo_button", "size": [0.9, 0.9], "order": 5},
     "button": {"onClick": [{"object": "CameraBtn", "call": "PhotoCamera.TakePhoto"}]},
     "behaviours": [{"class": "PhotoCamera", "fields": {"subjects": ["Customer"], "flashTexture": "photo_flash", "shutter": "Shutter", "failSign": "PhotoSign", "signSeconds": 3}}]},
    {"name": "PhotoSign", "parent": "Canvas", "position": [0, 0], "image": {"picture": "photo_sad_camera", "size": [1.6, 1.6], "order": 10}},
    {"name": "PhotoSignText", "parent": "PhotoSign", "position": [0, -1.1], "text": {"text": "The photo could not be saved.", "size": 0.2, "order": 11}}
  ]
})";

// The menu's gallery page, to add to the room: opened by its button.
const char* kGalleryObjects = R"(,
    {"name": "GalleryButton", "parent": "Canvas", "position": [3.5, 2], "image": {"picture": "gallery_button", "size": [0.9, 0.9], "order": 5},
     "button": {"onClick": [{"object": "Gallery", "call": "Gallery.Open"}]}},
    {"name": "GalleryPage", "parent": "Canvas", "image": {"picture": "gallery_bg", "size": [9.6, 6.4], "order": 50}, "active": false},
    {"name": "GalleryStage", "parent": "GalleryPage", "position": [0, -0.35]},
    {"name": "GalleryPhoto", "parent": "GalleryStage", "image": {"picture": "photo_flash", "size": [6, 4], "order": 52}},
    {"name": "GalleryDamaged", "parent": "GalleryStage", "image": {"picture": "gallery_damaged", "size": [3, 2], "order": 52}, "active": false},
    {"name": "GalleryEmpty", "parent": "GalleryPage", "image": {"picture": "gallery_empty", "size": [3.6, 2.4], "order": 52}, "active": false},
    {"name": "GalleryPrevious", "parent": "GalleryPage", "position": [-4.0, -0.35], "image": {"picture": "gallery_previous", "size": [0.85, 0.85], "order": 53},
     "button": {"onClick": [{"object": "Gallery", "call": "Gallery.Previous"}]}},
    {"name": "GalleryNext", "parent": "GalleryPage", "position": [4.0, -0.35], "image": {"picture": "gallery_next", "size": [0.85, 0.85], "order": 53},
     "button": {"onClick": [{"object": "Gallery", "call": "Gallery.Next"}]}},
    {"name": "Gallery", "behaviours": [{"class": "Gallery", "fields": {"page": "GalleryPage", "stage": "GalleryStage", "photo": "GalleryPhoto",
      "damagedSign": "GalleryDamaged", "emptyState": "GalleryEmpty", "previous": "GalleryPrevious", "next": "GalleryNext"}}]}
  ]
})";

// The room shared by the camera tests: SetUp() puts the art and sound into the game's own folder,
// writes the scene and opens it. The helpers read the folder, the drawing commands and the world
// afresh at each call, so they show the state after the latest tap or frame.
class CameraScene : public ::testing::Test {
  protected:
    // `live`: as a played game saves photos, on the writer's worker, with
    // the gallery in the room too.
    explicit CameraScene(bool live = false)
        : live_(live), g(true, false, live ? TestGame::Mode::live : TestGame::Mode::headless) {}
    bool live_;
    TestGame g;
    void SetUp() override {
        // The square is white, so the colour given in the scene decides what is seen: a green wall
        // and a blue hat, which the photo test tells apart by pixel.
        g.writeFile("art/square.svg",
                    "<svg xmlns='http://www.w3.org/2000/svg' width='100' height='100' "
                    "viewBox='0 0 100 100'><rect width='100' height='100' fill='#fff'/></svg>");
        for (const char* art :
             {"photo_button", "photo_flash", "photo_sad_camera", "gallery_button", "gallery_bg",
              "gallery_damaged", "gallery_empty", "gallery_previous", "gallery_next"})
            fs::copy_file(fs::path(FROCK_TEST_ASSETS) / "art" / (std::string(art) + ".svg"),
                          g.dir() / "assets" / "art" / (std::string(art) + ".svg"));
        fs::copy_file(fs::path(FROCK_TEST_ASSETS) / "sounds" / "shutter.ogg",
                      g.dir() / "assets" / "sounds" / "shutter.ogg");
        std::string scene = kScene;
        // Cuts off the scene's closing brackets and adds the gallery's objects, which begin with a
        // comma and bring closing brackets of their own. The scene text must keep ending in
        // exactly this way: if the search found nothing, replace() would throw.
        if (live_) scene.replace(scene.rfind("\n  ]\n}"), std::string::npos, kGalleryObjects);
        g.writeScene("Room", scene);
        g.open("Room");
        // A failed ASSERT in SetUp() keeps the test body from running, so a scene that did not
        // load is reported here with its error.
        ASSERT_TRUE(g.find("CameraBtn")) << g.engine().lastSceneError();
    }
    fs::path folder() { return g.dir() / "Pictures" / "Frockshop"; }
    std::vector<fs::path> photos() { return frock::PhotoAlbum(folder()).list(); }
    // The flash's strength this frame: its alpha, or 0 when none is drawn.
    int flash() {
        // Commands without a picture are possible, hence the check before the name is read. The
        // first flash found decides.
        for (const frock::Gui::Command& c : g.engine().gui().commands())
            if (c.picture && c.picture->name == "photo_flash") return c.tint.a;
        return 0;
    }
    bool signShown() {
        frock::Object* s = g.world().find("PhotoSign");
        return s && s->active();
    }
};

// Reads one pixel of a surface in whatever format the loader chose; the alpha in the result stays
// 0.
SDL_Color pixelAt(SDL_Surface* s, int x, int y) {
    SDL_Color c{};
    // Rows may be padded, so a row starts at y times the pitch, not y times the width.
    const auto* p =
        static_cast<const Uint8*>(s->pixels) + y * s->pitch + x * s->format->BytesPerPixel;
    Uint32 v = 0;
    // Copies only the pixel's own bytes. Reading four at once from a 24-bit surface would run past
    // the end at its last pixel.
    std::memcpy(&v, p, s->format->BytesPerPixel);
    SDL_GetRGB(v, s->format, &c.r, &c.g, &c.b);
    return c;
}

}  // namespace

TEST_F(CameraScene, APressFlashesClicksAndSavesTheCustomerAlone) {
    EXPECT_FALSE(signShown()) << "the sign waits for a failure";
    g.tap("CameraBtn");
    ASSERT_EQ(photos().size(), 1u);
    EXPECT_GT(flash(), 200) << "a white flash over the view";
    EXPECT_TRUE(g.find("Shutter")->sound->playing()) << "the shutter's click";
    g.seconds(1);
    EXPECT_EQ(flash(), 0) << "the flash fades away";
    EXPECT_FALSE(signShown());
    const auto saved = traceEvents(g.trace(), "photo_saved");
    ASSERT_EQ(saved.size(), 1u);
    EXPECT_EQ(saved[0]["photos"], 1);

    // The customer fills the photo on a plain background: the wall behind
    // is not in it, the hat on top is, and a transparent slot far away does
    // not widen the frame.
    SDL_Surface* shot = IMG_Load(photos()[0].c_str());
    ASSERT_NE(shot, nullptr) << IMG_GetError();
    EXPECT_EQ(shot->w, PhotoAlbum::kWidth);
    EXPECT_EQ(shot->h, PhotoAlbum::kHeight);
    // A point near the edge that the customer does not reach. Green here would mean the wall had
    // got into the photo.
    const SDL_Color corner = pixelAt(shot, 5, 5);
    EXPECT_EQ(corner.r, PhotoAlbum::kBackground.r);
    EXPECT_EQ(corner.g, PhotoAlbum::kBackground.g);
    EXPECT_EQ(corner.b, PhotoAlbum::kBackground.b);
    // The body spans -2 to 0 in height and the hat 0 to 0.4, so the frame is about 2.4 units high.
    // Three fifths down is 0.4 - 1.44 = -1.04, close to the middle of the red circle. The unseen
    // slot at (5, -4) would shift this point if it counted.
    const SDL_Color body = pixelAt(shot, shot->w / 2, shot->h * 3 / 5);
    EXPECT_GT(body.r, 200);
    EXPECT_LT(body.g, 60);
    // An eighth of the way down is 0.4 - 0.3 = 0.1, inside the hat.
    const SDL_Color hat = pixelAt(shot, shot->w / 2, shot->h / 8);
    EXPECT_GT(hat.b, 200);
    EXPECT_LT(hat.r, 60);
    SDL_FreeSurface(shot);
}

TEST_F(CameraScene, MashingTakesOnePhotoAFlashAndTheNextGoesBeside) {
    // Six presses in a row, then three fingers at once: repeated presses and simultaneous ones
    // must both be swallowed while the flash lasts.
    for (int i = 0; i < 6; ++i) g.tap("CameraBtn");
    g.tapTogether({"CameraBtn", "CameraBtn", "CameraBtn"});
    EXPECT_EQ(photos().size(), 1u) << "one photo while the flash lasts";
    g.seconds(1);
    g.tap("CameraBtn");
    const std::vector<fs::path> both = photos();
    ASSERT_EQ(both.size(), 2u);
    const auto saved = traceEvents(g.trace(), "photo_saved");
    ASSERT_EQ(saved.size(), 2u);
    EXPECT_EQ(saved[1]["photos"], 2);
    // The newest first: the second press's photo.
    const auto logs = traceEvents(g.trace(), "log");
    std::string last;
    // Keeps the last matching line, which belongs to the second photo, and so ties the log to the
    // file that list() puts first.
    for (const auto& l : logs)
        if (l["text"].get<std::string>().rfind("photo saved: ", 0) == 0) last = l["text"];
    EXPECT_EQ(last, "photo saved: " + both[0].string());
}

TEST_F(CameraScene, AFolderThatCannotBeMadeShowsTheSignAndTheGameGoesOn) {
    // The camera needs a folder of this name, and a plain file in its place stops even root from
    // making it.
    std::ofstream(g.dir() / "Pictures") << "not a folder";
    g.tap("CameraBtn");
    EXPECT_TRUE(signShown()) << "a sad camera for the child";
    EXPECT_GT(flash(), 0) << "the press still answers";
    ASSERT_EQ(traceEvents(g.trace(), "photo_failed").size(), 1u);
    bool named = false;
    for (const auto& l : traceEvents(g.trace(), "log"))
        named |= l["text"].get<std::string>().find(folder().string()) != std::string::npos;
    EXPECT_TRUE(named) << "the log names the folder";
    // The sign is set to 3 seconds in the scene: after 2 it must still stand, and after 2 + 1.5 =
    // 3.5 it must be gone.
    g.seconds(2);
    EXPECT_TRUE(signShown());
    g.seconds(1.5);
    EXPECT_FALSE(signShown()) << "the sign goes by itself";
    EXPECT_TRUE(g.usable("CameraBtn"));
    g.tap("CameraBtn");
    EXPECT_TRUE(signShown()) << "and comes back at the next try";
}

// As root a folder's permissions stop no one, so the write is tried as
// nobody; either way the folder refuses it.
TEST_F(CameraScene, AReadOnlyFolderShowsTheSignAndKeepsEveryPhoto) {
    g.tap("CameraBtn");
    ASSERT_EQ(photos().size(), 1u);
    const fs::path kept = photos()[0];
    const std::string keptBytes = readAll(kept);
    // Lets the flash run out; a press during it would be ignored and the refusal never tried.
    g.seconds(1);

    // The folders above are opened to others so that nobody can get as far as the photos' folder,
    // and the refusal comes from there and not from higher up.
    fs::permissions(g.dir(), fs::perms::others_exec | fs::perms::others_read,
                    fs::perm_options::add);
    fs::permissions(g.dir() / "Pictures", fs::perms::others_exec | fs::perms::others_read,
                    fs::perm_options::add);
    fs::permissions(folder(), fs::perms::owner_read | fs::perms::owner_exec |
                                  fs::perms::group_read | fs::perms::group_exec |
                                  fs::perms::others_read | fs::perms::others_exec);
    {
        // Back to who we were at the end of the block, whatever happens in it.
        AsNobody nobody;
        // The write happens within the tap in this headless scene, so it is made under the changed
        // user.
        g.tap("CameraBtn");
    }
    // Given back before the checks, so an ASSERT that ends the test early does not leave the
    // folder closed, and the last photo below can be written.
    fs::permissions(folder(), fs::perms::owner_all, fs::perm_options::add);

    EXPECT_TRUE(signShown());
    ASSERT_EQ(traceEvents(g.trace(), "photo_failed").size(), 1u);
    EXPECT_EQ(photos(), std::vector<fs::path>{kept});
    EXPECT_EQ(readAll(kept), keptBytes);
    g.seconds(1);
    g.tap("CameraBtn");
    EXPECT_EQ(photos().size(), 2u) << "writable again, the next photo is kept";
}

TEST_F(CameraScene, NothingToPhotographIsAFailureNotACrash) {
    // The customer is the camera's only subject, and the hat hangs from it, so nothing is left to
    // frame.
    g.find("Customer")->setActive(false);
    g.tap("CameraBtn");
    EXPECT_TRUE(signShown());
    EXPECT_TRUE(photos().empty());
}

namespace {

// The same room with photos saved on the worker. A result may come some frames after the tap, so
// these tests wait for it instead of checking at once.
class LiveCameraScene : public CameraScene {
  protected:
    LiveCameraScene() : CameraScene(true) {}
    // Frames until `done` holds, or a long while has passed.
    template <typename Done>
    bool framesUntil(Done done) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (!done() && std::chrono::steady_clock::now() < until) {
            // Frames carry the game forward while the sleep leaves real time for the worker;
            // without the sleep the loop would only spin.
            g.frames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // Asks once more, so a condition met during the very last frame still counts even though
        // the time is up.
        return done();
    }
    std::string galleryShows() {
        frock::Object* o = g.world().find("GalleryPhoto");
        // With no picture on show there is no name to give, and the waiting test goes on running
        // frames.
        if (!o || !o->active() || !o->image->picture) return "";
        return fs::path(o->image->picture->path).filename().string();
    }
};

}  // namespace

// In a played game the photo is encoded and written on a worker: the gallery
// opened the moment after the press still shows it, newest first.
TEST_F(LiveCameraScene, APhotoTakenAndTheGalleryOpenedAtOnceShowsIt) {
    g.tap("CameraBtn");
    g.tap("GalleryButton");
    ASSERT_TRUE(framesUntil([&] { return !galleryShows().empty(); }))
        << "the gallery never showed a photo";
    const std::vector<fs::path> kept = photos();
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(galleryShows(), kept[0].filename().string());
    // The gallery may show the photo before its event is in the trace, so this is waited for
    // separately.
    ASSERT_TRUE(framesUntil([&] { return traceEvents(g.trace(), "photo_saved").size() == 1; }));
    EXPECT_FALSE(signShown());
}

// The write failing on the worker still shows the sad camera, a few frames
// after the press, and the game goes on.
TEST_F(LiveCameraScene, AWriteThatFailsOnTheWorkerStillShowsTheSign) {
    // The same blocked folder as in the headless test, but here the failure has to travel back
    // from the worker before the sign can appear.
    std::ofstream(g.dir() / "Pictures") << "not a folder";
    g.tap("CameraBtn");
    ASSERT_TRUE(framesUntil([&] { return signShown(); })) << "no sad camera";
    const auto failed = traceEvents(g.trace(), "photo_failed");
    ASSERT_EQ(failed.size(), 1u);
    // The failure's event carries the number of photos kept, which is none here.
    EXPECT_EQ(failed[0]["photos"], 0);
    EXPECT_TRUE(photos().empty());
    g.seconds(1);
    EXPECT_TRUE(g.usable("CameraBtn"));
}

TEST(PicturesFolder, TheCommandLineCanPointPhotosElsewhere) {
    // The folder arrives as one argument, so the space in it has to survive unsplit.
    const auto set = frock::driver::parseOptions({"--pictures-dir", "/tmp/kid photos"});
    ASSERT_TRUE(std::holds_alternative<frock::driver::Options>(set));
    EXPECT_EQ(std::get<frock::driver::Options>(set).picturesDir, fs::path("/tmp/kid photos"));
    const auto unset = frock::driver::parseOptions({});
    // Reading the options out of the result throws if parsing had failed, so this also proves that
    // an empty command line is accepted.
    EXPECT_TRUE(std::get<frock::driver::Options>(unset).picturesDir.empty());
    // The option stands last with nothing after it, so the parser must report the missing value
    // and not read beyond the list.
    const auto missing = frock::driver::parseOptions({"--headless", "--pictures-dir"});
    ASSERT_TRUE(std::holds_alternative<frock::driver::OptionsError>(missing));
    EXPECT_EQ(std::get<frock::driver::OptionsError>(missing).message,
              "--pictures-dir needs a value");
}
