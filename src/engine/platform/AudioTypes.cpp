/*
 * Turns JSON into audio sources and clips. The reader registered for "AudioSource" runs
 * SourceFields, whose entries parse a value with ReadValue and pass it to a setter of the source.
 * A clip name ending in .wav goes to AudioAssets::LoadWav and its process-wide cache; other names
 * are looked up among the synthesised clips.
 */
#include "engine/platform/AudioTypes.h"

#include <cctype>
#include <filesystem>
#include <map>
#include <string>
#include <type_traits>

#include "engine/assets/Assets.h"
#include "engine/assets/ComponentTypes.h"
#include "engine/platform/AudioClip.h"
#include "engine/platform/AudioSource.h"
#include "engine/platform/Synth.h"

namespace engine {

namespace {

// The map owns a share of each clip, so a loaded file stays in memory without any source until
// ClearCache.
std::map<std::string, std::shared_ptr<const AudioClip>, std::less<>>& Loaded() {
    static std::map<std::string, std::shared_ptr<const AudioClip>, std::less<>> clips;
    return clips;
}

std::string SynthNames() {
    std::string names;
    for (int i = 0; i < int(eSynthClip::Count); ++i)
        names += (names.empty() ? "" : ", ") + std::string(SynthClips::Name(eSynthClip(i)));
    return names;
}

bool EndsWithWav(const std::string& i_Name) {
    // For a shorter name, size() - 4 would wrap around to a huge offset.
    if (i_Name.size() < 4) return false;
    std::string ext = i_Name.substr(i_Name.size() - 4);
    // The cast matters because tolower is undefined for negative char values; "Horn.WAV" ends up
    // matching ".wav".
    for (char& ch : ext) ch = char(std::tolower(static_cast<unsigned char>(ch)));
    return ext == ".wav";
}

// A setter that takes a number in 0..1.
void ReadVolume(AudioSource& o, const Json& j, ReadContext& c) {
    float v = 1.0f;
    ReadValue(j, v, c);
    // Reports a value such as 1.5, which SetVolume alone would quietly clamp to 1.
    if (v < 0 || v > 1) c.Fail("must be from 0 to 1");
    o.SetVolume(v);
}

// Builds a field reader from a setter, deducing the value type V from its parameter. A setter
// inherited from Behaviour does not match the AudioSource pattern, so its V must be spelt out.
template <class V> auto Set(void (AudioSource::*i_Set)(V)) {
    return [i_Set](AudioSource& o, const Json& j, ReadContext& c) {
        std::decay_t<V> v{};
        ReadValue(j, v, c);
        (o.*i_Set)(std::move(v));
    };
}

FieldList<AudioSource>& SourceFields() {
    static FieldList<AudioSource> fields = [] {
        FieldList<AudioSource> f;
        f.Custom("Clip", Set(&AudioSource::SetClip))
            .Custom("Volume", ReadVolume)
            .Custom("Mute", Set(&AudioSource::SetMute))
            .Custom("Loop", Set(&AudioSource::SetLoop))
            .Custom("PlayOnEnable", Set(&AudioSource::SetPlayOnEnable))
            .Custom("Enabled", Set<bool>(&Behaviour::SetEnabled));
        return f;
    }();
    return fields;
}

} // namespace

std::shared_ptr<const AudioClip> AudioAssets::LoadWav(std::string_view i_Name) {
    const std::filesystem::path file = Assets::Resolve(i_Name);
    // The normalised path is the key, so "audio/../audio/Horn.wav" and "audio/Horn.wav" share one
    // entry.
    std::string key = file.lexically_normal().string();
    auto& clips = Loaded();
    if (auto it = clips.find(key); it != clips.end()) return it->second;
    std::shared_ptr<const AudioClip> clip = AudioClip::LoadWav(file.string());
    // Thrown before anything is stored, so a failed file is tried again on the next call.
    if (!clip) throw AssetError(std::string(i_Name), "", "cannot read the WAV file");
    clips.emplace(std::move(key), clip);
    return clip;
}

void AudioAssets::ClearCache() { Loaded().clear(); }

void ReadValue(const Json& j, std::shared_ptr<const AudioClip>& o, ReadContext& c) {
    if (j.is_null()) {
        o = nullptr;
        return;
    }
    std::string name;
    ReadValue(j, name, c);
    if (!EndsWithWav(name)) {
        o = SynthClips::Find(name);
        if (!o) c.Fail("unknown clip \"" + name + "\" (expected a .wav file or one of: " + SynthNames() + ")");
        return;
    }
    std::filesystem::path file;
    try {
        file = Assets::Resolve(name);
    } catch (const AssetError& e) {
        c.Fail(std::string("bad clip name: ") + e.what());
    }
    std::error_code ec;
    // The error_code overload does not throw, and testing first tells a missing file apart from an
    // unreadable one.
    if (!std::filesystem::is_regular_file(file, ec)) c.Fail("no clip \"" + name + "\" under the asset root");
    try {
        o = AudioAssets::LoadWav(name);
    } catch (const AssetError& e) {
        c.Fail(std::string("cannot read clip: ") + e.what());
    }
}

void RegisterAudioComponents() {
    ComponentRegistry::Add(
        "AudioSource", [](GameObject* i_Object) -> Component* { return i_Object->AddComponent<AudioSource>(); },
        [](Component* i_Component, const Json& j, ReadContext& c) {
            static const char* const skip[] = {"type", nullptr};
            // The cast is unchecked: the component passed in must be an AudioSource.
            SourceFields().Read(*static_cast<AudioSource*>(i_Component), j, c, skip);
        },
        [](const Component* i_Component) { return dynamic_cast<const AudioSource*>(i_Component) != nullptr; });
}

} // namespace engine
