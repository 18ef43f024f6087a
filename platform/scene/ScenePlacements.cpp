/*
 * Flattens the parsed "objects" array into one list of placements: a plain entry yields one, a
 * template entry one for each of its positions. placeObjects walks the entries in order and hands
 * templates to placeCopies, which gets the names from copyNames and appends to the same list. Name
 * clashes are sought in a second pass over the complete list, so a copy is also checked against
 * entries that follow it. Placements point into the JSON, which therefore has to outlive them.
 */
#include "platform/scene/ScenePlacements.h"

#include "platform/scene/SceneJson.h"

namespace frock::scenefile {

namespace {

// The copies' names: given one by one, or a pattern numbered from `first`
// (by default "Model (1)", "Model (2)" ... as copies are usually named).
std::vector<std::string> copyNames(const json& t, const std::string& tw, const std::string& model,
                                   std::size_t count) {
    std::vector<std::string> names;
    if (t.contains("names")) {
        if (t.contains("name") || t.contains("first"))
            fail(tw, "give the copies' names as a list or as a pattern, not both");
        const json& list = t["names"];
        if (!list.is_array()) fail(tw + ".names", "expected an array of names");
        if (list.size() != count)
            fail(tw + ".names", std::to_string(list.size()) + " names for " +
                                    std::to_string(count) + " positions");
        for (std::size_t k = 0; k < count; ++k)
            names.push_back(string(list[k], index(tw + ".names", k)));
        return names;
    }
    const std::string pattern =
        t.contains("name") ? string(t["name"], tw + ".name") : model + " ({n})";
    // Only the first {n} is replaced; the + 3 below skips its three characters. For model "Crate"
    // with the default pattern and two positions, n is 7 and the names are "Crate (1)" and "Crate
    // (2)".
    const std::size_t n = pattern.find("{n}");
    if (n == std::string::npos)
        fail(tw + ".name", "a name pattern needs {n}, the copy's number, to tell the copies apart");
    const int first = t.contains("first") ? integer(t["first"], tw + ".first") : 1;
    for (std::size_t k = 0; k < count; ++k)
        names.push_back(pattern.substr(0, n) + std::to_string(first + static_cast<int>(k)) +
                        pattern.substr(n + 3));
    return names;
}

void placeCopies(const json& entry, std::size_t i, const std::string& w, const std::string& model,
                 Placements& out) {
    const std::string tw = w + ".template";
    const json& t = entry["template"];
    onlyKeys(t, tw, {"positions", "names", "name", "first"});
    if (entry.contains("position"))
        fail(w + ".position", "a template places its copies at template.positions");
    if (!t.contains("positions")) fail(tw, "a template needs positions");
    const json& ps = t["positions"];
    if (!ps.is_array()) fail(tw + ".positions", "expected an array of points, got " + excerpt(ps));
    if (ps.empty()) fail(tw + ".positions", "a template needs at least one position");
    const std::vector<std::string> names = copyNames(t, tw, model, ps.size());
    const bool listed = t.contains("names");
    for (std::size_t k = 0; k < ps.size(); ++k) {
        Placement p;
        p.entry = &entry;
        p.entryIndex = i;
        p.where = w;
        p.name = names[k];
        // Set for the first copy too, where it holds 0: placeObjects tests whether it is present,
        // not its value.
        p.copy = k;
        p.position = point(ps[k], index(tw + ".positions", k));
        p.nameWhere = listed ? index(tw + ".names", k) : tw + ".name";
        out.list.push_back(std::move(p));
    }
    // emplace keeps an existing key, so when two templates share a model name the first entry
    // stays recorded.
    out.models.emplace(model, w);
}

}  // namespace

Placements placeObjects(const json& objects) {
    Placements out;
    for (std::size_t i = 0; i < objects.size(); ++i) {
        const json& entry = objects[i];
        const std::string w = index("objects", i);
        if (!entry.is_object()) fail(w, "expected an object, got " + excerpt(entry));
        if (!entry.contains("name")) fail(w, "an object needs a name");
        const std::string name = string(entry["name"], w + ".name");
        if (entry.contains("template")) {
            placeCopies(entry, i, w, name, out);
            continue;
        }
        Placement p;
        p.entry = &entry;
        p.entryIndex = i;
        p.where = w;
        p.name = name;
        out.list.push_back(std::move(p));
    }
    // A copy is found by its name, so no other object may share it. Plain
    // entries may share names, as they always could: a lookup finds the first.
    std::map<std::string, const Placement*, std::less<>> seen;
    // Keeping just the first holder of a name is enough, since a later copy still meets it. The
    // pointers stay valid because out.list no longer grows.
    for (const Placement& p : out.list) {
        auto [it, fresh] = seen.emplace(p.name, &p);
        if (fresh) continue;
        const Placement& other = *it->second;
        if (!p.copy && !other.copy) continue;
        // When both are copies, the later one is reported.
        const Placement& copy = p.copy ? p : other;
        const Placement& clash = p.copy ? other : p;
        // An entry yields either one plain placement or copies, so equal indices mean two copies
        // of one template.
        const std::string whose = clash.entryIndex == copy.entryIndex
                                      ? "another of its copies"
                                      : (clash.copy ? "a copy of " : "") + clash.where;
        fail(copy.nameWhere, "\"" + copy.name + "\" is also the name of " + whose);
    }
    return out;
}

}  // namespace frock::scenefile
