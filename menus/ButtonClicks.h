#pragma once

#include <vector>

#include "platform/scene/Components.h"

// Runs what a button calls, as the finger's tap on it would.
void runClicks(const std::vector<frock::Click>& clicks);
