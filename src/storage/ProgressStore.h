// The game's one persistent key-value store: progress, settings, shop state and remote values, in the data
// folder's progress.db. Every part of the game that stores a value reaches it here.
#pragma once

namespace engine {
class KeyValueStore;
}

class ProgressStore {
public:
    static constexpr const char* kFileName = "progress.db";

    /// The store, opened in the data folder on first use (in memory for the run when no file can be had).
    static engine::KeyValueStore& Get();
    /// Closes the store; the next Get() opens it again in the current data folder (a new run, for tests). References
    /// taken from Get() before are invalid afterwards.
    static void Close();
};
