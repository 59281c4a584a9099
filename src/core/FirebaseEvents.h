// The remote-configuration and analytics service's start-up announcement, low in the tree so that the remote
// settings (which fetch on it) and the analytics manager (which raises it) both see it.
#pragma once
#include "engine/core/Event.h"

struct FirebaseEvents {
    /// Raised once the remote-configuration and analytics service has initialised.
    static inline engine::Event<> OnInitialized;
};
