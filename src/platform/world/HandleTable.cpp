/*
 * Hands out ids for live objects, reusing the most recently freed slot first, under the generation
 * that remove() left in it.
 */
#include "platform/world/HandleTable.h"

namespace fl {

HandleTable& HandleTable::process() {
    static HandleTable table;
    return table;
}

HandleId HandleTable::add() {
    if (!free_.empty()) {
        const std::uint32_t index = free_.back();
        free_.pop_back();
        return {index, generations_[index]};
    }
    generations_.push_back(1);
    return {static_cast<std::uint32_t>(generations_.size() - 1), 1};
}

void HandleTable::remove(HandleId id) {
    if (!alive(id)) {
        return;
    }
    std::uint32_t& gen = generations_[id.index];
    // Wraps to 1, because generation 0 marks an id that names nothing.
    gen = gen == UINT32_MAX ? 1 : gen + 1;
    free_.push_back(id.index);
}

}  // namespace fl
