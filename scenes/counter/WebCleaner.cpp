/*
 * Wears two webs away under brush strokes, then closes the web task. A stroke comes either from a
 * contact beginning or from a ScrubStroke reporting one in update, and both ways lead to brushed,
 * which does the fading and the removal. The static count and webs carry the outcome on to
 * dirtyWebHints and to update, which finishes the task once count reaches 2.
 */
#include "scenes/counter/WebCleaner.h"

#include <cmath>

#include "platform/engine/Context.h"
#include "platform/scene/Tween.h"
#include "scenes/counter/RegisterScene.h"
#include "scenes/counter/Shapes.h"
#include "tools/BrushDrag.h"

int WebCleaner::count = 0;
std::string WebCleaner::webs;

const frock::Registered WebCleaner::registration =
    frock::registerBehaviour<WebCleaner>("WebCleaner")
        .stat("count", &WebCleaner::count)
        .stat("webs", &WebCleaner::webs);

void WebCleaner::bind(frock::Fields& f) {
    f("web", web);
    f("web1", secondWeb);
    f("adsu", swish);
    f("ps", webBurst);
    f("ps1", secondWebBurst);
    f("brush", brush);
    f("Ind2", brushHand);
    f("Ind3", webHand);
    f("Ind4", secondWebHand);
    f("Ind5", scannerHand);
}

void WebCleaner::start() {
    webAlpha_ = 255;
    secondWebAlpha_ = 255;
    // A visit left half way must not leave this one a web short.
    count = 0;
    webs.clear();
    // The brush this cleans with shows the hints of the webs left while held.
    if (BrushDrag* drag = object().get<BrushDrag>())
        drag->dirtyWebHints = &WebCleaner::dirtyWebHints;
}

std::vector<std::string> WebCleaner::dirtyWebHints() {
    if (count == 0) return {"Indicator (3)", "Indicator (4)"};
    // With one web gone, webs tells which, and the hint returned belongs to the other: "1" leaves
    // Indicator (4).
    if (count == 1 && webs == "1") return {"Indicator (4)"};
    if (count == 1 && webs == "2") return {"Indicator (3)"};
    return {};
}

void WebCleaner::brushed(const frock::ObjectRef& target, float& alpha,
                         const frock::EffectRef& burst, const frock::ObjectRef& hint,
                         const char* which, ScrubStroke& scrub) {
    alpha -= ScrubStroke::kFade;
    target.setAlpha(static_cast<int>(alpha));
    swish.play();
    // A web goes only once its alpha is below zero; at exactly 0 it keeps its collider and takes
    // one more stroke.
    if (alpha >= 0) return;
    scrub.end();
    burst.play();
    removeShape(target, frock::ShapeKind::Circle);
    count += 1;
    hint.hide();
    webs = which;
}

// Without a circle on the web there is nothing left to scrub. A mirrored web has a negative x
// scale, so fabs keeps the length positive: radius 0.5 at scale -2 gives 1.
void WebCleaner::onto(const frock::ObjectRef& target, ScrubStroke& scrub) {
    const frock::Collider* dirt = shapeOf(target, frock::ShapeKind::Circle);
    if (!dirt) return;
    // Half the web's width is its radius.
    scrub.begin(object().position().xy(), dirt->radius * std::fabs(target->scale().x));
}

void WebCleaner::onContactBegin(const frock::Contact& contact) {
    if (web && contact.name == web->name()) {
        // The scrubbing begins before the stroke is counted, so if this stroke removes the web,
        // the end() in brushed has the last word.
        onto(web, scrubWeb_);
        brushed(web, webAlpha_, webBurst, webHand, "1", scrubWeb_);
    } else if (secondWeb && contact.name == secondWeb->name()) {
        onto(secondWeb, scrubSecondWeb_);
        brushed(secondWeb, secondWebAlpha_, secondWebBurst, secondWebHand, "2", scrubSecondWeb_);
    }
}

void WebCleaner::onContactEnd(const frock::Contact& contact) {
    if (web && contact.name == web->name()) scrubWeb_.end();
    if (secondWeb && contact.name == secondWeb->name()) scrubSecondWeb_.end();
}

void WebCleaner::update() {
    const frock::Vec2 at = object().position().xy();
    if (scrubWeb_.frame(at)) brushed(web, webAlpha_, webBurst, webHand, "1", scrubWeb_);
    if (scrubSecondWeb_.frame(at))
        brushed(secondWeb, secondWebAlpha_, secondWebBurst, secondWebHand, "2", scrubSecondWeb_);
    if (count != 2) return;
    brushHand.remove();
    webHand.remove();
    secondWebHand.remove();
    // A move still running on the brush would compete with the one to kHungUp.
    tweens().stop(brush, frock::TweenKind::Move);
    tweens().move(brush, kHungUp, 0.5f);
    brush.detach<BrushDrag>();
    scannerHand.setAlpha(255);
    if (RegisterScene* shop = game().behaviour<RegisterScene>()) shop->cleaned();
    // Leaving 2 keeps the next update from closing the task a second time.
    count = 0;
}
