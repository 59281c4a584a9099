// Bullet's memory blocks: what Bullet frees is handed out again, of every size class and alignment, and a block's
// bookkeeping survives being put back on its list.
#include <LinearMath/btAlignedAllocator.h>

#include <set>
#include <vector>

#include <gtest/gtest.h>

namespace engine {
bool BulletMemoryInstalled();
}

namespace {

TEST(BulletMemory, FreedBlocksOfEverySizeAndAlignmentAreHandedOutAgain) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "under AddressSanitizer Bullet keeps the C heap";
#endif
    ASSERT_TRUE(engine::BulletMemoryInstalled());
    struct Case {
        size_t Size;
        int Alignment;
    };
    for (const Case c :
         {Case{1, 16}, Case{24, 16}, Case{100, 16}, Case{4000, 16}, Case{70000, 16}, Case{48, 64}, Case{3 << 20, 16}}) {
        std::vector<void*> first;
        for (int i = 0; i < 8; ++i) {
            void* block = btAlignedAlloc(c.Size, c.Alignment);
            ASSERT_NE(block, nullptr);
            EXPECT_EQ(reinterpret_cast<uintptr_t>(block) % uintptr_t(c.Alignment), 0u) << c.Size;
            first.push_back(block);
        }
        for (void* block : first) btAlignedFree(block);
        // A second round of the same size finds its blocks on the lists (blocks larger than the largest class
        // come from the heap each time, so only the pooled sizes must repeat).
        std::set<void*> again;
        for (int i = 0; i < 8; ++i) again.insert(btAlignedAlloc(c.Size, c.Alignment));
        if (c.Size < (size_t(1) << 20)) {
            for (void* block : first) EXPECT_TRUE(again.count(block)) << "size " << c.Size << " not reused";
        }
        for (void* block : again) btAlignedFree(block);
    }
}

} // namespace
