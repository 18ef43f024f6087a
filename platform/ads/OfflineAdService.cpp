#include "platform/ads/OfflineAdService.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <thread>

#include "platform/engine/App.h"
#include "platform/engine/Language.h"
#include "platform/engine/Trace.h"
#include "platform/render/Renderer.h"
#include "platform/store/Store.h"

namespace frock {

namespace {
// The house pictures are drawn at the width of the game view; the banner
// picture is 9.6 x 0.75 world units.
constexpr float kBannerAspect = 0.75f / 9.6f;
// The view counts as 6.4 world units high at any size, so pixels per unit come from the height
// alone: 100 in a view 640 high.
constexpr float kWorldHeight = 6.4f;
constexpr float kCloseSize = 0.9f;     // world units, like the game's own close buttons
constexpr float kCloseMargin = 0.35f;  // clear of the phone's rounded corners

const char* formatName(bool banner) {
    return banner ? "banner" : "interstitial";
}
}  // namespace

OfflineAdService::OfflineAdService(Store& store, Trace& trace, App& app,
                                   const std::filesystem::path& artDir, Settings settings)
    : store_(store), trace_(trace), app_(app), settings_(settings) {
    // No network serves them, so they are never drawn.
    if (!settings_.houseAdverts) return;
    auto picture = [&](const std::string& name) {
        std::string error;
        PictureRef p = loadPicture(artDir / (name + ".svg"), name, &error);
        if (!p) app_.warn("advertising: the house picture " + name + " cannot be used: " + error);
        return p;
    };
    bannerPicture_ = picture("ad_banner");
    interstitialPicture_ = picture("ad_interstitial");
    closePicture_ = picture("btn_close");
}

OfflineAdService::~OfflineAdService() {
    // With real delays this can hold up closing for whatever is left of a worker's sleep.
    for (Job& j : jobs_)
        if (j.result.valid()) j.result.wait();
}

void OfflineAdService::configure(AdUnits units) {
    if (units.interstitialUnits.empty()) {
        app_.warn("advertising: no interstitial units configured; keeping " +
                  units_.interstitialUnits.front());
        units.interstitialUnits = units_.interstitialUnits;
    }
    units_ = std::move(units);
    interstitialIndex_ %= units_.interstitialUnits.size();
}

const std::string& OfflineAdService::nextInterstitialUnit() const {
    return units_.interstitialUnits[interstitialIndex_];
}

void OfflineAdService::initialise(bool consentGiven) {
    // Once a run: a later call, while starting or after, changes nothing.
    if (initialising_ || initialised_) return;
    initialising_ = true;
    // The consent passed in goes no further than this event; request() reads the stored answer
    // instead.
    trace_.event("ad_initialising", {{"app_id", units_.applicationId}, {"consent", consentGiven}});
    // The format is only a filler, as finish() returns for this kind before reading it.
    startJob(Job::Kind::Initialise, Format::Banner, {}, settings_.initialiseDelay, Outcome::Done);
}

void OfflineAdService::showBanner() {
    // A call made before the banner has loaded is dropped, not kept for later.
    if (!bannerLoaded_ || bannerVisible_) return;
    bannerVisible_ = true;
    trace_.event("ad_shown", {{"format", "banner"}});
}

void OfflineAdService::hideBanner() {
    if (!bannerLoaded_ || !bannerVisible_) return;
    bannerVisible_ = false;
    trace_.event("ad_hidden", {{"format", "banner"}});
}

void OfflineAdService::showInterstitial() {
    if (!interstitialReady_ || interstitialShowing_) return;
    interstitialReady_ = false;
    interstitialShowing_ = true;
    closePressed_ = false;
    trace_.event("ad_shown", {{"format", "interstitial"}, {"unit", nextInterstitialUnit()}});
    covering(true);
}

namespace {
#ifdef __EMSCRIPTEN__
// A page has no threads: the round trip is measured on the game's clock, as
// a deterministic run measures it, and the job is done when it is looked at.
constexpr bool kOnTheGameClock = true;
#else
constexpr bool kOnTheGameClock = false;
#endif
}  // namespace

void OfflineAdService::startJob(Job::Kind kind, Format format, std::string unit, double delay,
                                Outcome outcome) {
    // The worker stands in for the network round trip; a deterministic run
    // measures the delay in frames instead of making the worker sleep.
    const double latency = settings_.deterministic || kOnTheGameClock ? 0.0 : delay;
    Job j{kind, format, std::move(unit), clock_ + delay, {}};
    j.result = std::async(
        kOnTheGameClock ? std::launch::deferred : std::launch::async, [latency, outcome] {
            if (latency > 0) std::this_thread::sleep_for(std::chrono::duration<double>(latency));
            return outcome;
        });
    jobs_.push_back(std::move(j));
}

bool OfflineAdService::jobDone(Job& job) {
    if (settings_.deterministic || kOnTheGameClock) {
        if (clock_ + 1e-9 < job.dueAt) return false;
        job.result.wait();
        return true;
    }
    return job.result.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}

void OfflineAdService::update(float unscaledDelta) {
    clock_ += unscaledDelta;
    if (retryAt_ && clock_ + 1e-9 >= *retryAt_) {
        retryAt_.reset();
        request(Format::Interstitial);
    }
    // Finishing a job may start another; those wait for the next frame.
    std::vector<Job> done;
    // Finished jobs are moved out before any is handled, because finish() can add to jobs_ and so
    // invalidate the iterator. They keep the order they were started in.
    for (auto it = jobs_.begin(); it != jobs_.end();) {
        if (jobDone(*it)) {
            done.push_back(std::move(*it));
            it = jobs_.erase(it);
        } else {
            ++it;
        }
    }
    for (Job& j : done) finish(j, j.result.get());
}

void OfflineAdService::finish(Job& job, Outcome outcome) {
    if (job.kind == Job::Kind::Initialise) {
        initialising_ = false;
        initialised_ = true;
        trace_.event("ad_initialised", {{"app_id", units_.applicationId}});
        request(Format::Interstitial);
        request(Format::Banner);
        return;
    }
    const bool banner = job.format == Format::Banner;
    if (outcome != Outcome::Done) {
        trace_.event(
            "ad_failed",
            {{"format", formatName(banner)}, {"unit", job.unit}, {"reason", reason(outcome)}});
        if (!banner) {
            // On to the next unit, backing off while the network has nothing.
            ++failures_;
            interstitialIndex_ = (interstitialIndex_ + 1) % units_.interstitialUnits.size();
            const double wait = std::min(settings_.maxRetryDelay,
                                         settings_.loadDelay * std::pow(2.0, failures_ - 1));
            requestNextInterstitial(wait);
        }
        return;
    }
    trace_.event("ad_loaded", {{"format", formatName(banner)}, {"unit", job.unit}});
    if (banner) {
        // A banner shows as soon as it has loaded; the game takes over its
        // visibility from the next show or hide.
        bannerLoaded_ = true;
        bannerVisible_ = true;
        trace_.event("ad_shown", {{"format", "banner"}});
    } else {
        failures_ = 0;
        interstitialReady_ = true;
    }
}

const char* OfflineAdService::reason(Outcome outcome) {
    switch (outcome) {
        case Outcome::NoNetwork:
            return "no network";
        case Outcome::NoAdNetwork:
            return "no advertising network";
        default:
            return "no fill";
    }
}

void OfflineAdService::requestNextInterstitial(double after) {
    // A positive wait is left for update() to watch. One slot is enough, as a new wait is set only
    // after the load before it has failed.
    if (after <= 0)
        request(Format::Interstitial);
    else
        retryAt_ = clock_ + after;
}

void OfflineAdService::request(Format format) {
    const bool banner = format == Format::Banner;
    const std::string unit = banner ? units_.bannerUnit : nextInterstitialUnit();
    nlohmann::json extras = nlohmann::json::object();
    // Read at the moment of the request: an answer given since counts.
    if (store_.getInt("ConsentSet") != 1) extras["npa"] = "1";
    trace_.event("ad_request", {{"format", formatName(banner)},
                                {"unit", unit},
                                {"keywords", nlohmann::json::array({"game"})},
                                {"extras", extras}});
    // A kit sends its request whether or not the device is online; with no
    // network it comes back empty, so nothing is ever drawn.
    const Outcome outcome = !settings_.houseAdverts    ? Outcome::NoAdNetwork
                            : !app_.networkReachable() ? Outcome::NoNetwork
                            : settings_.fill           ? Outcome::Done
                                                       : Outcome::NoFill;
    startJob(Job::Kind::Load, format, unit, settings_.loadDelay, outcome);
}

bool OfflineAdService::servesAdverts() const {
    return settings_.houseAdverts && app_.networkReachable();
}

float OfflineAdService::bannerHeight(int viewWidth) {
    // A view 960 pixels wide gives a strip 75 high.
    return static_cast<float>(viewWidth) * kBannerAspect;
}

float OfflineAdService::closeButtonSize(int viewHeight) {
    return static_cast<float>(viewHeight) / kWorldHeight * kCloseSize;
}

Vec2 OfflineAdService::closeButtonCentre(int viewWidth, int viewHeight) {
    const float ppu = static_cast<float>(viewHeight) / kWorldHeight;
    // Margin plus half the button is 0.8 units: in a 960 by 640 view that is 80 pixels, which puts
    // the centre at (880, 560) with y up.
    const float inset = (kCloseMargin + kCloseSize * 0.5f) * ppu;
    return {static_cast<float>(viewWidth) - inset, static_cast<float>(viewHeight) - inset};
}

bool OfflineAdService::insideClose(Vec2 screen, int viewWidth, int viewHeight) const {
    const Vec2 c = closeButtonCentre(viewWidth, viewHeight);
    // A little larger than the picture, as a child's finger is not exact.
    const float r = closeButtonSize(viewHeight) * 0.65f;
    // In a view 640 high the button is 90 pixels across, so the circle reaches 58.5 from the
    // centre, where the picture's edge is at 45.
    const Vec2 d = screen - c;
    return d.x * d.x + d.y * d.y <= r * r;
}

void OfflineAdService::draw(Renderer& r, int viewWidth, int viewHeight) {
    const auto w = static_cast<float>(viewWidth);
    const auto h = static_cast<float>(viewHeight);
    if (bannerVisible() && !interstitialShowing_) {
        const float bh = bannerHeight(viewWidth);
        if (bannerPicture_)
            r.drawPicture(bannerPicture_, 0, 0, w, bh, Colour{});
        else
            r.fillRect(0, 0, w, bh, Colour{255, 246, 233, 255});
    }
    if (!interstitialShowing_) return;
    if (interstitialPicture_)
        r.drawPicture(interstitialPicture_, 0, 0, w, h, Colour{});
    else
        r.fillRect(0, 0, w, h, Colour{170, 214, 246, 255});
    const float ppu = h / kWorldHeight;
    r.drawText(translatable("Advertisement"), w * 0.5f - 1.35f * ppu, 0.3f * ppu, 0.32f * ppu,
               Colour{74, 44, 79, 255});
    const Vec2 c = closeButtonCentre(viewWidth, viewHeight);
    const float size = closeButtonSize(viewHeight);
    // Screen points are y up; the overlay draws from the top-left corner.
    const float left = c.x - size * 0.5f, top = h - c.y - size * 0.5f;
    if (closePicture_)
        r.drawPicture(closePicture_, left, top, size, size, Colour{});
    else
        r.fillRect(left, top, size, size, Colour{91, 71, 99, 255});
}

bool OfflineAdService::takePointer(const Input::Event& e, int viewWidth, int viewHeight) {
    if (!interstitialShowing_) return false;
    switch (e.kind) {
        case Input::Kind::Press:
            // Closing takes a press and a release both on the button, so a finger that came down
            // elsewhere cannot close the advert by lifting there.
            closePressed_ = insideClose(e.screen, viewWidth, viewHeight);
            break;
        case Input::Kind::Move:
            break;
        case Input::Kind::Release:
            if (closePressed_ && insideClose(e.screen, viewWidth, viewHeight)) closeInterstitial();
            closePressed_ = false;
            break;
    }
    // This covers touches that miss the button and the release that has just closed the advert,
    // which would otherwise reach the game underneath.
    return true;
}

bool OfflineAdService::takeBackKey() {
    if (!interstitialShowing_) return false;
    closeInterstitial();
    closePressed_ = false;
    return true;
}

void OfflineAdService::closeInterstitial() {
    interstitialShowing_ = false;
    trace_.event("ad_closed", {{"format", "interstitial"}, {"unit", nextInterstitialUnit()}});
    interstitialIndex_ = (interstitialIndex_ + 1) % units_.interstitialUnits.size();
    requestNextInterstitial(0);
    covering(false);
}

}  // namespace frock
