/*
 * Registers the progress store, repeating this on each call.
 */
#include "app/RegisterStorageTypes.h"

#include "engine/assets/ComponentTypes.h"
#include "storage/StorageManager.h"

void RegisterStorageTypes() { engine::RegisterComponent<StorageManager>(); }
