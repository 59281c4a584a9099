// The picture of one item of a currency, from its configuration record; loaded once per asset name.
#pragma once
#include <memory>

#include "core/eCollectableType.h"

namespace engine {
class Sprite;
class Material;
} // namespace engine

namespace QuorvelSDKSlim::Collectable {

/// The currency's CollectableSprite, or null when the record names none (items keep their authored picture). A
/// missing record is an AssetError naming the HUD section's field.
std::shared_ptr<engine::Sprite> CollectableSprite(eCollectableType i_Type);
/// The currency's ParticlesMaterial, or null when it names none.
std::shared_ptr<engine::Material> ParticlesMaterial(eCollectableType i_Type);

} // namespace QuorvelSDKSlim::Collectable
