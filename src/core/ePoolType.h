// The kinds of pooled objects, one pool each.
#pragma once

enum class ePoolType : int {
    CoinUI = 0,
    CollectableUI = 1,
    CollectableEarnMessage = 2,
    Spark = 3,
    DeathPoof = 4,
    CarPartExplosion = 5,
    CannonExplode = 6,
    CannonBall = 7,
    InteractableVFX = 8,
    RollerCannonBall = 9,
};
