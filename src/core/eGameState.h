// The states of the level loop.
#pragma once

enum class eGameState : int {
    /// A level is loaded and waits for the player to start it.
    Idle = 0,
    Playing = 1,
    Paused = 2,
    /// The level is failed and a continue (revive) is offered.
    GamePreOver = 3,
    /// The level is failed for good.
    GameOver = 4,
    /// The level is won.
    Finished = 5,
    /// Declared; nothing enters or tests it.
    IsReloading = 6,
};
