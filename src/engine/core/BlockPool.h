// A recycled block allocator for libraries that make and free small blocks while they work (Bullet while it steps,
// SQLite while it writes): blocks are kept on free lists by size (powers of two, 16 bytes to 1 MiB) and handed out
// again, so once the work has been through its busiest moment it takes all its memory from blocks freed before and
// allocates nothing. Blocks are taken from the heap in chunks and never given back; larger blocks go to the heap
// directly. Thread-safe.
#pragma once
#include <cstddef>
#include <cstdint>
#include <mutex>

namespace engine {

class BlockPool {
public:
    BlockPool() = default;
    BlockPool(const BlockPool&) = delete;
    BlockPool& operator=(const BlockPool&) = delete;
    /// Gives the chunks back; every block of the pool must have been freed (pools that live as long as the
    /// program are simply never destroyed).
    ~BlockPool();

    /// A block of at least `i_Size` bytes aligned to `i_Alignment` (16 or more, a power of two); null when the
    /// heap has nothing left.
    void* Allocate(size_t i_Size, size_t i_Alignment = 16);
    /// Takes back a block of this pool (null is ignored); a block of any other origin aborts the program, since
    /// freeing it anywhere would corrupt the heap.
    void Free(void* i_Block);
    /// The bytes usable in a block of this pool.
    static size_t UsableSize(const void* i_Block);
    /// The bytes a request of `i_Size` is given.
    static size_t RoundUp(size_t i_Size);

private:
    static constexpr int kClasses = 17;
    char* Take(uint32_t i_Class);
    std::mutex m_Mutex;
    struct FreeBlock;
    struct Chunk;
    FreeBlock* m_Free[kClasses] = {};
    Chunk* m_Chunks = nullptr; // every chunk taken from the heap, linked through its first bytes
};

} // namespace engine
