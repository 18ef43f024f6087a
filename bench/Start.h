#pragma once

#include <map>
#include <string>
#include <vector>

// A fresh process of this program that starts the game as the game does,
// headless or in a window, and reports from its first title frame.
struct StartCost {
    double firstFrameMs = 0;  // from the spawn to the first title frame
    double peakRssMb = 0;
    // In a window: each scene's frames at 60 a second and the work of the
    // longest one, title to the first-start menu with its popup.
    struct Pace {
        int frames = 0, late = 0;
        double longestMs = 0;
    };
    std::map<std::string, Pace> paces;
    bool ok = false;
};

StartCost measureStart(bool window);
// The child's side; returns the process's exit status.
int startChild(bool window, long long spawnedNs);

// Runs `args` to its end and prints what it printed, then its peak RSS in
// MB and its exit status.
int peakRssChild(const std::vector<std::string>& args);

// The game's own program through one whole played run; its peak RSS in MB,
// or a negative number if it did not finish.
double wholeRunPeakRssMb(bool window);
