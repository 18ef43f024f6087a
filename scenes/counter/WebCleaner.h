#pragma once

#include <string>
#include <vector>

#include "platform/scene/Behaviour.h"
#include "platform/scene/Registry.h"
#include "scenes/counter/ScrubStroke.h"

// On the brush: each stroke on a cobweb fades that web by a step, both the
// brush coming onto it and, rubbed to and fro on it, each stroke of half
// the web's width; at the fifth it is gone; with both gone the brush is hung
// up for good and the scanner's hint shows.
class WebCleaner : public frock::Behaviour {
  public:
    frock::ObjectRef web, secondWeb;
    frock::SoundRef swish;
    frock::EffectRef webBurst, secondWebBurst;
    frock::ObjectRef brush;
    frock::ObjectRef brushHand;  // the brush's hint
    frock::ObjectRef webHand;
    frock::ObjectRef secondWebHand;
    frock::ObjectRef scannerHand;  // the scanner's hint

    // Webs gone since the web task last completed.
    static int count;
    // The web gone last: "1" for web, "2" for web1.
    static std::string webs;

    static constexpr frock::Vec3 kHungUp{2.21f, 0.49f, 0};

    void bind(frock::Fields& f) override;
    void start() override;
    void update() override;
    void onContactBegin(const frock::Contact& contact) override;
    void onContactEnd(const frock::Contact& contact) override;

    // The hints of the webs still dirty, as the brush shows them while it
    // is held.
    static std::vector<std::string> dirtyWebHints();

    float webAlpha() const { return webAlpha_; }
    float web1Alpha() const { return secondWebAlpha_; }
    static const frock::Registered registration;

  private:
    // One brush stroke onto a web; the fifth takes its last dirt.
    void brushed(const frock::ObjectRef& target, float& alpha, const frock::EffectRef& burst,
                 const frock::ObjectRef& hint, const char* which, ScrubStroke& scrub);
    // The brush came onto a web: that stroke, and its scrubbing from here.
    void onto(const frock::ObjectRef& target, ScrubStroke& scrub);

    float webAlpha_ = 255;
    float secondWebAlpha_ = 255;
    ScrubStroke scrubWeb_, scrubSecondWeb_;
};
