/*
 * Registers the cannon, ball and cannon manager components on the first call; later calls do
 * nothing, because the static below is already initialised. New cannon components belong inside
 * the lambda.
 */
#include "app/RegisterCannonsTypes.h"

#include "cannons/CannonBall.h"
#include "cannons/CannonManager.h"
#include "cannons/Canoon.h"
#include "cannons/CanoonBall2.h"
#include "cannons/RollerCannon.h"
#include "engine/assets/ComponentTypes.h"

void RegisterCannonsTypes() {
    static const bool once = [] {
        engine::RegisterComponent<Canoon>();
        engine::RegisterComponent<CannonBall>();
        engine::RegisterComponent<CanoonBall2>();
        engine::RegisterComponent<RollerCannon>();
        engine::RegisterComponent<CannonManager>();
        return true;
    }();
    (void)once;
}
