// Tweens: values animated over time on one of the scene's clocks, with easing, delays, loops, callbacks,
// identifiers and sequences, referred to by handles that go stale safely.
//
// Creating: `Tween::To(getter, setter, end, seconds)` for float, Vector2, Vector3 and Color; `Tween::Rotate` and
// `Tween::Punch` for rotations and punches; `Tween::Virtual`, `Tween::DelayedCall` and `Tween::Sequence()`.
// Transform shortcuts (DOMove, DOScale, DORotate, DOPunchScale, ...) are in TransformTweens.h. Every tween is made
// in the current scene's TweenManager and starts on the next update of its clock; the start value is read from the
// getter when the tween starts (after its delay), so tweens queued one after another chain naturally.
//
// Adding a shortcut for another kind of target (the UI module's anchored position, size, opacity, fill amount)
// takes a few lines in that module's own files: wrap Tween::To with a getter and a setter that capture the target
// pointer (keep captures at 16 bytes or less and trivially copyable, so nothing is allocated), and bind the target
// with SetTarget so the tween dies with it and answers to Kill(target):
//
//     inline TweenHandle DOFade(CanvasGroup* i_Group, float i_End, float i_Seconds) {
//         if (!i_Group || !i_Group->IsAlive()) return {};
//         return Tween::To([i_Group] { return i_Group->Alpha(); }, [i_Group](float a) { i_Group->SetAlpha(a); },
//                          i_End, i_Seconds)
//             .SetTarget(i_Group);
//     }
//
// Callbacks may create, kill, complete or restart any tween, their own included; a tween killed from a callback
// stops at once and its record is reused only once no callback is running. A tween whose target has been
// destroyed is killed silently (no callback runs, the getter and setter are not called again).
#pragma once
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

#include "engine/core/Math.h"
#include "engine/tween/Ease.h"

namespace engine {

class Object;

/// The clock a tween advances on: after Update, after LateUpdate, in each fixed step, or only through
/// TweenManager::ManualUpdate.
enum class eUpdateType { Normal, Late, Fixed, Manual };

/// How loops repeat: from the start again, back and forth, or each loop continuing from where the last ended.
enum class eLoopType { Restart, Yoyo, Incremental };

/// Selects tweens for the control operations: an integer id, a string id, or an object pointer (the tweens whose
/// target it is, or whose pointer id it is). Built implicitly from the value. Pointers to engine objects are taken
/// as `Object*`, as SetTarget and SetId store them, so a class with several bases finds its own tweens.
struct TweenKey {
    enum class eKind : uint8_t { Int, Pointer, String };
    TweenKey(int i_Id) : Kind(eKind::Int), Int(i_Id) {}
    TweenKey(const Object* i_Target) : Kind(eKind::Pointer), Pointer(static_cast<const void*>(i_Target)) {}
    TweenKey(const void* i_TargetOrId) : Kind(eKind::Pointer), Pointer(i_TargetOrId) {}
    TweenKey(std::string_view i_Id) : Kind(eKind::String), String(i_Id) {}
    TweenKey(const char* i_Id) : Kind(eKind::String), String(i_Id ? i_Id : "") {}
    TweenKey(const std::string& i_Id) : Kind(eKind::String), String(i_Id) {}
    eKind Kind;
    int Int = 0;
    const void* Pointer = nullptr;
    std::string_view String;
};

/// A tween or sequence. Small and copyable; reads inactive once the tween has completed or been killed, and every
/// operation on an inactive handle does nothing. Setters return the handle so they chain; delay and relative
/// take effect only before the tween starts.
class TweenHandle {
public:
    TweenHandle() = default;

