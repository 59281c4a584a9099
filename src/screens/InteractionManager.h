// The interaction manager (the rate-us popup) held by the service registry; its rules come with the rate-us work.
#pragma once
#include "core/Singleton.h"

class InteractionManager : public Singleton<InteractionManager> {};
