#pragma once

#include <initializer_list>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/engine/Math.h"

// Reading the values of a scene file. Each reader names where in the file a
// bad value stands, and the first problem found ends the load.
namespace frock::scenefile {

using nlohmann::json;

struct SceneError {
    std::string where;
    std::string what;
};

[[noreturn]] inline void fail(const std::string& where, const std::string& what) {
    throw SceneError{where, what};
}

inline std::string index(const std::string& where, std::size_t i) {
    return where + "[" + std::to_string(i) + "]";
}

inline float number(const json& j, const std::string& where) {
    if (!j.is_number()) fail(where, "expected a number, got " + j.dump());
    return j.get<float>();
}

inline bool boolean(const json& j, const std::string& where) {
    if (!j.is_boolean()) fail(where, "expected true or false, got " + j.dump());
    return j.get<bool>();
}

inline int integer(const json& j, const std::string& where) {
    if (!j.is_number_integer()) fail(where, "expected a whole number, got " + j.dump());
    return j.get<int>();
}

inline std::string string(const json& j, const std::string& where) {
    if (!j.is_string()) fail(where, "expected a string, got " + j.dump());
    return j.get<std::string>();
}

inline Vec3 point(const json& j, const std::string& where) {
    if (!j.is_array() || j.size() < 2 || j.size() > 3)
        fail(where, "expected [x, y] or [x, y, z], got " + j.dump());
    Vec3 p;
    p.x = number(j[0], index(where, 0));
    p.y = number(j[1], index(where, 1));
    if (j.size() == 3) p.z = number(j[2], index(where, 2));
    return p;
}

inline Vec2 size2(const json& j, const std::string& where) {
    if (j.is_number()) {
        const float s = j.get<float>();
        return {s, s};
    }
    const Vec3 p = point(j, where);
    return {p.x, p.y};
}

inline Colour colour(const json& j, const std::string& where) {
    if (!j.is_array() || j.size() < 3 || j.size() > 4)
        fail(where, "expected [r, g, b] or [r, g, b, a] on 0-255, got " + j.dump());
    int c[4] = {255, 255, 255, 255};
    for (std::size_t i = 0; i < j.size(); ++i) {
        c[i] = integer(j[i], index(where, i));
        if (c[i] < 0 || c[i] > 255) fail(index(where, i), "colour parts run from 0 to 255");
    }
    return {c[0], c[1], c[2], c[3]};
}

// Checks that an object of the file uses only keys it knows.
inline void onlyKeys(const json& j, const std::string& where,
                     std::initializer_list<const char*> keys) {
    if (!j.is_object()) fail(where, "expected an object, got " + j.dump());
    for (const auto& [k, _] : j.items()) {
        bool known = false;
        for (const char* key : keys) known |= (k == key);
        if (!known) fail(where + "." + k, "unknown key");
    }
}

}  // namespace frock::scenefile
