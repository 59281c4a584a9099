// Bullet's memory. Bullet makes and frees small arrays while it steps: the child lists of a compound pair when
// two cars' boxes begin to overlap, the manifold lists it gathers for each compound pair, the pair tables of two
// compounds. Every block it asks for comes from here instead of the C heap: blocks are kept on free lists by size
// (powers of two) and handed out again, so once the world has been through a few seconds of play the steps take
// all their memory from blocks freed before and a steady frame allocates nothing. Blocks are taken from the heap
// in chunks and never given back; the lists hold about what the busiest step needed at once.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <new>

#include <LinearMath/btAlignedAllocator.h>

namespace engine {
namespace {

constexpr size_t kHeader = 16; // keeps the block 16-byte aligned, as Bullet's vectors need
constexpr int kSmallestShift = 4;
constexpr int kClasses = 17;                                              // 16 bytes to 1 MiB
constexpr size_t kLargest = size_t(1) << (kSmallestShift + kClasses - 1); // larger blocks go to the heap directly
constexpr size_t kChunk = size_t(64) << 10; // blocks are taken from the heap this many bytes at a time
constexpr uint32_t kFromHeap = 0xffffu;
constexpr uint32_t kMark = 0x6b6c6f62u; // "blok"

struct Header {
    uint32_t Mark;
    uint32_t Class;  // size class, or kFromHeap
    uint32_t Offset; // from the start of the underlying block to this header (aligned blocks)
    uint32_t Unused;
};
static_assert(sizeof(Header) == kHeader);

struct FreeBlock {
    FreeBlock* Next;
};

class BlockPool {
public:
    void* Allocate(size_t i_Size, size_t i_Alignment) {
        // Room for the header and for moving the block up to a stricter alignment than 16.
        const size_t extra = i_Alignment > kHeader ? i_Alignment - kHeader : 0;
        const size_t needed = kHeader + (i_Size ? i_Size : 1) + extra;
        char* raw = nullptr;
        uint32_t sizeClass = kFromHeap;
        if (needed <= kLargest) {
            sizeClass = ClassOf(needed);
            raw = Take(sizeClass);
        } else {
            raw = static_cast<char*>(std::malloc(needed));
            if (!raw) return nullptr;
        }
        char* user = raw + kHeader;
        if (i_Alignment > kHeader) {
            const uintptr_t aligned = (reinterpret_cast<uintptr_t>(user) + i_Alignment - 1) & ~(i_Alignment - 1);
            user = reinterpret_cast<char*>(aligned);
        }
        Header* h = reinterpret_cast<Header*>(user - kHeader);
        h->Mark = kMark;
        h->Class = sizeClass;
        h->Offset = uint32_t(reinterpret_cast<char*>(h) - raw);
        return user;
    }

    void Free(void* i_Block) {
        if (!i_Block) return;
        Header* h = reinterpret_cast<Header*>(static_cast<char*>(i_Block) - kHeader);
        if (h->Mark != kMark) std::abort(); // not one of ours: freeing it anywhere would corrupt the heap
        // The free-list link is written over the start of the block, which is where the header usually sits:
        // read the header before that.
        const uint32_t sizeClass = h->Class;
        char* raw = reinterpret_cast<char*>(h) - h->Offset;
        h->Mark = 0;
        if (sizeClass == kFromHeap) {
            std::free(raw);
            return;
        }
        std::lock_guard<std::mutex> lock(m_Mutex);
        auto* block = reinterpret_cast<FreeBlock*>(raw);
        block->Next = m_Free[sizeClass];
        m_Free[sizeClass] = block;
    }

private:
    static uint32_t ClassOf(size_t i_Bytes) {
        uint32_t c = 0;
        while ((size_t(1) << (kSmallestShift + c)) < i_Bytes) ++c;
        return c;
    }
    char* Take(uint32_t i_Class) {
        {
            std::lock_guard<std::mutex> lock(m_Mutex);
            if (FreeBlock* block = m_Free[i_Class]) {
                m_Free[i_Class] = block->Next;
                return reinterpret_cast<char*>(block);
            }
        }
        // A list runs dry only while the world reaches a busier step than any before: take a whole chunk of
        // blocks at once, so that even then the heap is asked rarely.
        const size_t size = size_t(1) << (kSmallestShift + i_Class);
        const size_t count = size >= kChunk ? 1 : kChunk / size;
        char* chunk = static_cast<char*>(std::malloc(size * count));
        if (!chunk) throw std::bad_alloc();
        std::lock_guard<std::mutex> lock(m_Mutex);
        for (size_t i = 1; i < count; ++i) {
            auto* block = reinterpret_cast<FreeBlock*>(chunk + i * size);
            block->Next = m_Free[i_Class];
            m_Free[i_Class] = block;
        }
        return chunk;
    }

    std::mutex m_Mutex;
    FreeBlock* m_Free[kClasses] = {};
};

// Never destroyed: Bullet objects that outlive static destruction may still free into it.
[[maybe_unused]] BlockPool& Pool() {
    static BlockPool* pool = new BlockPool();
    return *pool;
}

[[maybe_unused]] void* AllocateBlock(size_t i_Size) { return Pool().Allocate(i_Size, kHeader); }
[[maybe_unused]] void* AllocateAlignedBlock(size_t i_Size, int i_Alignment) {
    return Pool().Allocate(i_Size, i_Alignment > 0 ? size_t(i_Alignment) : kHeader);
}
[[maybe_unused]] void FreeBlockTo(void* i_Block) { Pool().Free(i_Block); }

#if defined(__SANITIZE_ADDRESS__)
// Under AddressSanitizer Bullet keeps the C heap, so that the sanitizer still sees each of its blocks.
const bool g_Installed = true;
#else
// Installed while the program starts, before any Bullet object exists, so every block Bullet frees came from here.
const bool g_Installed = [] {
    btAlignedAllocSetCustom(AllocateBlock, FreeBlockTo);
    btAlignedAllocSetCustomAligned(AllocateAlignedBlock, FreeBlockTo);
    return true;
}();
#endif

} // namespace

/// Referenced by the physics world so that the linker keeps this file, and with it the installation above.
bool BulletMemoryInstalled() { return g_Installed; }

} // namespace engine
