// Everything of the engine core in one include: objects, components, the scene, time, randomness, events, maths.
#pragma once
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Random.h"
#include "engine/core/Routine.h"
#include "engine/core/Scene.h"
#include "engine/core/SetRefs.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
