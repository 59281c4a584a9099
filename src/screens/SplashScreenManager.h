// The start-up splash held by the service registry: a manager with no behaviour of its own; the game shows no splash.
#pragma once
#include "core/Singleton.h"

class SplashScreenManager : public Singleton<SplashScreenManager> {};