    /// Seconds to wait before starting (once, not per loop).
    TweenHandle SetDelay(float i_Seconds) const;
    /// Plays `i_Loops` times (-1 for ever; 0 and 1 play once).
    TweenHandle SetLoops(int i_Loops, eLoopType i_Type = eLoopType::Restart) const;
    /// Ignored by sequences, which run their children on linear time.
    TweenHandle SetEase(eEase i_Ease) const;
    /// The end value is an offset from the start value (for rotations: a turn about the object's own axes).
    TweenHandle SetRelative(bool i_Relative = true) const;
    /// The clock, and whether the tween ignores the time scale (advancing on unscaled time; on the fixed clock, by
    /// the real length of each step).
    TweenHandle SetUpdate(eUpdateType i_Type, bool i_IsIndependent = false) const;
    /// Keeps the clock; sets only whether the tween ignores the time scale.
    TweenHandle SetUpdate(bool i_IsIndependent) const;
    /// One identifier at a time: each SetId replaces the previous one.
    TweenHandle SetId(int i_Id) const;
    TweenHandle SetId(const Object* i_Id) const { return SetId(static_cast<const void*>(i_Id)); }
    TweenHandle SetId(const void* i_Id) const;
    TweenHandle SetId(std::string_view i_Id) const;
    TweenHandle SetId(const char* i_Id) const { return SetId(std::string_view(i_Id ? i_Id : "")); }
    /// The object the tween acts on: the tween is killed silently once it is destroyed, and Kill(object) finds it.
    TweenHandle SetTarget(Object* i_Target) const;

    /// When the tween starts, after its delay and before it reads its start value (so it may set that value).
    TweenHandle OnStart(std::function<void()> i_Action) const;
    /// After every update of the running tween (its delay over), once its new value is set.
    TweenHandle OnUpdate(std::function<void()> i_Action) const;
    /// At the end of each loop.
    TweenHandle OnStepComplete(std::function<void()> i_Action) const;
    /// When the last loop ends (never for infinite loops unless completed by hand).
    TweenHandle OnComplete(std::function<void()> i_Action) const;
    /// When the tween is killed by hand or after completing; not when its target is destroyed.
    TweenHandle OnKill(std::function<void()> i_Action) const;

    // Sequences. Children must be new top-level tweens, not yet started; from then on the sequence owns them:
    // they run on its clock, are controlled only through it, and are killed with it (their OnKill does not run).
    // A child's delay counts in its length and infinite loops count as one loop, so set them before adding it.
    // Moving backwards (the way back of a yoyo loop, Goto, Restart) puts children where the position says without
    // running callbacks. Adding is ignored once the sequence has started.
    /// Adds at the end.
    TweenHandle Append(TweenHandle i_Tween) const;
    /// Adds at the start time of the tween added last.
    TweenHandle Join(TweenHandle i_Tween) const;
    /// Adds at a time in seconds from the sequence's start.
    TweenHandle Insert(float i_Seconds, TweenHandle i_Tween) const;
    /// Adds at the start, moving everything else later by its length.
    TweenHandle Prepend(TweenHandle i_Tween) const;
    /// Calls `i_Action` when the sequence reaches the current end (each loop, when playing forwards).
    TweenHandle AppendCallback(std::function<void()> i_Action) const;
    TweenHandle InsertCallback(float i_Seconds, std::function<void()> i_Action) const;
    /// Adds a pause of `i_Seconds` at the end, or at the start.
    TweenHandle AppendInterval(float i_Seconds) const;
    TweenHandle PrependInterval(float i_Seconds) const;

    /// Stops the tween where it is (after jumping to its end when `i_Complete`); OnKill runs.
    void Kill(bool i_Complete = false) const;
    /// Jumps to the end (for infinite loops, the end of the current forward loop) and finishes: OnUpdate,
    /// OnStepComplete, OnComplete, OnKill.
    void Complete() const;
    void Pause() const;
    void Play() const;
    /// Back to the start value, waits the delay again, plays. OnStart does not run again.
    void Restart() const;
    /// Moves to `i_Seconds` after the start (loops included, the delay skipped) keeping the play state; only
    /// OnUpdate runs, and OnComplete with OnKill when the position is the end.
    void Goto(float i_Seconds) const;

    /// Not completed, not killed, and its target (if any) alive.
    bool IsActive() const;
    /// Active and not paused (also while waiting out its delay).
    bool IsPlaying() const;
    /// Seconds played since the start, loops included, the delay excluded.
    float Elapsed() const;
    /// Seconds of one loop (or of every loop: infinity for infinite loops); the delay excluded.
    float Duration(bool i_IncludeLoops = false) const;

