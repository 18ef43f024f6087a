#include "scenes/clothlayout/TailorShopPlay.h"

#include <cstdio>

#include "platform/driver/Autoplay.h"
#include "scenes/clothlayout/LineCollider.h"
#include "scenes/clothlayout/ScissorCut.h"

namespace {
// Where the marks lie on the table (the scene file puts them there).
constexpr float kLineY = 0.6f;
constexpr float kFirstMarkerX = 2.4f, kMarkerStep = 0.85f;
// The scissors cut with their blade tips, this far left of their middle.
constexpr float kBladeReach = 0.45f;

std::string point(float x, float y) {
    char buf[48];
    std::snprintf(buf, sizeof buf, "%.2f %.2f", static_cast<double>(x), static_cast<double>(y));
    return buf;
}
}  // namespace

std::string tailorShopPlay(int cloth) {
    std::string s = "wait 1.3\n";
    s += "tap #LayoutSheet.sheetlayout:" + std::to_string(cloth) + "\nwait 1.2\n";
    s += "tap #LayoutSheet.displayTape\nwait 0.3\n";
    // Pull the tape out to the far end of the table.
    s += "press TapeRoll\ndrag -3.3 -2.35 1.5\nrelease\nwait 0.3\n";
    s += "tap #LayoutSheet.displayRubber\nwait 0.3\n";
    // Come at the line from below its start, then rub along it.
    s += "press Rubber\ndrag -2.6 -0.5 0.5\n";
    for (int i = 1; i <= LineCollider::kSegments; ++i)
        s += "drag \"Segment " + std::to_string(i) + "\" 0.25\n";
    s += "release\nwait 0.3\n";
    s += "tap #LayoutSheet.ScissorAction\nwait 0.3\npress Scissors\n";
    for (int c = 0; c < ScissorCut::kMarkers; ++c)
        s += "drag " + point(kFirstMarkerX - kMarkerStep * c + kBladeReach, kLineY) +
             (c == 0 ? " 0.6\n" : " 0.3\n");
    s += "release\nwait 1\n";
    s += "tap #LayoutSheet.NextScene\n";
    return s;
}

namespace {
const frock::driver::PlayerRegistration player{
    "3.TailorShopScene", [](frock::Random& choices, frock::Engine&) {
        return frock::driver::commands(tailorShopPlay(choices.range(0, 5)));
    }};
}  // namespace
