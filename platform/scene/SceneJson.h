/*
 * Turns JSON values into the engine's types, refusing a value that does not fit. The readers take
 * the value and a path such as "objects[3].position"; the ones for arrays extend that path with
 * index, so an error names the exact entry. A mismatch goes through fail, which throws SceneError
 * and so abandons the load, leaving callers free to use the result unchecked. Readers build on
 * each other: size2 uses point, which uses number.
 */
#pragma once

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/base/Math.h"

// Reading the values of a scene file. Each reader names where in the file a
// bad value stands, and the first problem found ends the load.
namespace frock::scenefile {

using nlohmann::json;

// Not derived from std::exception, so a catch for that type does not see it; whoever runs the
// readers needs a catch of its own for this one.
struct SceneError {
    std::string where;
    std::string what;
};

[[noreturn]] inline void fail(const std::string& where, const std::string& what) {
    throw SceneError{where, what};
}

// A bad value as a message quotes it: short values whole, long strings by
// their start, arrays and objects by their size (a value nested thousands
// deep must not be written out, nor walked).
inline std::string excerpt(const json& j) {
    // Counted in bytes, so the cut can fall inside a UTF-8 character; the replace handler then
    // writes a substitute mark where dump would otherwise throw and hide the real message.
    constexpr std::size_t kLongest = 60;
    if (j.is_array()) return "an array of " + std::to_string(j.size()) + " entries";
    if (j.is_object()) return "an object of " + std::to_string(j.size()) + " keys";
    if (j.is_string()) {
        const auto& t = j.get_ref<const std::string&>();
        if (t.size() > kLongest)
            return json(t.substr(0, kLongest))
                       .dump(-1, ' ', false, json::error_handler_t::replace) +
                   "... (" + std::to_string(t.size()) + " bytes)";
    }
    return j.dump(-1, ' ', false, json::error_handler_t::replace);
}

inline std::string index(const std::string& where, std::size_t i) {
    return where + "[" + std::to_string(i) + "]";
}

inline float number(const json& j, const std::string& where) {
    if (!j.is_number()) fail(where, "expected a number, got " + excerpt(j));
    const double d = j.get<double>();
    // The range is checked on the double, because converting one beyond FLT_MAX to float is
    // undefined: 1e39 is refused here, while 0.1 is merely rounded.
    if (!std::isfinite(d) || std::abs(d) > FLT_MAX)
        fail(where, excerpt(j) + " is out of range for a number here");
    return static_cast<float>(d);
}

inline bool boolean(const json& j, const std::string& where) {
    if (!j.is_boolean()) fail(where, "expected true or false, got " + excerpt(j));
    return j.get<bool>();
}

inline int integer(const json& j, const std::string& where) {
    // A number written with a fraction or exponent is stored as floating point, so 3.0 is refused
    // here although its value is whole.
    if (!j.is_number_integer()) fail(where, "expected a whole number, got " + excerpt(j));
    // The library stores whole numbers as signed or unsigned 64-bit values. Each is compared in
    // its own type, so a huge unsigned value cannot wrap round and look small: 2147483647 fits,
    // 2147483648 does not.
    const bool fits = j.is_number_unsigned()
                          ? j.get<std::uint64_t>() <= static_cast<std::uint64_t>(INT_MAX)
                          : j.get<std::int64_t>() >= INT_MIN && j.get<std::int64_t>() <= INT_MAX;
    if (!fits) fail(where, excerpt(j) + " is out of range for a whole number");
    return static_cast<int>(j.get<std::int64_t>());
}

inline std::string string(const json& j, const std::string& where) {
    if (!j.is_string()) fail(where, "expected a string, got " + excerpt(j));
    return j.get<std::string>();
}

inline Vec3 point(const json& j, const std::string& where) {
    if (!j.is_array() || j.size() < 2 || j.size() > 3)
        fail(where, "expected [x, y] or [x, y, z], got " + excerpt(j));
    Vec3 p;
    p.x = number(j[0], index(where, 0));
    p.y = number(j[1], index(where, 1));
    if (j.size() == 3) p.z = number(j[2], index(where, 2));
    return p;
}

inline Vec2 size2(const json& j, const std::string& where) {
    // One number serves both axes: 2 gives (2, 2). Otherwise the value is read as a point, of
    // which x and y are kept.
    if (j.is_number()) {
        const float s = number(j, where);
        return {s, s};
    }
    const Vec3 p = point(j, where);
    return {p.x, p.y};
}

inline Colour colour(const json& j, const std::string& where) {
    if (!j.is_array() || j.size() < 3 || j.size() > 4)
        fail(where, "expected [r, g, b] or [r, g, b, a] on 0-255, got " + excerpt(j));
    // A colour of three parts keeps the last 255 as its alpha: [10, 20, 30] gives 10, 20, 30, 255.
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
    if (!j.is_object()) fail(where, "expected an object, got " + excerpt(j));
    // Refusing what is not listed turns a misspelt key into an error with its path, where it would
    // otherwise be ignored and leave a default in place.
    for (const auto& [k, _] : j.items()) {
        bool known = false;
        for (const char* key : keys) known |= (k == key);
        if (!known) fail(where + "." + k, "unknown key");
    }
}

}  // namespace frock::scenefile
