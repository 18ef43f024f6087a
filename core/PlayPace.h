#pragma once

// How long the built-in players give what every scene does between a
// child's moves. They are a child's patience, a little longer than what they
// wait for, so a slower machine's frames cannot cut them short.
struct PlayPace {
    // A scene just opened is still fading in (the fader takes 1.25 s).
    static constexpr double kFadeIn = 1.3;
    // A tool let go may still glide home (half a second).
    static constexpr double kGlideHome = 0.6;
};
