// Makes audio sources usable from templates ("AudioSource") and reads clips by name: a synthesised clip
// ("SawGrind", "Coin", ...) or a WAV file under the asset root, loaded once and shared.
#pragma once
#include <memory>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

namespace engine {

class AudioClip;
class ReadContext;

/// Registers the audio component types (repeats do nothing new).
void RegisterAudioComponents();

class AudioAssets {
public:
    /// A WAV file under the asset root ("audio/Horn.wav"), read on first use and shared; a file that cannot be
    /// read throws AssetError.
    static std::shared_ptr<const AudioClip> LoadWav(std::string_view i_Name);
    /// Forgets every loaded file (tests that rewrite files); holders keep what they have.
    static void ClearCache();
};

/// A synthesised clip's name, a ".wav" asset name, or null for none.
void ReadValue(const nlohmann::json& j, std::shared_ptr<const AudioClip>& o, ReadContext& c);

} // namespace engine
