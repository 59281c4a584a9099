/*
 * Turns a currency into its sprite or particle material: Record finds the currency's configuration
 * entry, and Load resolves the asset name stored there. Loaded assets stay cached by name and are
 * shared by later calls.
 */
#include "currency/CollectableSprites.h"

#include <map>
#include <string>

#include "core/GameConfig.h"
#include "engine/assets/Json.h"
#include "engine/render/RenderAssets.h"
#include "engine/ui/UiAssets.h"

namespace QuorvelSDKSlim::Collectable {

namespace {

// The reference points into the configuration's table, so use it at once rather than keep it.
const CollectableData& Record(eCollectableType i_Type) {
    const auto& table = GameConfig::Instance()->HUD.CollectableData;
    auto it = table.find(i_Type);
    if (it == table.end())
        throw engine::AssetError(GameConfig::kAssetName, "/HUD/CollectableData",
                                 "no entry for the currency " + std::to_string(int(i_Type)));
    return it->second;
}

template <class T> std::shared_ptr<T> Load(const std::string& i_Name) {
    if (i_Name.empty()) return nullptr;
    // Being static in a template, each asset type has its own cache, so equal names of different
    // types cannot clash.
    static std::map<std::string, std::shared_ptr<T>> s_Cache;
    auto& slot = s_Cache[i_Name];
    // A slot left null by a failed read is tried again on the next call.
    if (!slot) {
        engine::ReadContext context(GameConfig::kAssetName);
        engine::ReadValue(engine::Json(i_Name), slot, context);
    }
    return slot;
}

} // namespace

std::shared_ptr<engine::Sprite> CollectableSprite(eCollectableType i_Type) {
    return Load<engine::Sprite>(Record(i_Type).CollectableSprite);
}

std::shared_ptr<engine::Material> ParticlesMaterial(eCollectableType i_Type) {
    return Load<engine::Material>(Record(i_Type).ParticlesMaterial);
}

} // namespace QuorvelSDKSlim::Collectable
