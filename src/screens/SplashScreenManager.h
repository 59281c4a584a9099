// The start-up splash held by the service registry; nothing of it is built yet.
#pragma once
#include "core/Singleton.h"

class SplashScreenManager : public Singleton<SplashScreenManager> {};
