// Internal to the engine, inside the tween module only: the pooled record behind each tween handle.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/tween/Tween.h"

namespace engine {

enum class eTweenKind : uint8_t {
    Value,    // 1-4 floats from start to end
    Rotation, // a quaternion, absolute (shortest arc) or a relative turn
    Punch,    // out and back to the start value
    Empty,    // no value: delayed calls
    Callback, // an action inside a sequence
    Sequence,
};

enum class eTweenId : uint8_t { None, Int, Pointer, String };
enum class ePendingOp : uint8_t { None, Complete, Goto, Restart };

inline constexpr uint32_t kNoSlot = 0xffffffffu;
// Time differences below this count as equal, so frames summing to a duration finish it despite float round-off.
inline constexpr double kTimeEpsilon = 1e-5;

struct SequenceChild {
    uint32_t Slot;
    double Start; // seconds from the sequence's start
    double Span;  // delay plus every loop
    double Local; // where the child was last put, seconds into its span; -1 before the playhead reached it
};

struct TweenRecord {
    uint32_t Slot = 0;
    uint32_t Serial = 0;       // 0 while the record is free
    uint32_t Parent = kNoSlot; // the owning sequence, for tweens inside one
    eTweenKind Kind = eTweenKind::Empty;
    eUpdateType Update = eUpdateType::Normal;
    eLoopType LoopType = eLoopType::Restart;
    eEase Ease = eEase::OutQuad;
    bool Independent = false;
    bool Relative = false;
    bool FixedStart = false; // the start value is given, not read (virtual tweens)
    bool Paused = false;
    bool Started = false;
    bool Finished = false; // at its end (a sequence child can leave it again)
    bool Killed = false;
    bool Busy = false; // moving now; control requests on it wait in Pending
    ePendingOp Pending = ePendingOp::None;
    double PendingPosition = 0.0;

    int Loops = 1; // -1 for ever
    double Delay = 0.0, DelayElapsed = 0.0;
    double Duration = 0.0;  // one loop; for a sequence, its children's extent
    double Position = 0.0;  // seconds into the loops
    double LoopStart = 0.0; // where the loop holding the last position looked up begins (a cache)
    int LoopIndex = 0;

    eTweenId IdKind = eTweenId::None;
    int IntId = 0;
    const void* PointerId = nullptr;
    std::string StringId;
    const void* TargetKey = nullptr; // compared, never dereferenced
    Ref<Object> Target;
    bool HasTarget = false;

    int Count = 0;                    // floats in the value
    float Start[4] = {}, End[4] = {}; // End: the end value, the offset (relative) or the punch
    float Change[4] = {};             // end minus start; for rotations the turn (Euler degrees or quaternion)
    int Vibrato = 10;
    float Elasticity = 1.0f;
    Quaternion LoopBase; // rotation at the start of loop LoopBaseIndex (incremental loops)
    int LoopBaseIndex = 0;

    Tween::Getter Get;
    Tween::Setter Set;
    std::function<void(float)> OnValue;
    std::function<void()> OnStart, OnUpdate, OnStepComplete, OnComplete, OnKill;

    std::vector<SequenceChild> Children; // ordered by start time, ties in the order added
    double LastStart = 0.0;              // start of the child added last (for Join)

    bool IsInfinite() const { return Loops < 0; }
    double FullDuration() const { return Loops < 0 ? 1e300 : Duration * double(Loops); }
};

} // namespace engine
