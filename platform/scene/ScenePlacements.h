#pragma once

#include <cstddef>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/Math.h"

namespace frock::scenefile {

// One object a scene file places: a plain entry of "objects", or one copy of
// a template entry (a model object placed at each of a list of points).
struct Placement {
    const nlohmann::json* entry = nullptr;
    std::size_t entryIndex = 0;
    std::string where;  // the entry, "objects[3]"; its keys are reported under it
    std::string name;
    // Set for a copy: which one it is, its place and where its name comes from.
    std::optional<std::size_t> copy;
    std::optional<Vec3> position;
    std::string nameWhere;
};

struct Placements {
    // In file order, a template's copies where its entry stands.
    std::vector<Placement> list;
    // A template's model name and the entry it stands in; the model itself
    // is no object of the scene.
    std::map<std::string, std::string, std::less<>> models;
};

// Reads the "objects" array: every entry is an object with a name, every
// template well formed, and no copy shares a name with another object.
Placements placeObjects(const nlohmann::json& objects);

}  // namespace frock::scenefile
