#pragma once

// Heap allocations made by the whole process so far, every thread and every
// library (SDL, Box2D, the C++ runtime) alike: malloc itself is counted.
long allocationCount();
