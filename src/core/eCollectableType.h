// The currencies of the game; coins are the only one. The currency rules come with the currency work.
#pragma once

namespace QuorvelSDKSlim::Collectable {

enum class eCollectableType : int { Coin = 0 };

} // namespace QuorvelSDKSlim::Collectable
