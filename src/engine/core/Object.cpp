/*
 * Recycles liveness handles through a free list and ties each object's life to one. The object
 * holds a count of its own, so its handle stays allocated until the object and the last Ref have
 * both let go.
 */
#include "engine/core/Object.h"

#include <mutex>

namespace engine {

namespace {
int g_NextInstanceId = 1;

// Released handles, linked through their own memory.
struct FreeHandle {
    FreeHandle* Next;
};
static_assert(sizeof(LifeHandle) >= sizeof(FreeHandle));
std::mutex g_FreeMutex;
FreeHandle* g_FreeHandles = nullptr;
} // namespace

void* LifeHandle::operator new(size_t i_Size) {
    {
        std::lock_guard<std::mutex> lock(g_FreeMutex);
        if (FreeHandle* h = g_FreeHandles) {
            g_FreeHandles = h->Next;
            return h;
        }
    }
    return ::operator new(i_Size);
}

void LifeHandle::operator delete(void* i_Block) noexcept {
    if (!i_Block) return;
    std::lock_guard<std::mutex> lock(g_FreeMutex);
    auto* h = static_cast<FreeHandle*>(i_Block);
    h->Next = g_FreeHandles;
    g_FreeHandles = h;
}

Object::Object() : m_Handle(new LifeHandle{this, 1}), m_InstanceId(g_NextInstanceId++) {}

void Object::Renew() {
    // Refs taken earlier keep the old handle, so clearing Target is what empties them; the last of
    // them to go releases it.
    m_Handle->Target = nullptr;
    if (--m_Handle->Count == 0) delete m_Handle;
    m_Handle = new LifeHandle{this, 1};
    m_InstanceId = g_NextInstanceId++;
}

Object::~Object() {
    m_Handle->Target = nullptr;
    if (--m_Handle->Count == 0) delete m_Handle;
}

} // namespace engine
