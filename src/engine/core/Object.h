// Base of every scene object and component, and Ref<T>: a handle that reads empty once its target is destroyed.
#pragma once
#include <cstddef>
#include <cstdint>

namespace engine {

class Object;
class Scene;

/// Shared liveness record of one object; counted by the object itself and by every Ref to it (main thread only).
struct LifeHandle {
    Object* Target = nullptr;
    uint32_t Count = 0;
    // Kept on a free list when released, so making and destroying objects stops allocating them once warm.
    static void* operator new(size_t i_Size);
    static void operator delete(void* i_Block) noexcept;
};

class Object {
public:
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object();

    /// Unique for the run, never reused.
    int GetInstanceID() const { return m_InstanceId; }
    /// False once the object has been destroyed (its handles read empty from then on).
    bool IsAlive() const { return m_Handle->Target != nullptr; }
    LifeHandle* Handle() const { return m_Handle; }

protected:
    Object();
    /// Marks the object destroyed: every Ref to it reads empty from now on, even before its memory is freed.
    void MarkDestroyed() { m_Handle->Target = nullptr; }

private:
    friend class Scene;
    /// A new life for an object that is taken back for reuse: a new instance id, and a new handle, so every Ref
    /// taken to it before reads empty, as if it had been destroyed and this were a new object.
    void Renew();
    LifeHandle* m_Handle;
    int m_InstanceId;
};

/// A handle to an object or component that reads as empty after the target's destruction.
template <class T> class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* i_Target) { Reset(i_Target); }
    Ref(const Ref& o) : m_Handle(o.m_Handle), m_Ptr(o.m_Ptr) { Retain(); }
    Ref(Ref&& o) noexcept : m_Handle(o.m_Handle), m_Ptr(o.m_Ptr) { o.m_Handle = nullptr, o.m_Ptr = nullptr; }
    template <class U> Ref(const Ref<U>& o) { Reset(o.Get()); }
    ~Ref() { Release(); }
    Ref& operator=(const Ref& o) {
        if (this != &o) {
            Release();
            m_Handle = o.m_Handle, m_Ptr = o.m_Ptr;
            Retain();
        }
        return *this;
    }
    Ref& operator=(Ref&& o) noexcept {
        if (this != &o) {
            Release();
            m_Handle = o.m_Handle, m_Ptr = o.m_Ptr;
            o.m_Handle = nullptr, o.m_Ptr = nullptr;
        }
        return *this;
    }
    Ref& operator=(T* i_Target) {
        Reset(i_Target);
        return *this;
    }

    /// The target, or null when empty or destroyed.
    T* Get() const { return m_Handle && m_Handle->Target ? m_Ptr : nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const Ref& o) const { return Get() == o.Get(); }
    bool operator==(const T* p) const { return Get() == p; }

private:
    void Reset(T* i_Target) {
        Release();
        if (i_Target && i_Target->IsAlive()) {
            m_Handle = i_Target->Handle();
            m_Ptr = i_Target;
            Retain();
        }
    }
    void Retain() {
        if (m_Handle) ++m_Handle->Count;
    }
    void Release() {
        if (m_Handle && --m_Handle->Count == 0) delete m_Handle;
        m_Handle = nullptr, m_Ptr = nullptr;
    }
    LifeHandle* m_Handle = nullptr;
    T* m_Ptr = nullptr;
};

} // namespace engine