    /// Refers to a tween at all (true even once that tween has ended; see IsActive).
    bool IsValid() const { return m_Serial != 0; }
    bool operator==(const TweenHandle& o) const { return m_Slot == o.m_Slot && m_Serial == o.m_Serial; }

private:
    friend class TweenManager;
    TweenHandle(uint32_t i_Slot, uint32_t i_Serial) : m_Slot(i_Slot), m_Serial(i_Serial) {}
    uint32_t m_Slot = 0;
    uint32_t m_Serial = 0; // unique for the run; 0 for an empty handle
};

/// Creating and controlling the current scene's tweens.
class Tween {
public:
    using Getter = std::function<void(float* o_Values)>;
    using Setter = std::function<void(const float* i_Values)>;

    /// Tweens a value from what `i_Getter` returns when the tween starts to `i_End` over `i_Seconds`.
    template <class G, class S> static TweenHandle To(G i_Getter, S i_Setter, float i_End, float i_Seconds) {
        return Make(std::move(i_Getter), std::move(i_Setter), i_End, i_Seconds);
    }
    template <class G, class S> static TweenHandle To(G i_Getter, S i_Setter, Vector2 i_End, float i_Seconds) {
        return Make(std::move(i_Getter), std::move(i_Setter), i_End, i_Seconds);
    }
    template <class G, class S> static TweenHandle To(G i_Getter, S i_Setter, Vector3 i_End, float i_Seconds) {
        return Make(std::move(i_Getter), std::move(i_Setter), i_End, i_Seconds);
    }
    template <class G, class S> static TweenHandle To(G i_Getter, S i_Setter, Color i_End, float i_Seconds) {
        return Make(std::move(i_Getter), std::move(i_Setter), i_End, i_Seconds);
    }
    /// Tweens a rotation to the Euler angles `i_EndEuler` (degrees). Absolute ends take the shortest arc
    /// (spherical interpolation, so 360 is no turn at all); with SetRelative the angles are a turn about the
    /// object's own axes applied progressively (start × Euler(angles × progress)), so (0, 360, 0) is one full
    /// turn and incremental loops keep turning.
    template <class G, class S> static TweenHandle Rotate(G i_Getter, S i_Setter, Vector3 i_EndEuler, float i_Seconds) {
        return RotateValues(GetterOf<Quaternion>(std::move(i_Getter)), SetterOf<Quaternion>(std::move(i_Setter)),
                            i_EndEuler, i_Seconds);
    }
    /// Punches a value by `i_Punch` and back: `i_Vibrato` overshoots (at least 1), alternating in direction,
    /// decaying linearly; the ones against the punch are scaled by `i_Elasticity` (0 to 1). Ends exactly on the
    /// start value. Linear easing unless set otherwise.
    template <class G, class S>
    static TweenHandle Punch(G i_Getter, S i_Setter, Vector3 i_Punch, float i_Seconds, int i_Vibrato = 10,
                             float i_Elasticity = 1.0f) {
        return MakePunch(std::move(i_Getter), std::move(i_Setter), i_Punch, i_Seconds, i_Vibrato, i_Elasticity);
    }
    template <class G, class S>
    static TweenHandle Punch(G i_Getter, S i_Setter, Vector2 i_Punch, float i_Seconds, int i_Vibrato = 10,
                             float i_Elasticity = 1.0f) {
        return MakePunch(std::move(i_Getter), std::move(i_Setter), i_Punch, i_Seconds, i_Vibrato, i_Elasticity);
    }

    /// The forms the templates above reduce to: `i_Count` (1-4) floats read and written through the accessors.
    static TweenHandle ToValues(int i_Count, const float* i_End, Getter i_Get, Setter i_Set, float i_Seconds);
    /// A rotation as x, y, z, w floats; see Rotate.
    static TweenHandle RotateValues(Getter i_Get, Setter i_Set, Vector3 i_EndEuler, float i_Seconds);
    static TweenHandle PunchValues(int i_Count, const float* i_Punch, Getter i_Get, Setter i_Set, float i_Seconds,
                                   int i_Vibrato, float i_Elasticity);

