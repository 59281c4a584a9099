/*
 * Extends the base store's change notice: the general collectable event goes out first, then, for
 * coins, a second one that carries just the new amount.
 */
#include "storage/StorageManager.h"

#include "core/ConfigFields.h"

void StorageManager::RaiseCollectableChanged(eCollectableType i_CollectableType, int i_Earned, int i_Amount) {
    StorageManagerBase::RaiseCollectableChanged(i_CollectableType, i_Earned, i_Amount);
    if (i_CollectableType == eCollectableType::Coin) OnCoinsAmountChanged.Raise(i_Amount);
}

void StorageManager::Reflect(engine::FieldList<StorageManager>& f) {
    using T = StorageManager;
    Fields(f)("DontDestroyLoad", &T::DontDestroyLoad)("DefaultStartlevel", &T::DefaultStartlevel);
}
