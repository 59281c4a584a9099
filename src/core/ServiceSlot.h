// A slot through which a folder reaches a service of a folder above it: the folder below declares the interface
// `I` it needs and derives it from ServiceSlot<I>; the service registers itself when it wakes, callers ask
// `I::Current()`. The registration ends with the object it was given, so a destroyed service is never called.
#pragma once
#include "engine/core/Object.h"

template <class I> class ServiceSlot {
public:
    virtual ~ServiceSlot() = default;

    /// The registered service, or null once its object is destroyed or before any registers.
    static I* Current() { return s_Lifetime ? s_Service : nullptr; }
    /// Registers the service; `i_Lifetime` is the object whose destruction ends the registration.
    static void Register(I* i_Service, engine::Object* i_Lifetime) {
        s_Service = i_Service;
        s_Lifetime = i_Lifetime;
    }
    /// Ends the registration if `i_Service` is the registered one.
    static void Unregister(I* i_Service) {
        if (s_Service != i_Service) return;
        s_Service = nullptr;
        s_Lifetime = nullptr;
    }

private:
    static inline I* s_Service = nullptr;
    static inline engine::Ref<engine::Object> s_Lifetime;
};
