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
    f("web1", web1);
    f("adsu", adsu);
    f("ps", ps);
    f("ps1", ps1);
    f("brush", brush);
    f("Ind2", Ind2);
    f("Ind3", Ind3);
    f("Ind4", Ind4);
    f("Ind5", Ind5);
}

void WebCleaner::start() {
    b = 255;
    w = 255;
    // A visit left half way must not leave this one a web short.
    count = 0;
    webs.clear();
    // The brush this cleans with shows the hints of the webs left while held.
    if (BrushDrag* drag = object().get<BrushDrag>())
        drag->dirtyWebHints = &WebCleaner::dirtyWebHints;
}

std::vector<std::string> WebCleaner::dirtyWebHints() {
    if (count == 0) return {"Indicator (3)", "Indicator (4)"};
    if (count == 1 && webs == "1") return {"Indicator (4)"};
    if (count == 1 && webs == "2") return {"Indicator (3)"};
    return {};
}

void WebCleaner::brushed(const frock::ObjectRef& target, float& alpha,
                         const frock::EffectRef& burst, const frock::ObjectRef& hint,
                         const char* which, ScrubStroke& scrub) {
    alpha -= ScrubStroke::kFade;
    target.setAlpha(static_cast<int>(alpha));
    adsu.play();
    if (alpha >= 0) return;
    scrub.end();
    burst.play();
    removeShape(target, frock::ShapeKind::Circle);
    count += 1;
    hint.hide();
    webs = which;
}

void WebCleaner::onto(const frock::ObjectRef& target, ScrubStroke& scrub) {
    const frock::Collider* dirt = shapeOf(target, frock::ShapeKind::Circle);
    if (!dirt) return;
    // Half the web's width is its radius.
    scrub.begin(object().position().xy(), dirt->radius * std::fabs(target->scale().x));
}

void WebCleaner::onContactBegin(const frock::Contact& contact) {
    if (web && contact.name == web->name()) {
        onto(web, scrubWeb_);
        brushed(web, b, ps, Ind3, "1", scrubWeb_);
    } else if (web1 && contact.name == web1->name()) {
        onto(web1, scrubWeb1_);
        brushed(web1, w, ps1, Ind4, "2", scrubWeb1_);
    }
}

void WebCleaner::onContactEnd(const frock::Contact& contact) {
    if (web && contact.name == web->name()) scrubWeb_.end();
    if (web1 && contact.name == web1->name()) scrubWeb1_.end();
}

void WebCleaner::update() {
    const frock::Vec2 at = object().position().xy();
    if (scrubWeb_.frame(at)) brushed(web, b, ps, Ind3, "1", scrubWeb_);
    if (scrubWeb1_.frame(at)) brushed(web1, w, ps1, Ind4, "2", scrubWeb1_);
    if (count != 2) return;
    Ind2.remove();
    Ind3.remove();
    Ind4.remove();
    tweens().stop(brush, frock::TweenKind::Move);
    tweens().move(brush, kHungUp, 0.5f);
    brush.detach<BrushDrag>();
    Ind5.setAlpha(255);
    if (RegisterScene* shop = game().behaviour<RegisterScene>()) shop->cleaned();
    count = 0;
}
