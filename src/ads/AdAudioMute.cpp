/*
 * Mute records each source it silences in m_Muted; Restore walks that list and empties it, so
 * repeating Restore changes nothing.
 */
#include "ads/AdAudioMute.h"

#include "engine/core/Scene.h"
#include "engine/platform/AudioSource.h"

void AdAudioMute::Mute() {
    engine::Scene* scene = engine::Scene::Current();
    if (!scene) return;
    m_DummySources.clear();
    scene->FindObjectsOfType<engine::AudioSource>(m_DummySources, true);
    for (engine::AudioSource* source : m_DummySources) {
        // A source still muted from an earlier call is skipped, so it is not listed again.
        if (!source->IsPlaying() || source->Mute()) continue;
        source->SetMute(true);
        m_Muted.emplace_back(source);
    }
}

void AdAudioMute::Restore() {
    for (engine::Ref<engine::AudioSource>& source : m_Muted)
        if (engine::AudioSource* live = source.Get()) live->SetMute(false);
    m_Muted.clear();
}
