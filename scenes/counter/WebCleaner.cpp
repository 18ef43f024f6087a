/*
 * Counts brush contacts on two webs, each with its own alpha, and reports the finished pair to
 * RegisterScene. A contact goes through brushed, which raises count when a web is gone; update
 * sees count reach 2, puts the brush away and adds one to RegisterScene::c. BrushDrag reaches
 * dirtyWebHints through a function pointer set in start and cleared in the destructor.
 */
#include "scenes/counter/WebCleaner.h"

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
    BrushDrag::dirtyWebHints = &WebCleaner::dirtyWebHints;
}

WebCleaner::~WebCleaner() {
    if (BrushDrag::dirtyWebHints == &WebCleaner::dirtyWebHints) BrushDrag::dirtyWebHints = nullptr;
}

std::vector<std::string> WebCleaner::dirtyWebHints() {
    if (count == 0) return {"Indicator (3)", "Indicator (4)"};
    // webs names only the web gone last, which is enough here because with a count of 1 it is the
    // only one gone.
    if (count == 1 && webs == "1") return {"Indicator (4)"};
    if (count == 1 && webs == "2") return {"Indicator (3)"};
    return {};
}

void WebCleaner::brushed(const frock::ObjectRef& target, float& alpha,
                         const frock::EffectRef& burst, const frock::ObjectRef& hint,
                         const char* which) {
    // From 255 the strokes leave 200, 145, 90, 35 and -20, so the fifth is the first to pass the
    // test below.
    alpha -= kStep;
    target.setAlpha(static_cast<int>(alpha));
    adsu.play();
    if (alpha >= 0) return;
    burst.play();
    // A finished web takes no more contacts, so it adds to count only once.
    removeShape(target, frock::ShapeKind::Circle);
    count += 1;
    hint.hide();
    webs = which;
}

void WebCleaner::onContactBegin(const frock::Contact& contact) {
    if (web && contact.name == web->name())
        brushed(web, b, ps, Ind3, "1");
    else if (web1 && contact.name == web1->name())
        brushed(web1, w, ps1, Ind4, "2");
}

void WebCleaner::update() {
    if (count != 2) return;
    Ind2.remove();
    Ind3.remove();
    Ind4.remove();
    tweens().stop(brush, frock::TweenKind::Move);
    tweens().move(brush, kHungUp, 0.5f);
    brush.detach<BrushDrag>();
    Ind5.setAlpha(255);
    RegisterScene::c += 1;
    // Back to 0 so that this block runs once and RegisterScene::c gains exactly one for the two
    // webs.
    count = 0;
}
