// The interaction manager (the rate-us popup) held by the service registry: a manager with no behaviour of its own.
#pragma once
#include "core/Singleton.h"

class InteractionManager : public Singleton<InteractionManager> {};
