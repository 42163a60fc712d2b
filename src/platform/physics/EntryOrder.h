#pragma once

// Entries in the order they were added, each taken out in constant time: taking one out leaves a gap,
// and the gaps are closed once they are half the list. Only for the physics layer's own sources.
#include <cstddef>
#include <vector>

namespace fl {

// Entry has a `std::size_t orderSlot` for its place here.
template <typename Entry>
class EntryOrder {
  public:
    class Iterator {
      public:
        Iterator(Entry* const* at, Entry* const* end) : at_(at), end_(end) { skipGaps(); }
        Entry* operator*() const { return *at_; }
        Iterator& operator++() {
            ++at_;
            skipGaps();
            return *this;
        }
        bool operator==(const Iterator& other) const { return at_ == other.at_; }

      private:
        void skipGaps() {
            while (at_ != end_ && *at_ == nullptr) {
                ++at_;
            }
        }
        Entry* const* at_;
        Entry* const* end_;
    };

    void add(Entry& entry) {
        entry.orderSlot = slots_.size();
        slots_.push_back(&entry);
    }
    void remove(Entry& entry) {
        slots_[entry.orderSlot] = nullptr;
        if (++gaps_ * 2 > slots_.size()) {
            closeGaps();
        }
    }

    Iterator begin() const { return {slots_.data(), slots_.data() + slots_.size()}; }
    Iterator end() const { return {slots_.data() + slots_.size(), slots_.data() + slots_.size()}; }

  private:
    void closeGaps() {
        std::size_t kept = 0;
        for (Entry* entry : slots_) {
            if (entry != nullptr) {
                entry->orderSlot = kept;
                slots_[kept++] = entry;
            }
        }
        slots_.resize(kept);
        gaps_ = 0;
    }

    std::vector<Entry*> slots_;
    std::size_t gaps_ = 0;
};

}  // namespace fl
