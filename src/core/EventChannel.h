// The shape of the game's class-wide event channels: a static list of handlers that any part of the game can
// trigger or listen to without holding a reference to the other side. `Tag` makes each channel its own list.
#pragma once
#include <functional>

#include "engine/core/Event.h"

template <class Tag, class... Args> class EventChannel {
public:
    /// Adds `(i_Object->*i_Method)(args...)`; a missing object or method is ignored.
    template <class T> static void Register(T* i_Object, void (T::*i_Method)(Args...)) {
        if (i_Object && i_Method) s_Channel.Subscribe(i_Object, i_Method);
    }
    template <class T> static void UnRegister(T* i_Object, void (T::*i_Method)(Args...)) {
        if (i_Object && i_Method) s_Channel.Unsubscribe(i_Object, i_Method);
    }
    /// Adds a free handler under an owner key (any address that identifies the listener).
    static void Register(const void* i_Owner, std::function<void(Args...)> i_Handler) {
        s_Channel.Subscribe(i_Owner, std::move(i_Handler));
    }
    static void UnRegister(const void* i_Owner) { s_Channel.Unsubscribe(i_Owner); }
    /// Calls every handler, synchronously, in the order they were added.
    static void Trigger(Args... i_Args) { s_Channel.Raise(i_Args...); }

private:
    static inline engine::Event<Args...> s_Channel;
};
