/*
 * Overwrites the current world's settings with those of the shared PhysicsLayers.
 */
#include "vehicles/PhysicsSetup.h"

#include "engine/physics/PhysicsWorld.h"
#include "vehicles/PhysicsLayers.h"

void PhysicsSetup::Awake() { PhysicsLayers::Instance()->Apply(engine::Physics::World()); }
