#include "scenes/clothlayout/TailorShopPlay.h"

#include "core/PlayPace.h"
#include "platform/driver/Autoplay.h"
#include "platform/driver/Grip.h"
#include "platform/engine/Engine.h"
#include "scenes/clothlayout/LayoutSheet.h"
#include "scenes/clothlayout/LineCollider.h"
#include "scenes/clothlayout/ScissorCut.h"

using frock::Vec2;

namespace {
// This far under the line a tool touches no mark on it, so a tool brought
// up from there meets first the mark it is brought to.
constexpr float kUnderLine = 1.1f;
// The tape roll is pulled this far past its mark.
constexpr float kPastMark = 0.2f;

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

// Where the marks from `next` on lie (those done are gone).
std::vector<Vec2> placesFrom(const std::vector<frock::ObjectRef>& marks, int next) {
    std::vector<Vec2> at;
    for (std::size_t i = static_cast<std::size_t>(next); i < marks.size(); ++i)
        if (const frock::Object* o = marks[i].get()) at.push_back(o->position().xy());
    return at;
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
    p.segmentsLeft = placesFrom(tracer->segments, p.segments);
    p.markersLeft = placesFrom(cutter->markers, p.markers);
    if (const frock::Object* mark = shop->tapeMark.get()) p.tapeMark = mark->position().xy();
    if (const frock::Object* tape = shop->tape.get()) p.tapeAt = tape->position().xy();
    for (const auto& c : scissors->colliders)
        if (c->shape == frock::ShapeKind::Circle)
            p.blades = scissors->toWorld(c->offset) - scissors->position().xy();
    p.tapeGrip = grip(e, "TapeRoll");
    p.rubberGrip = grip(e, "Rubber");
    p.scissorsGrip = grip(e, "Scissors");
    return p;
}

frock::driver::Plan tailorShopPlay(int cloth, const TailorShopProgress& done) {
    frock::driver::Plan p;
    // A scene just opened is still fading in; one played a while may have
    // a tool gliding home.
    p.wait(done.clothChosen ? PlayPace::kGlideHome : PlayPace::kFadeIn);
    if (!done.tapeOut) {
        // A roll on its way has to stop before the tape button counts.
        if (!done.clothChosen) p.tap("Cloth " + std::to_string(cloth));
        p.wait(1.2).tap("BtnTape").wait(0.3);
    }
    if (!done.tapeReached) {
        const Vec2 g = done.tapeGrip;
        p.press("TapeRoll", g)
            .dragTo(Vec2{done.tapeMark.x - kPastMark, done.tapeAt.y} + g, 1.5)
            .release()
            .wait(0.3);
    }
    if (!done.rubberOut) p.tap("BtnRubber").wait(0.3);
    if (!done.segmentsLeft.empty()) {
        // From under the line up to the next segment, then along to the end.
        const Vec2 g = done.rubberGrip;
        const Vec2 next = done.segmentsLeft.front();
        p.press("Rubber", g).dragTo(Vec2{next.x, next.y - kUnderLine} + g, 0.5);
        for (const Vec2 segment : done.segmentsLeft) p.dragTo(segment + g, 0.25);
        p.release().wait(PlayPace::kGlideHome);
    }
    if (!done.scissorsOut) p.tap("BtnScissors").wait(0.3);
    if (!done.markersLeft.empty()) {
        // The blades go onto each marker, the finger where it took them.
        const Vec2 g = done.scissorsGrip - done.blades;
        const Vec2 next = done.markersLeft.front();
        p.press("Scissors", done.scissorsGrip).dragTo(Vec2{next.x, next.y - kUnderLine} + g, 0.6);
        bool first = true;
        for (const Vec2 marker : done.markersLeft) {
            p.dragTo(marker + g, first ? 0.4 : 0.3);
            first = false;
        }
        p.release();
    }
    // The cut piece shows a frame after the cut, the next button with it.
    p.wait(1).tap("BtnNext");
    return p;
}

namespace {
const frock::driver::PlayerRegistration player{
    "3.TailorShopScene", [](frock::Random& choices, frock::Engine& e) {
        // Drawn whatever the state, so a seed makes the same choices.
        const int cloth = choices.range(0, 5);
        return tailorShopPlay(cloth, tailorShopProgress(e));
    }};
}  // namespace