    /// A float running from `i_From` to `i_To`, handed to `i_OnValue` on every update; it touches nothing else.
    static TweenHandle Virtual(float i_From, float i_To, float i_Seconds, std::function<void(float)> i_OnValue);
    /// Calls `i_Callback` after `i_Delay` seconds of game time, or of real time when `i_IgnoreTimeScale`.
    static TweenHandle DelayedCall(float i_Delay, std::function<void()> i_Callback, bool i_IgnoreTimeScale);
    /// An empty sequence to fill with Append, Join, Insert, ...
    static TweenHandle Sequence();

    // Control by identifier or target; each returns how many tweens it acted on. Tweens inside a sequence are
    // reached only through their sequence.
    static int Kill(TweenKey i_Key, bool i_Complete = false);
    static int Complete(TweenKey i_Key);
    static int Pause(TweenKey i_Key);
    static int Play(TweenKey i_Key);
    static int Restart(TweenKey i_Key);
    static int Goto(TweenKey i_Key, float i_Seconds);
    /// Whether an active tween has that identifier or target.
    static bool IsTweening(TweenKey i_Key);
    /// Kills every tween (completing each first when asked).
    static int KillAll(bool i_Complete = false);
    /// Kills every tween except those whose integer id is in the list (tweens without an integer id are killed).
    static int KillAll(bool i_Complete, std::span<const int> i_ExcludedIds);
    static int KillAll(bool i_Complete, std::initializer_list<int> i_ExcludedIds) {
        return KillAll(i_Complete, std::span<const int>(i_ExcludedIds.begin(), i_ExcludedIds.size()));
    }
    /// Active top-level tweens and sequences.
    static int ActiveCount();
    /// Advances the tweens on the manual clock (seconds of game and of real time).
    static void ManualUpdate(float i_Delta, float i_UnscaledDelta);

private:
    // Values travel as up to four floats; these pack and unpack each value type.
    static constexpr int CountOf(float) { return 1; }
    static constexpr int CountOf(Vector2) { return 2; }
    static constexpr int CountOf(Vector3) { return 3; }
    static constexpr int CountOf(Color) { return 4; }
    static void Store(float* o, float v) { o[0] = v; }
    static void Store(float* o, Vector2 v) { o[0] = v.x, o[1] = v.y; }
    static void Store(float* o, Vector3 v) { o[0] = v.x, o[1] = v.y, o[2] = v.z; }
    static void Store(float* o, Color c) { o[0] = c.r, o[1] = c.g, o[2] = c.b, o[3] = c.a; }
    static void Store(float* o, Quaternion q) { o[0] = q.x, o[1] = q.y, o[2] = q.z, o[3] = q.w; }
    static float Load(const float* v, const float*) { return v[0]; }
    static Vector2 Load(const float* v, const Vector2*) { return {v[0], v[1]}; }
    static Vector3 Load(const float* v, const Vector3*) { return {v[0], v[1], v[2]}; }
    static Color Load(const float* v, const Color*) { return {v[0], v[1], v[2], v[3]}; }
    static Quaternion Load(const float* v, const Quaternion*) { return {v[0], v[1], v[2], v[3]}; }
    // The accessors are as large as the caller's lambdas, so small captures stay allocation-free.
    template <class T, class G> static Getter GetterOf(G i_Getter) {
        return [g = std::move(i_Getter)](float* o) { Store(o, T(g())); };
    }
    template <class T, class S> static Setter SetterOf(S i_Setter) {
        return [s = std::move(i_Setter)](const float* v) { s(Load(v, static_cast<const T*>(nullptr))); };
    }
    template <class G, class S, class T> static TweenHandle Make(G i_Getter, S i_Setter, T i_End, float i_Seconds) {
        float end[4];
        Store(end, i_End);
        return ToValues(CountOf(i_End), end, GetterOf<T>(std::move(i_Getter)), SetterOf<T>(std::move(i_Setter)),
                        i_Seconds);
    }
    template <class G, class S, class T>
    static TweenHandle MakePunch(G i_Getter, S i_Setter, T i_Punch, float i_Seconds, int i_Vibrato,
                                 float i_Elasticity) {
        float punch[4];
        Store(punch, i_Punch);
        return PunchValues(CountOf(i_Punch), punch, GetterOf<T>(std::move(i_Getter)), SetterOf<T>(std::move(i_Setter)),
                           i_Seconds, i_Vibrato, i_Elasticity);
    }
};

} // namespace engine
