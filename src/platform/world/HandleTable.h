#pragma once

#include <cstdint>
#include <vector>

namespace fl {

struct HandleId {
    std::uint32_t index = 0;
    std::uint32_t generation = 0;  // 0 never names a live object
    bool operator==(const HandleId&) const = default;
};

// The table of live engine objects. A slot's generation changes when its object dies, so every handle
// taken before reads as none afterwards, even once the slot is reused. One table serves the process so a
// handle kept in a class-wide field never outlives the table it checks against.
class HandleTable {
  public:
    static HandleTable& process();

    HandleId add();
    void remove(HandleId id);
    bool alive(HandleId id) const {
        return id.generation != 0 && id.index < generations_.size() &&
               generations_[id.index] == id.generation;
    }
    std::size_t liveCount() const { return generations_.size() - free_.size(); }

  private:
    std::vector<std::uint32_t> generations_;
    std::vector<std::uint32_t> free_;
};

}  // namespace fl
