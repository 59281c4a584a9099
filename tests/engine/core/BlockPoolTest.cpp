// The recycled block pool behind Bullet's and the store's memory: freed blocks are handed out again by size and
// alignment, each block knows how much of it is usable, and growing within that room keeps the block.
#include "engine/core/BlockPool.h"

#include <cstdint>
#include <cstring>
#include <set>
#include <vector>

#include <gtest/gtest.h>

namespace {

TEST(BlockPool, FreedBlocksComeBackAlignedWithTheRoomTheyPromise) {
    engine::BlockPool pool;
    struct Case {
        size_t Size;
        size_t Alignment;
    };
    for (const Case c : {Case{1, 16}, Case{16, 16}, Case{17, 16}, Case{4000, 16}, Case{48, 64}, Case{300, 128},
                         Case{(size_t(1) << 20) - 16, 16}, Case{size_t(3) << 20, 16}}) {
        SCOPED_TRACE(c.Size);
        std::vector<void*> first;
        for (int i = 0; i < 6; ++i) {
            void* block = pool.Allocate(c.Size, c.Alignment);
            ASSERT_NE(block, nullptr);
            EXPECT_EQ(reinterpret_cast<uintptr_t>(block) % c.Alignment, 0u);
            EXPECT_GE(engine::BlockPool::UsableSize(block), c.Size);
            if (c.Alignment == 16) {
                EXPECT_EQ(engine::BlockPool::UsableSize(block), engine::BlockPool::RoundUp(c.Size));
            }
            std::memset(block, 0xab, engine::BlockPool::UsableSize(block)); // the whole room is the caller's
            first.push_back(block);
        }
        for (void* block : first) pool.Free(block);
        std::set<void*> again;
        for (int i = 0; i < 6; ++i) again.insert(pool.Allocate(c.Size, c.Alignment));
        // Blocks larger than the largest class come from the heap each time; the pooled ones must repeat.
        if (c.Size + c.Alignment <= (size_t(1) << 20)) {
            for (void* block : first) EXPECT_TRUE(again.count(block));
        }
        for (void* block : again) pool.Free(block);
    }
}

} // namespace
