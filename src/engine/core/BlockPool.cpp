#include "engine/core/BlockPool.h"

#include <cstdlib>
#include <new>

namespace engine {
namespace {

constexpr size_t kHeader = 16; // keeps the block 16-byte aligned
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
    uint32_t Usable; // bytes usable from the user's pointer (blocks from the heap: up to 4 GiB)
};
static_assert(sizeof(Header) == kHeader);

uint32_t ClassOf(size_t i_Bytes) {
    uint32_t c = 0;
    while ((size_t(1) << (kSmallestShift + c)) < i_Bytes) ++c;
    return c;
}

} // namespace

struct BlockPool::FreeBlock {
    FreeBlock* Next;
};

// Starts each chunk, before its blocks (16 bytes, so the blocks keep the heap's 16-byte alignment).
struct BlockPool::Chunk {
    Chunk* Next;
    char Padding[16 - sizeof(Chunk*)];
};

BlockPool::~BlockPool() {
    for (Chunk* c = m_Chunks; c;) {
        Chunk* next = c->Next;
        std::free(c);
        c = next;
    }
}

void* BlockPool::Allocate(size_t i_Size, size_t i_Alignment) {
    // Room for the header and for moving the block up to a stricter alignment than 16.
    const size_t extra = i_Alignment > kHeader ? i_Alignment - kHeader : 0;
    const size_t needed = kHeader + (i_Size ? i_Size : 1) + extra;
    char* raw = nullptr;
    uint32_t sizeClass = kFromHeap;
    size_t blockSize = needed;
    if (needed <= kLargest) {
        sizeClass = ClassOf(needed);
        blockSize = size_t(1) << (kSmallestShift + sizeClass);
        raw = Take(sizeClass);
        if (!raw) return nullptr;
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
    h->Usable = uint32_t(blockSize - size_t(user - raw));
    return user;
}

void BlockPool::Free(void* i_Block) {
    if (!i_Block) return;
    Header* h = reinterpret_cast<Header*>(static_cast<char*>(i_Block) - kHeader);
    if (h->Mark != kMark) std::abort(); // not one of ours: freeing it anywhere would corrupt the heap
    // The free-list link is written over the start of the block, which is where the header usually sits: read
    // the header before that.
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

size_t BlockPool::UsableSize(const void* i_Block) {
    if (!i_Block) return 0;
    return reinterpret_cast<const Header*>(static_cast<const char*>(i_Block) - kHeader)->Usable;
}

size_t BlockPool::RoundUp(size_t i_Size) {
    const size_t needed = kHeader + (i_Size ? i_Size : 1);
    if (needed > kLargest) return i_Size;
    return (size_t(1) << (kSmallestShift + ClassOf(needed))) - kHeader;
}

char* BlockPool::Take(uint32_t i_Class) {
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        if (FreeBlock* block = m_Free[i_Class]) {
            m_Free[i_Class] = block->Next;
            return reinterpret_cast<char*>(block);
        }
    }
    // A list runs dry only while the work reaches a busier moment than any before: take a whole chunk of blocks
    // at once, so that even then the heap is asked rarely.
    const size_t size = size_t(1) << (kSmallestShift + i_Class);
    const size_t count = size >= kChunk ? 1 : kChunk / size;
    auto* head = static_cast<Chunk*>(std::malloc(sizeof(Chunk) + size * count));
    if (!head) return nullptr;
    char* chunk = reinterpret_cast<char*>(head + 1);
    std::lock_guard<std::mutex> lock(m_Mutex);
    head->Next = m_Chunks;
    m_Chunks = head;
    for (size_t i = 1; i < count; ++i) {
        auto* block = reinterpret_cast<FreeBlock*>(chunk + i * size);
        block->Next = m_Free[i_Class];
        m_Free[i_Class] = block;
    }
    return chunk;
}

} // namespace engine
