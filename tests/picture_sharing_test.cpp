// Pictures are shared by name while some scene holds them and let go with
// the last scene that shows them, so a run keeps only its current scenes'
// pictures and their rasters.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/scene/SceneLoader.h"

namespace {

TEST(PictureSharing, OneNameIsOnePictureWhileHeldAndGoesWithItsLastHolder) {
    frock::SceneLoader loader(FROCK_TEST_ASSETS, nullptr);
    std::string error;
    frock::PictureRef first = loader.picture("menu_bg", &error);
    ASSERT_TRUE(first) << error;
    frock::PictureRef again = loader.picture("menu_bg", &error);
    EXPECT_EQ(again.get(), first.get()) << "two scenes showing it share one picture";
    const std::weak_ptr<const frock::Picture> watched = first;
    first.reset();
    EXPECT_FALSE(watched.expired()) << "still held by the other";
    again.reset();
    EXPECT_TRUE(watched.expired()) << "nobody shows it: it is gone, rasters and all";
    const frock::PictureRef later = loader.picture("menu_bg", &error);
    ASSERT_TRUE(later) << error << ": read again when a scene wants it again";
    EXPECT_GT(later->naturalSize.x, 0);
}

}  // namespace
