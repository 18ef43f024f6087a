#pragma once

// Heap allocations the calling thread has made so far, through every
// library (SDL, Box2D, the C++ runtime) alike: malloc itself is counted. A
// frame is the main thread's; the worker loading the next scene meanwhile
// counts its own.
long allocationCount();
