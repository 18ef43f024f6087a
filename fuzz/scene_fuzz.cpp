// Any bytes as a scene file, read against the game's own assets and
// behaviours: it loads, or it says what is wrong and where, and a broken
// scene leaves nothing behind.

#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/FuzzSupport.h"
#include "platform/scene/SceneLoader.h"
#include "platform/scene/World.h"

using namespace frock;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // One loader for the run: its picture cache spares re-reading the art.
    static const SceneLoader loader(FROCK_FUZZ_ASSETS, nullptr);
    World world;
    const auto scene =
        loader.loadText(std::string(fuzz::text(data, size)), "fuzz.json", "Fuzz", world);
    fuzz::expect(scene != nullptr, "a load always answers");
    if (!scene->error.empty()) {
        fuzz::expect(scene->objects.empty(), "a broken scene builds nothing");
        fuzz::expect(scene->error.starts_with("fuzz.json: "),
                     "the error names the file: " + scene->error);
        return 0;
    }
    for (const auto& object : scene->objects) fuzz::expect(object != nullptr, "no empty object");
    for (const auto& picture : scene->pictures)
        fuzz::expect(picture != nullptr, "every picture the scene draws is there");
    world.adopt(scene->objects);
    for (const auto& object : scene->objects) world.find(object->name());
    return 0;
}
