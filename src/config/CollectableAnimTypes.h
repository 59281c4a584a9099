// The kinds of currency animations: which send, receive and earn-message entry of the animation asset a widget uses,
// and how the receive counter reacts to a change of direction.
#pragma once

namespace QuorvelSDKSlim::Collectable {

enum class eCollectableSendAnimType : int { Default = 0, Level_Complete_Claim = 1, Level_Complete_No_Thanks = 2 };
enum class eCollectableReceiveAnimType : int { Default = 0 };
enum class eCollectableEarnMessageAnimType : int { Default = 0 };
/// Which changes a counter's receive burst shows.
enum class eShowMode : int { OnIncreaseAmount = 0, OnDecreaseAmount = 1, Both = 2, None = 3 };

} // namespace QuorvelSDKSlim::Collectable

namespace QuorvelSDKSlim::Animation {

enum class eEarnObjectSpawnMode : int { Linear = 0, Burst = 1 };
/// Which legacy animation entry a coin sender uses; Override uses the sender's own record.
enum class eCoinSenderType : int { Default = 0, LevelComplete_Claim = 1, LevelComplete_NoThanks = 2, Override = 3 };

} // namespace QuorvelSDKSlim::Animation
