// How a customisation item is unlocked: by a random unlock (or as a level reward), or after watching videos.
#pragma once
#include <cstdint>

namespace QuorvelSDKSlim::Shop {

enum class eItemUnlockMethod : int32_t { Random = 0, WatchAD = 1 };

} // namespace QuorvelSDKSlim::Shop
