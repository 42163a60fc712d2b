/*
 * Checks two containers through long runs of adding and removing: one that lists its items in the
 * order they were added, and one that finds pairs of ids from either member. Both tests compare
 * whole lists, so order and absence count too.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/physics/EntryOrder.h"
#include "platform/physics/PairIndex.h"

namespace fl {
namespace {

struct Item {
    int id = 0;
    std::size_t orderSlot = 0;
};

std::vector<int> idsOf(const EntryOrder<Item>& order) {
    std::vector<int> ids;
    for (const Item* item : order) {
        ids.push_back(item->id);
    }
    return ids;
}

TEST(EntryOrder, KeepsTheOrderOfAddingThroughRemovalsAndTheClosingOfGaps) {
    // Sized once and not grown afterwards: the order hands back pointers to these items, which a
    // reallocation would leave dangling.
    std::vector<Item> items(12);
    EntryOrder<Item> order;
    for (int i = 0; i < 12; ++i) {
        items[i].id = i;
        order.add(items[i]);
    }
    // Six of twelve out, then a seventh closes the gaps: the places of those left must follow.
    for (int i : {0, 3, 4, 7, 8, 11}) {
        order.remove(items[i]);
    }
    EXPECT_EQ(idsOf(order), (std::vector<int>{1, 2, 5, 6, 9, 10}));
    order.remove(items[6]);
    // Added again, item 0 goes to the end and not to its old place.
    order.add(items[0]);
    order.remove(items[1]);
    EXPECT_EQ(idsOf(order), (std::vector<int>{2, 5, 9, 10, 0}));
    for (int i : {2, 5, 9, 10, 0}) {
        order.remove(items[i]);
    }
    EXPECT_TRUE(idsOf(order).empty());
}

TEST(PairIndex, FindsEachPairFromEitherSideUntilItIsRemoved) {
    PairIndex index;
    index.add(PairIndex::of(5, 2));
    index.add(PairIndex::of(5, 9));
    index.add(PairIndex::of(1, 5));
    index.add(PairIndex::of(2, 9));
    index.add(PairIndex::of(2, 5));  // the same pair again
    using Pairs = std::vector<PairIndex::Pair>;
    EXPECT_EQ(index.pairsOf(5), (Pairs{{1, 5}, {2, 5}, {5, 9}}));
    EXPECT_EQ(index.pairsOf(2), (Pairs{{2, 5}, {2, 9}}));
    // One removal is enough although the pair was added twice; duplicates are not counted.
    index.remove(PairIndex::of(5, 2));
    EXPECT_EQ(index.pairsOf(5), (Pairs{{1, 5}, {5, 9}}));
    EXPECT_EQ(index.pairsOf(2), (Pairs{{2, 9}}));
    EXPECT_FALSE(index.contains({2, 5}));
    EXPECT_TRUE(index.contains({2, 9}));
    EXPECT_TRUE(index.pairsOf(7).empty());
}

}  // namespace
}  // namespace fl
