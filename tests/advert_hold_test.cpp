// An interstitial over the game holds game time, as a phone pauses the app
// it covers: the scene opened under it starts its timers when the child can
// see it, and nothing but the advert's own close lets time go on.
#include <gtest/gtest.h>

#include "AdTestSupport.h"
#include "ads/UIEffectAndAdsScript.h"
#include "core/LoadingScene.h"
#include "platform/driver/Driver.h"

using namespace frock;

namespace {

Vec2 closeCross(TestGame& g) {
    const Camera& c = g.engine().camera();
    return OfflineAdService::closeButtonCentre(c.screenWidth(), c.screenHeight());
}

void tapCross(TestGame& g) {
    g.engine().input().push(Input::Kind::Press, closeCross(g));
    g.frames(1);
    g.engine().input().push(Input::Kind::Release, closeCross(g));
    g.frames(1);
}

// The scenes whose start an interstitial covers, each with its how-to card:
// the built-in player finishes the scene before, whose loading screen shows
// the advert the scene made due.
TEST(InterstitialHold, TheHowToCardIsShownWhenTheAdvertClosesHoweverLongItStayedUp) {
    struct Case {
        const char* before;
        const char* scene;
        const char* card;
    } cases[] = {{"7.1MiniGame2", "CuttingScene", "PopUp"},
                 {"CuttingScene", "StitchingScene", "Popup"}};
    for (const Case& c : cases) {
        for (const double upFor : {0.5, 4.0, 30.0}) {
            SCOPED_TRACE(std::string(c.scene) + ", the advert up " + std::to_string(upFor) + " s");
            TestGame g(false, true);
            OfflineAdService& ads = installOfflineAds(g);
            g.engine().ads().initialise(false);
            g.seconds(3);
            ASSERT_TRUE(ads.interstitialReady());
            driver::Driver d(g.engine(), {c.before, [](int n) { LoadingScene::LoadScene(n); }});
            d.setAutoplay(1, 3);
            g.engine().openScene(c.before);
            while (g.engine().activeSceneName() != c.scene && d.step()) {
            }
            ASSERT_EQ(g.engine().activeSceneName(), c.scene);
            ASSERT_TRUE(ads.interstitialShowing()) << "the loading screen showed the advert";
            g.seconds(upFor);
            ASSERT_TRUE(ads.interstitialShowing());
            EXPECT_EQ(g.alpha(c.card), 255) << "the card waits under the advert";
            tapCross(g);
            ASSERT_FALSE(ads.interstitialShowing());
            g.seconds(1.8);
            EXPECT_EQ(g.alpha(c.card), 255) << "the card has its time once it can be seen";
            g.seconds(0.5);
            EXPECT_EQ(g.alpha(c.card), 0) << "and goes as it always does";
        }
    }
}

// The first start's privacy popup holds time through the time scale and gives
// it back when accepted; that must not end the advert's hold. No finger
// reaches the popup under the advert, so the test makes the accept button's
// call as a click already on its way would.
TEST(InterstitialHold, OnlyTheAdvertsCloseLetsTimeGoOnNotThePopupsAccept) {
    TestGame g(false, true);
    OfflineAdService& ads = installOfflineAds(g);
    g.open("1.MainScene");
    g.seconds(3);  // the popup is up from 1 s, the menu's buttons hidden, stopped mid-roll
    ASSERT_TRUE(shown(g, "PrivacyPopUp"));
    ASSERT_TRUE(ads.interstitialReady());
    g.engine().ads().showInterstitial();
    g.frames(1);
    g.find("AdsHooks")->get<UIEffectAndAdsScript>()->PrivacyPolicyPopUpButtonPressed();
    EXPECT_EQ(g.engine().time().timeScale(), 1) << "the popup gave its hold back";
    ASSERT_TRUE(shown(g, "PlayBtn"));
    const Vec3 stoppedAt = g.find("PlayBtn")->position();
    g.seconds(2);
    EXPECT_EQ(g.find("PlayBtn")->position(), stoppedAt) << "the advert still holds the menu";
    g.backKey();  // the advert's own close, as its cross
    ASSERT_FALSE(ads.interstitialShowing());
    g.seconds(1);
    EXPECT_NE(g.find("PlayBtn")->position(), stoppedAt) << "the buttons roll on";
}

}  // namespace
