#pragma once

#include <filesystem>
#include <future>
#include <optional>
#include <string>
#include <vector>

#include "platform/ads/Ads.h"
#include "platform/base/Math.h"
#include "platform/scene/Picture.h"

namespace frock {

class App;
class Store;
class Trace;

// Our own advertising network, for builds without a real kit: it "serves"
// the game's house ads from assets/art. It behaves as a mobile network does
// towards the game: initialising and every load happen on a worker thread
// and finish a little later, the banner lies across the top edge at full
// width, and a shown interstitial covers the screen and keeps the finger
// until its close button is pressed. Without a network (App::networkReachable,
// asked at each request) every load fails. Everything it does goes into the
// trace.
//
// With Settings::houseAdverts off it is the service a desktop has: no
// advertising network at all. The game's calls, the consent, the requests
// and their non-personalised flag go on as before and into the trace, but
// every load fails, so nothing is ever drawn or takes the finger.
class OfflineAdService : public AdService {
  public:
    struct Settings {
        bool fill = true;          // online, every load succeeds; false: every load fails
        bool houseAdverts = true;  // false: there is no advertising network
        // Finish the worker's job on the frame it is due, waiting for it if
        // need be, so that a headless run repeats frame for frame. A windowed
        // run never waits: a job finishes on the first frame after it is done.
        bool deterministic = true;
        // A network kit starting its mediation partners takes a couple of seconds.
        double initialiseDelay = 2.0;
        double loadDelay = 0.6;
        double maxRetryDelay = 32;  // a failing interstitial backs off up to this
    };

    OfflineAdService(Store& store, Trace& trace, App& app, const std::filesystem::path& artDir,
                     Settings settings);
    ~OfflineAdService() override;
    OfflineAdService(const OfflineAdService&) = delete;
    OfflineAdService& operator=(const OfflineAdService&) = delete;

    // Takes effect for requests made from now on. An empty interstitial list
    // keeps the one it has.
    void configure(AdUnits units) override;
    const AdUnits& units() const { return units_; }

    void initialise(bool consentGiven) override;
    void showBanner() override;
    void hideBanner() override;
    void showInterstitial() override;
    bool servesAdverts() const override;
    void update(float unscaledDelta) override;
    void draw(Renderer& r, int viewWidth, int viewHeight) override;
    bool takePointer(const Input::Event& e, int viewWidth, int viewHeight) override;
    bool takeBackKey() override;

    bool initialised() const { return initialised_; }
    bool bannerLoaded() const { return bannerLoaded_; }
    bool bannerVisible() const { return bannerLoaded_ && bannerVisible_; }
    bool interstitialReady() const { return interstitialReady_; }
    bool interstitialShowing() const { return interstitialShowing_; }
    // The interstitial unit the next request asks for.
    const std::string& nextInterstitialUnit() const;

    // The banner's strip and the close button, in pixels of the game view
    // from its top-left corner.
    static float bannerHeight(int viewWidth);
    // The centre of the close button in screen points (y up), for fingers
    // and the built-in player.
    static Vec2 closeButtonCentre(int viewWidth, int viewHeight);
    static float closeButtonSize(int viewHeight);

  private:
    enum class Format { Banner, Interstitial };
    enum class Outcome { Done, NoFill, NoNetwork, NoAdNetwork };
    struct Job {
        enum class Kind { Initialise, Load } kind;
        Format format = Format::Banner;
        std::string unit;
        double dueAt = 0;
        std::future<Outcome> result;
    };

    void startJob(Job::Kind kind, Format format, std::string unit, double delay, Outcome outcome);
    void finish(Job& job, Outcome outcome);
    void request(Format format);
    void requestNextInterstitial(double after);
    static const char* reason(Outcome outcome);
    bool jobDone(Job& job);
    bool insideClose(Vec2 screen, int viewWidth, int viewHeight) const;
    void closeInterstitial();

    Store& store_;
    Trace& trace_;
    App& app_;
    Settings settings_;
    AdUnits units_;
    PictureRef bannerPicture_, interstitialPicture_, closePicture_;

    double clock_ = 0;  // seconds of the run, unscaled
    bool initialising_ = false;
    bool initialised_ = false;
    bool bannerLoaded_ = false;
    bool bannerVisible_ = false;
    bool interstitialReady_ = false;
    bool interstitialShowing_ = false;
    bool closePressed_ = false;
    std::size_t interstitialIndex_ = 0;
    int failures_ = 0;
    std::optional<double> retryAt_;
    std::vector<Job> jobs_;
};

}  // namespace frock
