#include "tools/FlowerDrag.h"

FlowerDrag::Condition FlowerDrag::placing = nullptr;

const frock::Registered FlowerDrag::registration =
    frock::registerBehaviour<FlowerDrag>("FlowerDrag");

std::optional<tools::Home> FlowerDrag::returnTo() const {
    if (placing && placing()) return std::nullopt;
    return tools::Home{localHome, true};
}
