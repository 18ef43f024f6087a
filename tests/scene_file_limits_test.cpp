// Scene files that are broken in ways a fuzzer or a bad editor finds: each is
// refused with a short message naming the file and the place, and the scene
// on screen stays.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "TestGame.h"

namespace {

// One scene file that must be refused: what labels the case in a failure, text is the whole file,
// and says is a piece the error must contain.
struct BadFile {
    const char* what;
    std::string text;
    const char* says;
};

// Gives depth opening brackets and then as many closing ones, so nested(2) is "[[]]". The brackets
// balance, which leaves the depth, or an array standing where another type belongs, as the thing
// to refuse. depth must not be negative: the cast would turn it into an enormous length.
std::string nested(int depth) {
    return std::string(static_cast<std::size_t>(depth), '[') +
           std::string(static_cast<std::size_t>(depth), ']');
}

TEST(SceneFileLimits, BrokenValuesAreRefusedWithAShortMessage) {
    // Long enough that an error quoting it whole would fail the length check below; the message
    // has to give its size, 200000 bytes, instead.
    const std::string huge(200'000, 'x');
    const BadFile cases[] = {
        {"nested far too deep", R"({"objects":[{"name":"A","tag":)" + nested(100'000) + "}]}",
         "levels deep"},
        {"a deep value where a name belongs", R"({"objects":[{"name":)" + nested(60) + "}]}",
         "an array of 1 entries"},
        {"a huge string where a number belongs",
         R"({"objects":[{"name":"A","rotation":")" + huge + R"("}]})", "200000 bytes"},
        {"a camera beyond float range", R"({"camera":{"size":1e39},"objects":[]})", "out of range"},
        {"a position beyond float range", R"({"objects":[{"name":"A","position":[1e39,0]}]})",
         "out of range"},
        {"an order beyond int", R"({"objects":[{"name":"A","sprite":{"order":99999999999}}]})",
         "out of range"},
        {"a colour part beyond int",
         R"({"objects":[{"name":"A","sprite":{"colour":[4294967551,0,0]}}]})", "out of range"},
        {"a picture name longer than a file name may be",
         R"({"objects":[{"name":"A","sprite":{"picture":")" + std::string(400, 'a') + R"("}}]})",
         "no picture named"},
        {"a negative order beyond int",
         R"({"objects":[{"name":"A","sprite":{"order":-99999999999}}]})", "out of range"},
    };
    for (const BadFile& c : cases) {
        TestGame g(true);
        // Good has to open first: it is the scene that must still be there after Bad is refused.
        g.writeScene("Good", R"({"objects":[{"name":"Stays"}]})");
        g.open("Good");
        g.writeScene("Bad", c.text);
        g.open("Bad");
        const std::string& error = g.engine().lastSceneError();
        EXPECT_NE(error.find("Bad.json"), std::string::npos) << c.what << ": " << error;
        EXPECT_NE(error.find(c.says), std::string::npos) << c.what << ": " << error;
        // The overlong picture name is itself 400 letters, so that one cannot be quoted whole
        // either.
        EXPECT_LT(error.size(), 400u) << c.what;
        EXPECT_NE(g.find("Stays"), nullptr) << c.what;
    }
}

TEST(SceneFileLimits, AFileThatIsNotThereOrNotAFileSaysWhich) {
    TestGame g(true);
    g.writeScene("Good", R"({"objects":[{"name":"Stays"}]})");
    g.open("Good");
    // A folder with the very name the scene file would have, so a check that the path exists is
    // not enough to accept it.
    std::filesystem::create_directories(g.dir() / "assets" / "scenes" / "Folder.json");
    struct Case {
        const char* scene;
        const char* says;
    };
    for (const Case& c :
         {Case{"Missing", "no such scene file"}, Case{"Folder", "is a folder, not a scene file"}}) {
        g.open(c.scene);
        EXPECT_NE(g.engine().lastSceneError().find(c.says), std::string::npos)
            << g.engine().lastSceneError();
        EXPECT_NE(g.find("Stays"), nullptr);
    }
    if (::geteuid() != 0) {  // root reads any file
        g.writeScene("Locked", R"({"objects":[]})");
        // Permissions go last, once the text is written. The text is a valid empty scene, so the
        // refusal has to come from the file being unreadable.
        std::filesystem::permissions(g.dir() / "assets" / "scenes" / "Locked.json",
                                     std::filesystem::perms::none);
        g.open("Locked");
        EXPECT_NE(g.engine().lastSceneError().find("cannot be read (Permission denied)"),
                  std::string::npos)
            << g.engine().lastSceneError();
    }
}

}  // namespace
