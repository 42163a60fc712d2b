#pragma once

// Unordered pairs of ids, each found from either of its ids in logarithmic time, so a collider that leaves
// finds its own pairs without a look at everyone else's. Only for the physics layer's own sources.
#include <cstdint>
#include <set>
#include <utility>
#include <vector>

namespace fl {

class PairIndex {
  public:
    using Pair = std::pair<std::uint64_t, std::uint64_t>;  // the smaller id first

    static Pair of(std::uint64_t a, std::uint64_t b) { return a < b ? Pair{a, b} : Pair{b, a}; }

    void add(const Pair& pair) {
        if (pairs_.insert(pair).second) {
            bySecond_.insert({pair.second, pair.first});
        }
    }
    void remove(const Pair& pair) {
        if (pairs_.erase(pair) != 0) {
            bySecond_.erase({pair.second, pair.first});
        }
    }
    bool contains(const Pair& pair) const { return !pairs_.empty() && pairs_.contains(pair); }
    void clear() {
        pairs_.clear();
        bySecond_.clear();
    }

    // Every pair holding `id`, in order.
    std::vector<Pair> pairsOf(std::uint64_t id) const {
        std::vector<Pair> out;
        for (auto it = bySecond_.lower_bound({id, 0}); it != bySecond_.end() && it->first == id; ++it) {
            out.emplace_back(it->second, id);
        }
        for (auto it = pairs_.lower_bound({id, 0}); it != pairs_.end() && it->first == id; ++it) {
            out.push_back(*it);
        }
        return out;
    }

  private:
    std::set<Pair> pairs_;
    std::set<Pair> bySecond_;  // each pair turned round
};

}  // namespace fl
