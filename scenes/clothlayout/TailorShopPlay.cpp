#include "scenes/clothlayout/TailorShopPlay.h"

#include <cstdio>

#include "platform/driver/Autoplay.h"
#include "platform/driver/Grip.h"
#include "platform/engine/Engine.h"
#include "scenes/clothlayout/LayoutSheet.h"
#include "scenes/clothlayout/LineCollider.h"
#include "scenes/clothlayout/ScissorCut.h"

using frock::Vec2;

namespace {
// Where the marks lie on the table (the scene file puts them there).
constexpr float kLineY = 0.6f;
constexpr float kFirstSegmentX = -2.625f, kSegmentStep = 0.75f;
constexpr float kFirstMarkerX = 2.4f, kMarkerStep = 0.85f;
// Low enough under the line that a tool there touches no mark on it, so a
// tool brought up from here meets first the mark it is brought to.
constexpr float kUnderLineY = -0.5f;
// The scissors cut with their blade tips, this far left of their middle.
constexpr float kBladeReach = 0.45f;
// Where the tape roll is pulled to: past its mark at the far end.
constexpr float kTapeEndX = -3.3f, kTapeY = -2.35f;

// A point for the finger: where the tool's middle is to go, plus the grip.
std::string point(float x, float y, Vec2 grip) {
    return frock::driver::scriptPoint({x + grip.x, y + grip.y});
}
std::string press(const std::string& tool, Vec2 grip) {
    return "press " + tool + " " + point(0, 0, grip) + "\n";
}

frock::Object* findAny(frock::Engine& e, const std::string& name) {
    frock::Object* found = nullptr;
    e.world().forEach([&](frock::Object& o) {
        if (!found && o.name() == name) found = &o;
    });
    return found;
}

bool usable(frock::Engine& e, const char* button) {
    const frock::Object* o = e.world().find(button);
    return o && o->button && o->button->interactable;
}

Vec2 grip(frock::Engine& e, const char* tool) {
    const frock::Object* o = e.world().find(tool);
    if (!o) return {};
    return frock::driver::gripOffset(e, *o).value_or(Vec2{});
}
}  // namespace

TailorShopProgress tailorShopProgress(frock::Engine& e) {
    TailorShopProgress p;
    const frock::Object* shopObject = findAny(e, "Shop");
    const LayoutSheet* shop = shopObject ? shopObject->get<LayoutSheet>() : nullptr;
    const frock::Object* rubber = findAny(e, "Rubber");
    const frock::Object* scissors = findAny(e, "Scissors");
    const LineCollider* tracer = rubber ? rubber->get<LineCollider>() : nullptr;
    const ScissorCut* cutter = scissors ? scissors->get<ScissorCut>() : nullptr;
    if (!shop || !tracer || !cutter) return p;
    // The tape button takes the cloth buttons away for good.
    p.tapeOut = !usable(e, "Cloth 0");
    p.clothChosen = p.tapeOut || shop->rolling() || usable(e, "BtnTape");
    p.tapeReached = shop->tapeReached();
    p.rubberOut = e.world().find("TraceGuide") != nullptr;
    p.segments = tracer->nextSegment();
    p.markers = cutter->nextMarker();
    p.scissorsOut = e.world().find("Scissors") != nullptr || p.markers == ScissorCut::kMarkers;
    p.tapeGrip = grip(e, "TapeRoll");
    p.rubberGrip = grip(e, "Rubber");
    p.scissorsGrip = grip(e, "Scissors");
    return p;
}

std::string tailorShopPlay(int cloth, const TailorShopProgress& done) {
    // A scene just opened is still fading in; one played a while may have
    // a tool gliding home.
    std::string s = done.clothChosen ? "wait 0.6\n" : "wait 1.3\n";
    if (!done.tapeOut) {
        // A roll on its way has to stop before the tape button counts.
        if (!done.clothChosen) s += "tap \"Cloth " + std::to_string(cloth) + "\"\n";
        s += "wait 1.2\ntap BtnTape\nwait 0.3\n";
    }
    if (!done.tapeReached) {
        s += press("TapeRoll", done.tapeGrip) + "drag " + point(kTapeEndX, kTapeY, done.tapeGrip) +
             " 1.5\nrelease\nwait 0.3\n";
    }
    if (!done.rubberOut) s += "tap BtnRubber\nwait 0.3\n";
    if (done.segments < LineCollider::kSegments) {
        // From under the line up to the next segment, then along to the end.
        const Vec2 g = done.rubberGrip;
        const float first = kFirstSegmentX + kSegmentStep * static_cast<float>(done.segments);
        s += press("Rubber", g) + "drag " + point(first, kUnderLineY, g) + " 0.5\n";
        for (int i = done.segments; i < LineCollider::kSegments; ++i)
            s += "drag " + point(kFirstSegmentX + kSegmentStep * static_cast<float>(i), kLineY, g) +
                 " 0.25\n";
        s += "release\nwait 0.6\n";
    }
    if (!done.scissorsOut) s += "tap BtnScissors\nwait 0.3\n";
    if (done.markers < ScissorCut::kMarkers) {
        const Vec2 g = done.scissorsGrip;
        auto middleAt = [](int marker) {
            return kFirstMarkerX - kMarkerStep * static_cast<float>(marker) + kBladeReach;
        };
        s += press("Scissors", g) + "drag " + point(middleAt(done.markers), kUnderLineY, g) +
             " 0.6\n";
        for (int c = done.markers; c < ScissorCut::kMarkers; ++c)
            s +=
                "drag " + point(middleAt(c), kLineY, g) + (c == done.markers ? " 0.4\n" : " 0.3\n");
        s += "release\n";
    }
    // The cut piece shows a frame after the cut, the next button with it.
    s += "wait 1\ntap BtnNext\n";
    return s;
}

namespace {
const frock::driver::PlayerRegistration player{
    "3.TailorShopScene", [](frock::Random& choices, frock::Engine& e) {
        // Drawn whatever the state, so a seed makes the same choices.
        const int cloth = choices.range(0, 5);
        return frock::driver::commands(tailorShopPlay(cloth, tailorShopProgress(e)));
    }};
}  // namespace
