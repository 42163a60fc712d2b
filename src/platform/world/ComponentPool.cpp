/*
 * Serves small allocations from one free list per size class, cutting a new chunk into slots when
 * a list is empty. Freed slots go back to the front of their list, and chunks stay allocated for
 * reuse. The size alone picks the list, so release must be given the size that allocate got.
 */
#include "platform/world/ComponentPool.h"

#include <array>
#include <new>

namespace fl {

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kPooling = false;  // let the address sanitizer see every component's own allocation
#else
constexpr bool kPooling = true;
#endif

std::size_t slotSize(std::size_t size, std::size_t granule) {
    // Rounds up to a multiple: 40 bytes with a granule of 16 gives 55 / 16 * 16 = 48.
    return (size + granule - 1) / granule * granule;
}

}  // namespace

ComponentPool::SizeClass& ComponentPool::classFor(std::size_t size) {
    static std::array<SizeClass, kMaxPooled / kGranule + 1> classes;
    return classes[slotSize(size, kGranule) / kGranule];
}

void ComponentPool::refill(SizeClass& sc, std::size_t slot) {
    auto chunk = std::make_unique<std::byte[]>(kChunkBytes);
    // A 48-byte slot fits 1365 times, so the loop starts at offset 65520 and the last 16 bytes
    // stay unused.
    std::byte* base = chunk.get();
    // Thread the free list in address order so consecutive allocations are adjacent.
    for (std::size_t offset = kChunkBytes / slot * slot; offset >= slot; offset -= slot) {
        auto* node = reinterpret_cast<FreeNode*>(base + offset - slot);
        node->next = sc.free;
        sc.free = node;
    }
    sc.chunks.push_back(std::move(chunk));
}

void* ComponentPool::allocate(std::size_t size) {
    if (!kPooling || size > kMaxPooled) {
        return ::operator new(size);
    }
    SizeClass& sc = classFor(size);
    if (sc.free == nullptr) {
        refill(sc, slotSize(size, kGranule));
    }
    FreeNode* node = sc.free;
    sc.free = node->next;
    return node;
}

void ComponentPool::release(void* p, std::size_t size) noexcept {
    if (p == nullptr) {
        return;
    }
    if (!kPooling || size > kMaxPooled) {
        ::operator delete(p);
        return;
    }
    SizeClass& sc = classFor(size);
    auto* node = static_cast<FreeNode*>(p);
    node->next = sc.free;
    sc.free = node;
}

}  // namespace fl
