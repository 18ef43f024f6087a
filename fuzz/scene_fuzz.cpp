// Any bytes as a scene file, read against the game's own assets and
// behaviours: it loads, or it says what is wrong and where, and a broken
// scene leaves nothing behind.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/FuzzSupport.h"
#include "platform/scene/SceneLoader.h"
#include "platform/scene/World.h"

using namespace frock;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // One loader for the run: its picture cache spares re-reading the art.
    static const SceneLoader loader(FROCK_FUZZ_ASSETS, nullptr);
    const auto scene = loader.loadText(std::string(fuzz::text(data, size)), "fuzz.json", "Fuzz");
    fuzz::expect(scene != nullptr, "a load always answers");
    if (!scene->error.empty()) {
        std::size_t built = 0;
        scene->world.forEach([&](const Object&) { ++built; });
        fuzz::expect(built == 0, "a broken scene builds nothing");
        fuzz::expect(scene->error.starts_with("fuzz.json: "),
                     "the error names the file: " + scene->error);
        return 0;
    }
    for (const auto& picture : scene->pictures)
        fuzz::expect(picture != nullptr, "every picture the scene draws is there");
    std::vector<std::string> names;
    scene->world.forEach([&](const Object& o) { names.push_back(o.name()); });
    World world;
    world.adopt(scene->world);
    for (const std::string& name : names) world.find(name);
    return 0;
}
