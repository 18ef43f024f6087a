#pragma once

// The game in a window of w x h (full screen on a display of that size),
// drawing as fast as it can from the title through the loading screen to
// the menu, its privacy promise already agreed: frames a second per scene.
// Prints a table; returns the process's exit status.
int windowRate(int w, int h, double seconds);
