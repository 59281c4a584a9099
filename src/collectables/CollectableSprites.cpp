/*
 * Finds the sprite and particle material configured for a currency and loads each by name on first
 * use. A missing record or an empty name gives null.
 */
#include "collectables/CollectableSprites.h"

#include <map>
#include <string>

#include "config/GameConfig.h"
#include "engine/assets/ComponentTypes.h"
#include "engine/core/Log.h"
#include "engine/render/RenderAssets.h"
#include "engine/ui/UiAssets.h"

namespace QuorvelSDKSlim::Collectable {

namespace {

// The currency's record; a missing one is a configuration error, logged once, and the item keeps its own look.
const CollectableData* Record(eCollectableType i_Type) {
    const auto& table = GameConfig::Instance()->HUD.CollectableData;
    auto it = table.find(i_Type);
    // Points into the config table, so it is valid only as long as that entry.
    if (it != table.end()) return &it->second;
    // One flag serves all currencies, so only the first missing one is logged.
    static bool s_Logged = false;
    if (!s_Logged)
        engine::Log::Error("{}: /HUD/CollectableData: no entry for the currency {}", GameConfig::kAssetName,
                           int(i_Type));
    s_Logged = true;
    return nullptr;
}

template <class T> std::shared_ptr<T> Load(const std::string& i_Name) {
    if (i_Name.empty()) return nullptr;
    // Each asset type has its own cache, and its shared pointers keep loaded assets alive until
    // the program ends.
    static std::map<std::string, std::shared_ptr<T>> s_Cache;
    auto& slot = s_Cache[i_Name];
    // A slot still null after a read is tried again on the next call.
    if (!slot) {
        engine::ReadContext context(GameConfig::kAssetName);
        engine::ReadValue(engine::Json(i_Name), slot, context);
    }
    return slot;
}

} // namespace

std::shared_ptr<engine::Sprite> CollectableSprite(eCollectableType i_Type) {
    const CollectableData* record = Record(i_Type);
    return record ? Load<engine::Sprite>(record->CollectableSprite) : nullptr;
}

std::shared_ptr<engine::Material> ParticlesMaterial(eCollectableType i_Type) {
    const CollectableData* record = Record(i_Type);
    return record ? Load<engine::Material>(record->ParticlesMaterial) : nullptr;
}

} // namespace QuorvelSDKSlim::Collectable
