// Configuration record of one currency, kept in the HUD section of the game configuration: its starting amount, and
// its sprite and particle material by asset name.
#pragma once
#include <string>

#include "core/ReflectFwd.h"
#include "core/eCollectableType.h"
#include "engine/core/Math.h"

namespace QuorvelSDKSlim::Collectable {

class CollectableData {
public:
    /// The amount a new player has: what the store reads while nothing is stored for the currency.
    int InitialValue = 0;
    std::string CollectableSprite;
    std::string ParticlesMaterial;
    engine::Vector3 ParticlesSize = engine::Vector3::One();
    /// Equal to the record's key in the HUD section.
    eCollectableType Type = eCollectableType::Coin;

    static void Reflect(engine::FieldList<CollectableData>& f);
};

} // namespace QuorvelSDKSlim::Collectable
