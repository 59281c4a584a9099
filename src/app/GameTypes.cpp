#include "app/GameTypes.h"

#include "camera/RegisterCameraTypes.h"
#include "core/RegisterCoreTypes.h"
#include "engine/ui/UiTypes.h"
#include "hud/RegisterHudTypes.h"
#include "input/RegisterInputTypes.h"
#include "remote/RegisterRemoteTypes.h"
#include "storage/RegisterStorageTypes.h"
#include "ui/RegisterUiTypes.h"
#include "vehicles/RegisterVehiclesTypes.h"

void RegisterGameTypes() {
    engine::RegisterEngineComponents();
    RegisterCoreTypes();
    RegisterStorageTypes();
    RegisterRemoteTypes();
    RegisterUiTypes();
    RegisterVehiclesTypes();
    RegisterInputTypes();
    RegisterCameraTypes();
    RegisterHudTypes();
}
