/*
 * Runs the registration functions of the engine and of the game's areas in one fixed sequence,
 * then hooks up the listeners, so that a caller needs a single entry point.
 */
#include "app/GameTypes.h"

#include "app/RegisterAdsTypes.h"
#include "app/RegisterCameraTypes.h"
#include "app/RegisterCannonsTypes.h"
#include "app/RegisterCollectablesTypes.h"
#include "app/RegisterCoreTypes.h"
#include "app/RegisterDestructionTypes.h"
#include "app/RegisterHudTypes.h"
#include "app/RegisterInputTypes.h"
#include "app/RegisterRemoteTypes.h"
#include "app/RegisterShopTypes.h"
#include "app/RegisterStorageTypes.h"
#include "app/RegisterThemesTypes.h"
#include "app/RegisterUiTypes.h"
#include "app/RegisterVehiclesTypes.h"
#include "camera/ImpactEffects.h"
#include "collectables/CollectableManager.h"
#include "engine/ui/UiTypes.h"
#include "feedback/CombatHaptics.h"
#include "feedback/CombatSounds.h"
#include "hud/HUDManager.h"
#include "screens/Screen_GDPR.h"

// A new group of components needs its own call in this list, otherwise its types stay unregistered
// after this function returns.
void RegisterGameTypes() {
    engine::RegisterEngineComponents();
    RegisterCoreTypes();
    RegisterStorageTypes();
    RegisterRemoteTypes();
    RegisterUiTypes();
    RegisterThemesTypes();
    RegisterVehiclesTypes();
    // The cars' part bodies may be cut and the levels carry cannons.
    RegisterDestructionTypes();
    RegisterCannonsTypes();
    RegisterInputTypes();
    RegisterCameraTypes();
    RegisterHudTypes();
    RegisterCollectablesTypes();
    RegisterAdsTypes();
    RegisterShopTypes();
    // Comes after all the registrations, so no listener is connected before the types are known.
    ConnectPresentation();
}

// Can also be called by itself, without the registrations. It returns nothing, so the caller gets
// no handle for disconnecting the listeners.
void ConnectPresentation() {
    ImpactEffects::Listen();
    CombatHaptics::Listen();
    CombatSounds::Listen();
    ListenToCoinsEarned();
    HUDManager::ListenToLevels();
    Screen_GDPR::ListenToConsentRequests();
}
