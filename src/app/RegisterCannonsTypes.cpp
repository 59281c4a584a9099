#include "app/RegisterCannonsTypes.h"

#include "cannons/CannonBall.h"
#include "cannons/CannonManager.h"
#include "cannons/Canoon.h"
#include "cannons/CanoonBall2.h"
#include "cannons/RollerCannon.h"
#include "engine/assets/ComponentTypes.h"

void RegisterCannonsTypes() {
    static const bool once = [] {
        engine::RegisterComponent<Canoon>("Canoon");
        engine::RegisterComponent<CannonBall>("CannonBall");
        engine::RegisterComponent<CanoonBall2>("CanoonBall2");
        engine::RegisterComponent<RollerCannon>("RollerCannon");
        engine::RegisterComponent<CannonManager>("CannonManager");
        return true;
    }();
    (void)once;
}
