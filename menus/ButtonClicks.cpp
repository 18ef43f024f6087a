#include "menus/ButtonClicks.h"

#include "platform/scene/Behaviour.h"
#include "platform/scene/Registry.h"

void runClicks(const std::vector<frock::Click>& clicks) {
    // Copied: an operation may change the scene, the button's own object included.
    const std::vector<frock::Click> list = clicks;
    for (const frock::Click& c : list) {
        frock::Object* target = c.target.get();
        frock::Behaviour* b = target ? target->find(c.behaviour) : nullptr;
        if (const frock::Operation* op = b ? b->type().operation(c.operation) : nullptr)
            op->call(*b, c.arg.value_or(0));
    }
}
