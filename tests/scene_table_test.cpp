// Every scene a Scene number opens, as the game ships it: its file loads
// without an error and its built-in player, through the finger, plays it to
// its end, where it asks the loading screen for the scene that follows.
// Scenes whose file is not there yet are skipped by name, so the table grows
// as they come.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "AdTestSupport.h"
#include "TestGame.h"
#include "core/SceneTable.h"
#include "platform/driver/Autoplay.h"

namespace {

// Where each scene leads: the Scene numbers its routines may ask for.
const std::map<int, std::vector<int>> kLeadsTo = {
    {0, {1}}, {1, {2, 0}}, {2, {3}}, {3, {4}}, {4, {5}},
    {5, {6}}, {6, {7}},    {7, {8}}, {8, {9}}, {9, {10, 1}},
};

bool hasSceneFile(const std::string& scene) {
    return std::filesystem::exists(std::filesystem::path(FROCK_TEST_ASSETS) / "scenes" /
                                   (scene + ".json"));
}

class SceneTablePlay : public ::testing::TestWithParam<int> {};

TEST_P(SceneTablePlay, LoadsAndItsPlayerReachesTheNextScene) {
    const int number = GetParam();
    const char* found = sceneForNumber(number);
    ASSERT_NE(found, nullptr) << "Scene number " << number;
    const std::string scene = found;
    if (!hasSceneFile(scene)) GTEST_SKIP() << scene << ": no scene file yet";
    ASSERT_NE(frock::driver::Autoplay::instance().find(scene), nullptr)
        << scene << " has a scene file but no built-in player";

    // Two seeds, so the player's choices (a cloth, an animal ...) vary.
    for (std::uint64_t seed : {1u, 7u}) {
        SCOPED_TRACE(scene + ", seed " + std::to_string(seed));
        TestGame g;
        installOfflineAds(g);
        const std::string t = g.builtInPlayerFinishes(seed, scene);
        ASSERT_EQ(g.engine().activeSceneName(), "LoadingScene") << "the player did not finish";
        const std::vector<int> asked = sceneRequests(t);
        ASSERT_EQ(asked.size(), 1u);
        const auto& leads = kLeadsTo.at(number);
        EXPECT_NE(std::find(leads.begin(), leads.end(), asked[0]), leads.end())
            << "asked for Scene number " << asked[0];
    }
}

std::string testName(const ::testing::TestParamInfo<int>& info) {
    std::string name = "Number" + std::to_string(info.param) + "_";
    for (char c : std::string(sceneForNumber(info.param)))
        if (std::isalnum(static_cast<unsigned char>(c))) name += c;
    return name;
}

// 10 opens the same scene as 0.
INSTANTIATE_TEST_SUITE_P(EveryNumber, SceneTablePlay, ::testing::Range(0, 10), testName);

}  // namespace
