/*
 * Keeps a looping voice for each audible pair of owner and kind. Report fills a fixed table during
 * the frame; Update then drops the entries nobody reported since its last pass, shapes level and
 * pitch from speed, thins out the bots' engines and starts, moves or stops the voices. Update
 * clears the Reported flags as it goes, so it has to run after the frame's reports. An entry may
 * stay in the table without a voice and gets one once it can be heard again.
 */
#include "feedback/WorldLoops.h"

#include <algorithm>
#include <memory>

#include "config/SoundVariablesEditor.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/platform/AudioClip.h"
#include "engine/platform/AudioSource.h"
#include "engine/render/Camera.h"
#include "feedback/SoundPlacement.h"

namespace {

// Holding t within 0 to 1 keeps a speed above the tuned top from overshooting the end value.
float Lerp(float a, float b, float t) { return a + (b - a) * std::clamp(t, 0.0f, 1.0f); }

} // namespace

void WorldLoops::Report(const void* i_Owner, eWorldLoop i_Kind, bool i_IsPlayer, engine::Vector3 i_Position,
                        float i_Speed) {
    Loop* loop = nullptr;
    for (int i = 0; i < m_Count && !loop; ++i)
        if (m_Loops[size_t(i)].Owner == i_Owner && m_Loops[size_t(i)].Kind == i_Kind) loop = &m_Loops[size_t(i)];
    if (!loop) {
        // A full table turns the new mover away, while those already in it keep their places; its
        // next report tries again.
        if (m_Count >= kMaxLoops) return;
        loop = &m_Loops[size_t(m_Count++)];
        *loop = Loop{};
        loop->Owner = i_Owner;
        loop->Kind = i_Kind;
    }
    loop->IsPlayer = i_IsPlayer;
    loop->Reported = true;
    loop->Position = i_Position;
    loop->Speed = i_Speed;
}

// Works out level and pitch from the speed. False means silent for now, and the entry stays in the
// table.
bool WorldLoops::Shape(const Loop& i_Loop, const SoundVariablesEditor& i_Tuning, float& o_Level, float& o_Pitch) {
    switch (i_Loop.Kind) {
    case eWorldLoop::Engine: {
        const EngineSoundParameters& e = i_Tuning.Engines;
        // The floor of 0.01 avoids a division by zero when TopSpeed is 0.
        const float t = i_Loop.Speed / std::max(0.01f, e.TopSpeed);
        o_Pitch = Lerp(e.IdlePitch, e.TopPitch, t);
        o_Level =
            i_Loop.IsPlayer ? Lerp(e.PlayerIdleLevel, e.PlayerTopLevel, t) : Lerp(e.BotIdleLevel, e.BotTopLevel, t);
        return true;
    }
    case eWorldLoop::Whistle: {
        const WhistleSoundParameters& w = i_Tuning.Whistle;
        if (i_Loop.Speed <= 0.0f) return false; // still rising
        // The pitch sinks as the fall gets faster: from 1.4 to 0.8 with a FallSpeed of 20, a speed
        // of 10 gives 1.1.
        o_Pitch = Lerp(w.HighPitch, w.LowPitch, i_Loop.Speed / std::max(0.01f, w.FallSpeed));
        o_Level = w.Level;
        return true;
    }
    case eWorldLoop::Roll: {
        const RollSoundParameters& r = i_Tuning.Roll;
        if (i_Loop.Speed < r.MinSpeed) return false;
        const float t = i_Loop.Speed / std::max(0.01f, r.FullSpeed);
        o_Pitch = Lerp(r.SlowPitch, r.FastPitch, t);
        // The level does not go through Lerp, so it needs a clamp of its own to stay at r.Level
        // above FullSpeed.
        o_Level = r.Level * std::clamp(t, 0.0f, 1.0f);
        return true;
    }
    }
    return false;
}

// Silences each bot engine that has i_Count or more heard ones nearer: distances 9, 4 and 6 with a
// count of 2 silence the 9. Changing the array during the pass is fine, as the nearest i_Count
// keep their flags and still count against the rest.
void WorldLoops::KeepNearestBots(int i_Count, std::array<bool, kMaxLoops>& io_Heard) const {
    for (int i = 0; i < m_Count; ++i) {
        const Loop& a = m_Loops[size_t(i)];
        if (!io_Heard[size_t(i)] || a.Kind != eWorldLoop::Engine || a.IsPlayer) continue;
        int nearer = 0; // heard bots closer than this one (ties by table order)
        for (int j = 0; j < m_Count; ++j) {
            const Loop& b = m_Loops[size_t(j)];
            if (j == i || !io_Heard[size_t(j)] || b.Kind != eWorldLoop::Engine || b.IsPlayer) continue;
            // Without the index as tie-break, two bots at the same distance would both pass a
            // limit of 1.
            if (b.Distance < a.Distance || (b.Distance == a.Distance && j < i)) ++nearer;
        }
        if (nearer >= i_Count) io_Heard[size_t(i)] = false;
    }
}

