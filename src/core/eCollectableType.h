// The currencies of the game; coins are the only one.
#pragma once

namespace QuorvelSDKSlim::Collectable {

enum class eCollectableType : int { Coin = 0 };

} // namespace QuorvelSDKSlim::Collectable
