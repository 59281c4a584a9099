// The game's progress store: the reusable store plus the coin event the coin counters follow.
#pragma once
#include "core/ReflectFwd.h"
#include "storage/StorageManagerBase.h"

class StorageManager : public StorageManagerBase {
public:
    /// Raised with the new amount whenever the coin collectable is set.
    static inline engine::Event<int> OnCoinsAmountChanged;

protected:
    void RaiseCollectableChanged(eCollectableType i_CollectableType, int i_Earned, int i_Amount) override;

public:
    static void Reflect(engine::FieldList<StorageManager>& f);
};
