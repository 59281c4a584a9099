// The scene module that owns and runs the scene's tweens on their clocks (see Tween.h for the game-facing API).
#pragma once
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/tween/Tween.h"

namespace engine {

struct TweenRecord;

/// Tween records live in a pool of reused slots; handles name a slot and the serial number of the tween in it,
/// so a handle to a finished tween never reaches the slot's next tween. Top-level tweens update in creation order.
/// Running tweens allocate nothing; creating one reuses a free record (with its callbacks' storage) when there is
/// one.
class TweenManager final : public SceneModule {
public:
    explicit TweenManager(Scene& i_Scene);
    ~TweenManager() override;
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;

    /// The current scene's manager, created on first use; null without a scene.
    static TweenManager* Current();
    /// The current scene's manager if it has one.
    static TweenManager* Find();

    void OnFixedTweens(float i_FixedDelta) override;
    void OnUpdateTweens(float i_Delta, float i_UnscaledDelta) override;
    void OnLateTweens(float i_Delta, float i_UnscaledDelta) override;
    /// Advances the tweens on the manual clock by seconds of game and of real time.
    void ManualUpdate(float i_Delta, float i_UnscaledDelta);

    /// The easing of tweens that set none (OutQuad unless changed; punches stay Linear).
    eEase DefaultEase() const { return m_DefaultEase; }
    void SetDefaultEase(eEase i_Ease) { m_DefaultEase = i_Ease; }
    /// Active top-level tweens and sequences.
    int ActiveCount() const;
    /// Records held by the pool, in use or free (for diagnostics and tests of reuse).
    int PoolSize() const { return int(m_Records.size()); }

    // Creation, used by Tween.
    TweenHandle CreateValues(int i_Count, const float* i_End, Tween::Getter i_Get, Tween::Setter i_Set,
                             float i_Seconds);
    TweenHandle CreateRotation(Tween::Getter i_Get, Tween::Setter i_Set, Vector3 i_EndEuler, float i_Seconds);
    TweenHandle CreatePunch(int i_Count, const float* i_Punch, Tween::Getter i_Get, Tween::Setter i_Set,
                            float i_Seconds, int i_Vibrato, float i_Elasticity);
    TweenHandle CreateVirtual(float i_From, float i_To, float i_Seconds, std::function<void(float)> i_OnValue);
    TweenHandle CreateDelayedCall(float i_Delay, std::function<void()> i_Callback, bool i_IgnoreTimeScale);
    TweenHandle CreateSequence();

    // Control by key, used by Tween.
    enum class eControl { Kill, KillAndComplete, Complete, Pause, Play, Restart, Goto, Count };
    int Control(const TweenKey& i_Key, eControl i_Op, float i_Seconds = 0.0f);
    int KillAll(bool i_Complete, std::span<const int> i_ExcludedIds);

private:
    friend class TweenHandle;
    enum class eMove : uint8_t { Play, Goto, Silent };

    TweenRecord* Resolve(TweenHandle i_Handle) const;
    TweenRecord* ResolveLive(TweenHandle i_Handle) const;
    TweenHandle HandleOf(const TweenRecord& i_Record) const;
    TweenRecord& Allocate(uint8_t i_Kind, float i_Seconds);
    void Release(uint32_t i_Slot);
    void Compact();

    void RunPass(eUpdateType i_Type, float i_Delta, float i_UnscaledDelta);
    void Advance(TweenRecord& i_Record, float i_Delta);
    void StartTween(TweenRecord& i_Root, TweenRecord& i_Record);
    void CaptureStart(TweenRecord& i_Record);
    void FinishOperation(TweenRecord& i_Record);
    void MoveTo(TweenRecord& i_Root, TweenRecord& i_Record, double i_Position, eMove i_Mode, bool i_ForceEnd);
    void MoveSequence(TweenRecord& i_Root, TweenRecord& i_Sequence, double i_From, double i_To, eMove i_Mode);
    void MovePlayhead(TweenRecord& i_Root, TweenRecord& i_Sequence, double i_From, double i_To, bool i_Fire);
    void DriveChild(TweenRecord& i_Root, TweenRecord& i_Child, double i_Local, bool i_Fire);
    void Apply(TweenRecord& i_Record);
    bool Call(TweenRecord& i_Root, std::function<void()>& i_Action);
    bool TargetsAlive(const TweenRecord& i_Record) const;

    void KillRecord(TweenRecord& i_Record, bool i_Complete);
    void KillSilently(TweenRecord& i_Record);
    void CompleteRecord(TweenRecord& i_Record);
    void GotoRecord(TweenRecord& i_Record, double i_Position);
    void RestartRecord(TweenRecord& i_Record);
    bool AddChild(TweenRecord& i_Sequence, TweenHandle i_Child, int i_Placement, float i_Seconds);
    bool Matches(const TweenRecord& i_Record, const TweenKey& i_Key) const;

    Scene& m_Scene;
    eEase m_DefaultEase = eEase::OutQuad;
    std::vector<std::unique_ptr<TweenRecord>> m_Records; // slots; records never move
    std::vector<uint32_t> m_Free;                        // free slots, reused last-freed first
    std::vector<uint32_t> m_Active;                      // top-level tweens in creation order
    std::vector<uint32_t> m_DummyRelease;                // scratch for releasing a sequence's children
    int m_Depth = 0;                                     // passes and callbacks running; records are reused at 0
    bool m_NeedsCompaction = false;
};

} // namespace engine
