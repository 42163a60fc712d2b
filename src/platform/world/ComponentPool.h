#pragma once

#include <cstddef>
#include <memory>
#include <vector>

namespace fl {

// Storage for components, by size class, so components of one type sit next to each other in memory
// and a phase's loop over them stays in cache. Main thread only, like everything that makes components.
class ComponentPool {
  public:
    static void* allocate(std::size_t size);
    static void release(void* p, std::size_t size) noexcept;

  private:
    static constexpr std::size_t kGranule = 16;
    static constexpr std::size_t kMaxPooled = 512;
    static constexpr std::size_t kChunkBytes = 64 * 1024;

    struct FreeNode {
        FreeNode* next;
    };
    struct SizeClass {
        FreeNode* free = nullptr;
        std::vector<std::unique_ptr<std::byte[]>> chunks;
    };

    static SizeClass& classFor(std::size_t size);
    static void refill(SizeClass& sc, std::size_t slot);
};

}  // namespace fl
