/*
 * Checks how DrawBatcher groups instances that share a BatchKey into contiguous runs of one
 * instance array. Instances are added in mixed order, finish() builds the batches, and only then
 * are batches() and instances() read. Each instance carries a tag in its matrix, so a test can
 * tell where it came from after regrouping.
 */
#include "platform/render/DrawBatcher.h"

#include <gtest/gtest.h>

namespace fl {
namespace {

InstanceData tagged(float tag) {
    InstanceData d{};
    d.model[12] = tag;  // the x translation carries the order it was added in
    return d;
}

TEST(DrawBatcher, OneDrawPerMeshAndTextureWhateverTheOrder) {
    DrawBatcher b;
    // Key {1, 0} is added at positions 0, 3 and 5, {2, 0} at 1 and 4, and {1, 3} at 2, hence three
    // batches.
    const BatchKey keys[] = {{1, 0}, {2, 0}, {1, 3}, {1, 0}, {2, 0}, {1, 0}};
    for (std::size_t i = 0; i < std::size(keys); ++i) {
        b.add(keys[i], tagged(static_cast<float>(i)));
    }
    b.finish();
    ASSERT_EQ(b.batches().size(), 3u);
    std::size_t total = 0;
    for (const Batch& batch : b.batches()) {
        // Each batch starts where the one before it ended, so the runs cover the array without
        // gaps or overlaps.
        EXPECT_EQ(batch.first, total);
        for (std::size_t i = batch.first; i < batch.first + batch.count; ++i) {
            const auto added = static_cast<std::size_t>(b.instances()[i].model[12]);
            EXPECT_EQ(keys[added], batch.key);
            if (i > batch.first) {
                EXPECT_LT(b.instances()[i - 1].model[12], b.instances()[i].model[12]) << "kept in order";
            }
        }
        total += batch.count;
    }
    EXPECT_EQ(total, std::size(keys));
}

TEST(DrawBatcher, SplitsBatchesAtThePerDrawLimit) {
    DrawBatcher b(4);
    for (int i = 0; i < 10; ++i) {
        b.add({7, 1}, tagged(static_cast<float>(i)));
    }
    b.add({8, 1}, tagged(10));
    b.finish();
    // Ten instances under a limit of 4 make 4 + 4 + 2, and the other key starts a fourth batch
    // although the third has room left.
    ASSERT_EQ(b.batches().size(), 4u);
    EXPECT_EQ(b.batches()[0].count, 4u);
    EXPECT_EQ(b.batches()[1].count, 4u);
    EXPECT_EQ(b.batches()[2].count, 2u);
    EXPECT_EQ(b.batches()[3].key, (BatchKey{8, 1}));
}

TEST(DrawBatcher, ClearStartsAFreshFrame) {
    DrawBatcher b;
    b.add({1, 1}, tagged(0));
    b.finish();
    b.clear();
    b.finish();
    EXPECT_TRUE(b.batches().empty());
    EXPECT_TRUE(b.instances().empty());
}

}  // namespace
}  // namespace fl
