// The haptics manager held by the service registry; its rules come with the sound and haptics work.
#pragma once
#include "core/Singleton.h"

class HapticManager : public Singleton<HapticManager> {};
