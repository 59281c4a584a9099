/*
 * Registers the remote settings manager, repeating this on each call.
 */
#include "app/RegisterRemoteTypes.h"

#include "engine/assets/ComponentTypes.h"
#include "remote/RemoteSettingsManager.h"

void RegisterRemoteTypes() { engine::RegisterComponent<RemoteSettingsManager>(); }