void WorldLoops::Update(engine::AudioSource* i_Source, const engine::Camera* i_Camera,
                        const SoundVariablesEditor& i_Tuning,
                        const std::array<const std::shared_ptr<const engine::AudioClip>*, 3>& i_Clips) {
    // Movers no longer reported are gone: their voices stop and the table closes up.
    int kept = 0;
    for (int i = 0; i < m_Count; ++i) {
        Loop& loop = m_Loops[size_t(i)];
        if (!loop.Reported) {
            if (i_Source) i_Source->StopVoice(loop.Voice);
            continue;
        }
        // The write position never gets ahead of the read position, so no unread entry is
        // overwritten. The voice handle moves with its entry and the loop plays on.
        m_Loops[size_t(kept++)] = loop;
    }
    m_Count = kept;

    const engine::Vector3 eye =
        i_Camera ? i_Camera->GetGameObject()->GetTransform()->Position() : engine::Vector3::Zero();
    std::array<bool, kMaxLoops> heard{};
    std::array<float, kMaxLoops> level{}, pitch{};
    for (int i = 0; i < m_Count; ++i) {
        Loop& loop = m_Loops[size_t(i)];
        loop.Distance = (loop.Position - eye).Magnitude();
        heard[size_t(i)] = i_Clips[size_t(loop.Kind)] && *i_Clips[size_t(loop.Kind)] &&
                           Shape(loop, i_Tuning, level[size_t(i)], pitch[size_t(i)]);
    }
    // Needs the distances of the whole table, which is why it stands between the two passes.
    KeepNearestBots(i_Tuning.Engines.MaxBotEngines, heard);

    for (int i = 0; i < m_Count; ++i) {
        Loop& loop = m_Loops[size_t(i)];
        loop.Reported = false;
        if (!heard[size_t(i)] || !i_Source) {
            if (i_Source) i_Source->StopVoice(loop.Voice);
            // With the handle at 0 the entry counts as unheard, and a new voice is started when it
            // becomes audible again.
            loop.Voice = 0;
            continue;
        }
        const SoundPlace place = PlaceSound(i_Camera, loop.Position, i_Tuning.Listener);
        float gain = level[size_t(i)] * place.Gain;
        // Capped after placement, so even a bot right beside the camera stays within BotMaxLevel;
        // the player's engine is exempt.
        if (loop.Kind == eWorldLoop::Engine && !loop.IsPlayer) gain = std::min(gain, i_Tuning.Engines.BotMaxLevel);
        if (loop.Voice && i_Source->IsVoicePlaying(loop.Voice)) {
            i_Source->SetVoice(loop.Voice, gain, place.Pan, pitch[size_t(i)]);
        } else {
            // Reached when there is no voice yet or the source no longer plays the old one.
            loop.Voice = i_Source->PlayVoice(*i_Clips[size_t(loop.Kind)], gain, true, place.Pan, pitch[size_t(i)]);
        }
    }
}

void WorldLoops::StopAll(engine::AudioSource* i_Source) {
    for (int i = 0; i < m_Count; ++i)
        if (i_Source) i_Source->StopVoice(m_Loops[size_t(i)].Voice);
    // The table is emptied even without a source, so a mover that reports again gets a fresh
    // entry.
    m_Count = 0;
}

int WorldLoops::Heard(eWorldLoop i_Kind) const {
    int n = 0;
    // Goes by the handles the last Update left and does not ask the source whether they still
    // play.
    for (int i = 0; i < m_Count; ++i) n += m_Loops[size_t(i)].Kind == i_Kind && m_Loops[size_t(i)].Voice ? 1 : 0;
    return n;
}

bool WorldLoops::IsHeard(const void* i_Owner, eWorldLoop i_Kind) const {
    for (int i = 0; i < m_Count; ++i)
        if (m_Loops[size_t(i)].Owner == i_Owner && m_Loops[size_t(i)].Kind == i_Kind)
            return m_Loops[size_t(i)].Voice != 0;
    return false;
}
