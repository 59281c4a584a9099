// Class-wide events: a list of handlers raised synchronously; raising with no handlers is harmless.
#pragma once
#include <cstring>
#include <functional>
#include <vector>

namespace engine {

/// A multicast callback list. Handlers are keyed by an owner (and a member operation) so they can be removed
/// again; adding the same key twice adds it twice and removing takes out the latest one, as delegate lists do.
/// Handlers added while the event is being raised are not called by that raise; removed ones no longer are.
template <class... Args> class Event {
public:
    /// Adds `(i_Object->*i_Method)(args...)`.
    template <class T> void Subscribe(T* i_Object, void (T::*i_Method)(Args...)) {
        Entry e;
        e.Owner = i_Object;
        static_assert(sizeof(i_Method) <= sizeof(e.Method), "member pointer too large");
        std::memcpy(e.Method, &i_Method, sizeof(i_Method));
        e.Thunk = [](void* obj, const unsigned char* method, Args... args) {
            void (T::*m)(Args...);
            std::memcpy(&m, method, sizeof(m));
            (static_cast<T*>(obj)->*m)(args...);
        };
        Add(std::move(e));
    }
    /// Removes the latest `(i_Object, i_Method)` handler; nothing when it is not there.
    template <class T> void Unsubscribe(T* i_Object, void (T::*i_Method)(Args...)) {
        unsigned char key[sizeof(Entry::Method)] = {};
        std::memcpy(key, &i_Method, sizeof(i_Method));
        Remove(i_Object, key);
    }
    /// Adds a free handler under an owner key (any address that identifies the subscriber).
    void Subscribe(const void* i_Owner, std::function<void(Args...)> i_Handler) {
        Entry e;
        e.Owner = const_cast<void*>(i_Owner);
        e.Function = std::move(i_Handler);
        Add(std::move(e));
    }
    /// Removes the latest free handler of the owner; nothing when it has none.
    void Unsubscribe(const void* i_Owner) {
        unsigned char key[sizeof(Entry::Method)] = {};
        Remove(i_Owner, key);
    }
    /// Calls every handler in subscription order.
    void Raise(Args... args) {
        ++m_Raising;
        const size_t count = m_Entries.size();
        for (size_t i = 0; i < count; ++i) {
            Entry& e = m_Entries[i];
            if (!e.Live) continue;
            if (e.Thunk) {
                auto thunk = e.Thunk;
                void* owner = e.Owner;
                unsigned char method[sizeof(Entry::Method)];
                std::memcpy(method, e.Method, sizeof(method));
                thunk(owner, method, args...);
            } else if (e.Function) {
                e.Function(args...);
            }
        }
        if (--m_Raising == 0) {
            if (m_HasDead) Compact();
            if (!m_Pending.empty()) {
                for (auto& p : m_Pending) m_Entries.push_back(std::move(p));
                m_Pending.clear();
            }
        }
    }
    /// Number of live handlers.
    size_t Count() const {
        size_t n = m_Pending.size();
        for (auto& e : m_Entries) n += e.Live ? 1 : 0;
        return n;
    }
    void Clear() {
        m_Pending.clear();
        for (auto& e : m_Entries) e.Live = false;
        m_HasDead = true;
        if (m_Raising == 0) Compact();
    }

private:
    struct Entry {
        void* Owner = nullptr;
        alignas(void*) unsigned char Method[16] = {};
        void (*Thunk)(void*, const unsigned char*, Args...) = nullptr;
        std::function<void(Args...)> Function;
        bool Live = true;
    };
    // While raising, new handlers wait in m_Pending so the list being walked never reallocates.
    void Add(Entry&& e) { (m_Raising ? m_Pending : m_Entries).push_back(std::move(e)); }
    void Remove(const void* i_Owner, const unsigned char* i_Key) {
        for (size_t i = m_Pending.size(); i-- > 0;) {
            Entry& e = m_Pending[i];
            if (e.Owner == i_Owner && std::memcmp(e.Method, i_Key, sizeof(e.Method)) == 0 &&
                (e.Thunk != nullptr) == (!IsZero(i_Key))) {
                m_Pending.erase(m_Pending.begin() + long(i));
                return;
            }
        }
        for (size_t i = m_Entries.size(); i-- > 0;) {
            Entry& e = m_Entries[i];
            if (e.Live && e.Owner == i_Owner && std::memcmp(e.Method, i_Key, sizeof(e.Method)) == 0 &&
                (e.Thunk != nullptr) == (!IsZero(i_Key))) {
                e.Live = false;
                m_HasDead = true;
                if (m_Raising == 0) Compact();
                return;
            }
        }
    }
    static bool IsZero(const unsigned char* k) {
        for (size_t i = 0; i < sizeof(Entry::Method); ++i)
            if (k[i]) return false;
        return true;
    }
    void Compact() {
        std::erase_if(m_Entries, [](const Entry& e) { return !e.Live; });
        m_HasDead = false;
    }
    std::vector<Entry> m_Entries;
    std::vector<Entry> m_Pending;
    int m_Raising = 0;
    bool m_HasDead = false;
};

} // namespace engine
