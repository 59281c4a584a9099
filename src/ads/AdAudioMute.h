// Silences the game while a full-screen ad plays: mutes exactly the scene's audio sources that are playing and not
// muted, and later unmutes those that still exist. Sources already muted or silent are left as they were, so the
// player's own sound settings survive the ad.
#pragma once
#include <vector>

#include "engine/core/Object.h"

namespace engine {
class AudioSource;
}

class AdAudioMute {
public:
    /// Mutes the playing sources of the current scene; a second call before Restore adds the newly playing ones.
    void Mute();
    /// Unmutes what Mute muted; nothing when nothing was muted.
    void Restore();
    int MutedCount() const { return int(m_Muted.size()); }

private:
    std::vector<engine::Ref<engine::AudioSource>> m_Muted;
    std::vector<engine::AudioSource*> m_DummySources;
};
