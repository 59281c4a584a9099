#include "engine/tween/TweenManager.h"

#include <algorithm>
#include <cmath>

#include "engine/tween/detail/TweenRecord.h"

namespace engine {

namespace {

// Serial numbers are unique across scenes, so a handle kept from one scene never reaches another scene's tween.
uint32_t g_NextSerial = 1;

uint32_t NextSerial() {
    const uint32_t serial = g_NextSerial++;
    if (g_NextSerial == 0) g_NextSerial = 1;
    return serial;
}

constexpr float kPi = 3.14159265358979323846f;

// Where a position falls: the loop, seconds into it as played (reversed on the way back of a yoyo), and that as a
// fraction of the loop.
struct LoopPoint {
    int Loop;
    double Local;
    float T;
};

LoopPoint PointAt(TweenRecord& r, double i_Position, bool i_AtEnd) {
    const double length = r.Duration;
    int loop = 0;
    double local = 0.0;
    if (length <= 0.0) {
        loop = r.IsInfinite() ? 0 : r.Loops - 1;
    } else if (i_AtEnd) {
        loop = std::max(0, int(std::lround(i_Position / length)) - 1);
        local = length;
    } else {
        // The loop found last time is kept, so the division runs only when a tween moves to another loop.
        const double at = i_Position + kTimeEpsilon;
        if (at < r.LoopStart || at >= r.LoopStart + length) {
            const double whole = std::floor(at / length);
            r.LoopIndex = int(whole);
            r.LoopStart = whole * length;
        }
        loop = r.LoopIndex;
        local = std::max(0.0, i_Position - r.LoopStart);
    }
    const bool backwards = r.LoopType == eLoopType::Yoyo && (loop & 1);
    if (length <= 0.0) return {loop, 0.0, backwards ? 0.0f : 1.0f};
    if (backwards) local = length - local;
    return {loop, local, std::clamp(float(local) / float(length), 0.0f, 1.0f)};
}

// Loop ends passed moving forwards from `from` to `to`.
int StepsCrossed(const TweenRecord& r, double i_From, double i_To, bool i_NowFinished) {
    if (r.Duration <= 0.0) return i_NowFinished ? (r.IsInfinite() ? 1 : r.Loops) : (r.IsInfinite() ? 1 : 0);
    if (i_To <= i_From) return 0;
    // Both ends inside the loop found for the new position (PointAt has run for it): no loop ended.
    if (i_From + kTimeEpsilon >= r.LoopStart && i_To + kTimeEpsilon < r.LoopStart + r.Duration) return 0;
    const double kFrom = std::floor((i_From + kTimeEpsilon) / r.Duration);
    double kTo = std::floor((i_To + kTimeEpsilon) / r.Duration);
    if (!r.IsInfinite()) kTo = std::min(kTo, double(r.Loops));
    return std::max(0, int(kTo - kFrom));
}

// The punch curve as a fraction of the punch: 0 at both ends, with `vibrato` extremes evenly spaced in time; the
// k-th has size 1 - (k - 1) / vibrato and alternates in direction, those against the punch scaled by elasticity.
float PunchShape(float e, int i_Vibrato, float i_Elasticity) {
    e = std::clamp(e, 0.0f, 1.0f);
    const int n = i_Vibrato;
    auto extreme = [&](int k) {
        if (k <= 0 || k > n) return 0.0f;
        const float size = 1.0f - float(k - 1) / float(n);
        return (k & 1) ? size : -size * i_Elasticity;
    };
    const float x = e * float(n + 1);
    const int segment = std::min(int(x), n);
    const float u = x - float(segment);
    // The first swing leaves the start at full speed; the others ease in and out between extremes.
    const float w = segment == 0 ? std::sin(u * kPi * 0.5f) : 0.5f - 0.5f * std::cos(u * kPi);
    const float a = extreme(segment), b = extreme(segment + 1);
    return a + (b - a) * w;
}

Quaternion QuaternionOf(const float* v) { return {v[0], v[1], v[2], v[3]}; }

void ResetRecord(TweenRecord& r) {
    const uint32_t slot = r.Slot;
    // Keep the string's and the child list's storage for the next tween in this slot.
    std::string id = std::move(r.StringId);
    std::vector<SequenceChild> children = std::move(r.Children);
    id.clear();
    children.clear();
    r = TweenRecord{};
    r.Slot = slot;
    r.StringId = std::move(id);
    r.Children = std::move(children);
}

} // namespace

TweenManager::TweenManager(Scene& i_Scene) : m_Scene(i_Scene) {
    m_Records.reserve(64);
    m_Active.reserve(64);
    m_Free.reserve(64);
}

TweenManager::~TweenManager() = default;

TweenManager* TweenManager::Current() {
    Scene* scene = Scene::Current();
    return scene ? &scene->Module<TweenManager>() : nullptr;
}

TweenManager* TweenManager::Find() {
    Scene* scene = Scene::Current();
    return scene ? scene->FindModule<TweenManager>() : nullptr;
}

// ---- Clocks ----------------------------------------------------------------------------------------------------

void TweenManager::OnFixedTweens(float i_FixedDelta) {
    // Fixed steps come at a constant real rate when the game scales the step with the time scale, so a tween that
    // ignores the time scale advances by the step's real length.
    const float scale = m_Scene.Clock().TimeScale;
    RunPass(eUpdateType::Fixed, i_FixedDelta, scale > 0.0f ? i_FixedDelta / scale : i_FixedDelta);
}

void TweenManager::OnUpdateTweens(float i_Delta, float i_UnscaledDelta) {
    RunPass(eUpdateType::Normal, i_Delta, i_UnscaledDelta);
}

void TweenManager::OnLateTweens(float i_Delta, float i_UnscaledDelta) {
    RunPass(eUpdateType::Late, i_Delta, i_UnscaledDelta);
}

void TweenManager::ManualUpdate(float i_Delta, float i_UnscaledDelta) {
    RunPass(eUpdateType::Manual, i_Delta, i_UnscaledDelta);
}

void TweenManager::RunPass(eUpdateType i_Type, float i_Delta, float i_UnscaledDelta) {
    if (m_Depth == 0 && m_NeedsCompaction) Compact();
    // Tweens created by callbacks during the pass are appended and wait for the next pass.
    ++m_Depth;
    const size_t count = m_Active.size();
    for (size_t i = 0; i < count; ++i) {
        TweenRecord& r = *m_Records[m_Active[i]];
        if (r.Killed || r.Serial == 0 || r.Parent != kNoSlot || r.Update != i_Type) continue;
        Advance(r, r.Independent ? i_UnscaledDelta : i_Delta);
    }
    --m_Depth;
    if (m_Depth == 0 && m_NeedsCompaction) Compact();
}

// ---- Pool ------------------------------------------------------------------------------------------------------

TweenRecord& TweenManager::Allocate(uint8_t i_Kind, float i_Seconds) {
    uint32_t slot;
    if (!m_Free.empty()) {
        slot = m_Free.back();
        m_Free.pop_back();
    } else {
        slot = uint32_t(m_Records.size());
        m_Records.push_back(std::make_unique<TweenRecord>());
        m_Records.back()->Slot = slot;
    }
    TweenRecord& r = *m_Records[slot];
    r.Serial = NextSerial();
    r.Kind = eTweenKind(i_Kind);
    r.Duration = std::isfinite(i_Seconds) ? std::max(0.0, double(i_Seconds)) : 0.0;
    r.Ease = m_DefaultEase;
    m_Active.push_back(slot);
    return r;
}

void TweenManager::Release(uint32_t i_Slot) {
    // A sequence takes its children (and theirs) with it.
    m_DummyRelease.clear();
    m_DummyRelease.push_back(i_Slot);
    while (!m_DummyRelease.empty()) {
        const uint32_t slot = m_DummyRelease.back();
        m_DummyRelease.pop_back();
        TweenRecord& r = *m_Records[slot];
        for (const SequenceChild& c : r.Children) m_DummyRelease.push_back(c.Slot);
        ResetRecord(r);
        m_Free.push_back(slot);
    }
}

void TweenManager::Compact() {
    // Only at depth 0: no callback of any record is running, so a record can be cleared and reused safely.
    m_NeedsCompaction = false;
    size_t kept = 0;
    for (size_t i = 0; i < m_Active.size(); ++i) {
        const uint32_t slot = m_Active[i];
        TweenRecord& r = *m_Records[slot];
        if (r.Serial == 0) continue; // released with its sequence earlier in this loop
        if (r.Killed) {
            if (r.Parent == kNoSlot) Release(slot);
            continue;
        }
        if (r.Parent != kNoSlot) continue; // owned by a sequence from now on
        m_Active[kept++] = slot;
    }
    m_Active.resize(kept);
}

TweenRecord* TweenManager::Resolve(TweenHandle i_Handle) const {
    if (i_Handle.m_Serial == 0 || i_Handle.m_Slot >= m_Records.size()) return nullptr;
    TweenRecord* r = m_Records[i_Handle.m_Slot].get();
    return r->Serial == i_Handle.m_Serial ? r : nullptr;
}

TweenRecord* TweenManager::ResolveLive(TweenHandle i_Handle) const {
    TweenRecord* r = Resolve(i_Handle);
    return r && !r->Killed ? r : nullptr;
}

TweenHandle TweenManager::HandleOf(const TweenRecord& i_Record) const { return {i_Record.Slot, i_Record.Serial}; }

int TweenManager::ActiveCount() const {
    int count = 0;
    for (uint32_t slot : m_Active) {
        const TweenRecord& r = *m_Records[slot];
        if (r.Serial != 0 && !r.Killed && r.Parent == kNoSlot && TargetsAlive(r)) ++count;
    }
    return count;
}

// ---- Creation --------------------------------------------------------------------------------------------------

TweenHandle TweenManager::CreateValues(int i_Count, const float* i_End, Tween::Getter i_Get, Tween::Setter i_Set,
                                       float i_Seconds) {
    TweenRecord& r = Allocate(uint8_t(eTweenKind::Value), i_Seconds);
    r.Count = std::clamp(i_Count, 1, 4);
    for (int i = 0; i < r.Count; ++i) r.End[i] = i_End[i];
    r.Get = std::move(i_Get);
    r.Set = std::move(i_Set);
    return HandleOf(r);
}

TweenHandle TweenManager::CreateRotation(Tween::Getter i_Get, Tween::Setter i_Set, Vector3 i_EndEuler,
                                         float i_Seconds) {
    TweenRecord& r = Allocate(uint8_t(eTweenKind::Rotation), i_Seconds);
    r.Count = 4;
    r.End[0] = i_EndEuler.x, r.End[1] = i_EndEuler.y, r.End[2] = i_EndEuler.z;
    r.Get = std::move(i_Get);
    r.Set = std::move(i_Set);
    return HandleOf(r);
}

TweenHandle TweenManager::CreatePunch(int i_Count, const float* i_Punch, Tween::Getter i_Get, Tween::Setter i_Set,
                                      float i_Seconds, int i_Vibrato, float i_Elasticity) {
    TweenRecord& r = Allocate(uint8_t(eTweenKind::Punch), i_Seconds);
    r.Count = std::clamp(i_Count, 1, 4);
    for (int i = 0; i < r.Count; ++i) r.End[i] = i_Punch[i];
    r.Vibrato = std::max(1, i_Vibrato);
    r.Elasticity = std::clamp(i_Elasticity, 0.0f, 1.0f);
    r.Ease = eEase::Linear;
    r.Get = std::move(i_Get);
    r.Set = std::move(i_Set);
    return HandleOf(r);
}

TweenHandle TweenManager::CreateVirtual(float i_From, float i_To, float i_Seconds,
                                        std::function<void(float)> i_OnValue) {
    TweenRecord& r = Allocate(uint8_t(eTweenKind::Value), i_Seconds);
    r.Count = 1;
    r.FixedStart = true;
    r.Start[0] = i_From;
    r.End[0] = i_To;
    r.OnValue = std::move(i_OnValue);
    return HandleOf(r);
}

TweenHandle TweenManager::CreateDelayedCall(float i_Delay, std::function<void()> i_Callback, bool i_IgnoreTimeScale) {
    TweenRecord& r = Allocate(uint8_t(eTweenKind::Empty), i_Delay);
    r.Ease = eEase::Linear;
    r.Independent = i_IgnoreTimeScale;
    r.OnComplete = std::move(i_Callback);
    return HandleOf(r);
}

TweenHandle TweenManager::CreateSequence() {
    TweenRecord& r = Allocate(uint8_t(eTweenKind::Sequence), 0.0f);
    r.Ease = eEase::Linear;
    return HandleOf(r);
}

bool TweenManager::AddChild(TweenRecord& i_Sequence, TweenHandle i_Child, int i_Placement, float i_Seconds) {
    enum { kAppend, kJoin, kInsert, kPrepend };
    TweenRecord& s = i_Sequence;
    if (s.Kind != eTweenKind::Sequence || s.Killed || s.Started || s.Parent != kNoSlot) return false;
    TweenRecord* c = ResolveLive(i_Child);
    if (!c || c == &s || c->Parent != kNoSlot || c->Started) return false;
    if (c->Loops < 0) c->Loops = 1;
    c->Parent = s.Slot;
    m_NeedsCompaction = true;
    const double span = c->Delay + c->FullDuration();
    double start = 0.0;
    switch (i_Placement) {
    case kAppend:
        start = s.Duration;
        break;
    case kJoin:
        start = s.LastStart;
        break;
    case kInsert:
        start = std::max(0.0, double(i_Seconds));
        break;
    default:
        for (SequenceChild& other : s.Children) other.Start += span;
        s.Duration += span;
        break;
    }
    SequenceChild child{c->Slot, start, span, -1.0};
    auto at = i_Placement == kPrepend ? s.Children.begin()
                                      : std::upper_bound(s.Children.begin(), s.Children.end(), start,
                                                         [](double t, const SequenceChild& e) { return t < e.Start; });
    s.Children.insert(at, child);
    s.Duration = std::max(s.Duration, start + span);
    s.LastStart = start;
    return true;
}

// ---- Running ---------------------------------------------------------------------------------------------------

bool TweenManager::TargetsAlive(const TweenRecord& i_Record) const {
    if (i_Record.HasTarget && !i_Record.Target) return false;
    for (const SequenceChild& c : i_Record.Children)
        if (!TargetsAlive(*m_Records[c.Slot])) return false;
    return true;
}

bool TweenManager::Call(TweenRecord& i_Root, std::function<void()>& i_Action) {
    if (!i_Action) return !i_Root.Killed;
    // The action is moved out while it runs, so it may replace itself (or the record may be killed) safely.
    std::function<void()> running;
    running.swap(i_Action);
    ++m_Depth;
    running();
    --m_Depth;
    if (!i_Action) i_Action.swap(running);
    return !i_Root.Killed;
}

void TweenManager::Advance(TweenRecord& r, float i_Delta) {
    if (r.Killed || r.Paused) return;
    if (!TargetsAlive(r)) {
        KillSilently(r);
        return;
    }
    double step = std::max(0.0, double(i_Delta));
    if (r.DelayElapsed + kTimeEpsilon < r.Delay) {
        r.DelayElapsed += step;
        if (r.DelayElapsed + kTimeEpsilon < r.Delay) return;
        step = std::max(0.0, r.DelayElapsed - r.Delay);
        r.DelayElapsed = r.Delay;
    }
    r.Busy = true;
    if (!r.Started) StartTween(r, r);
    if (!r.Killed) MoveTo(r, r, r.Position + step, eMove::Play, false);
    r.Busy = false;
    FinishOperation(r);
}

void TweenManager::StartTween(TweenRecord& i_Root, TweenRecord& r) {
    r.Started = true;
    if (!Call(i_Root, r.OnStart)) return;
    if (!TargetsAlive(r)) return KillSilently(i_Root); // OnStart destroyed the target
    CaptureStart(r);
}

void TweenManager::CaptureStart(TweenRecord& r) {
    if (r.Kind != eTweenKind::Value && r.Kind != eTweenKind::Rotation && r.Kind != eTweenKind::Punch) return;
    if (!r.FixedStart && r.Get) {
        ++m_Depth;
        r.Get(r.Start);
        --m_Depth;
    }
    if (r.Kind == eTweenKind::Value) {
        for (int i = 0; i < r.Count; ++i) r.Change[i] = r.Relative ? r.End[i] : r.End[i] - r.Start[i];
    } else if (r.Kind == eTweenKind::Rotation) {
        const Quaternion start = QuaternionOf(r.Start).Normalized();
        r.Start[0] = start.x, r.Start[1] = start.y, r.Start[2] = start.z, r.Start[3] = start.w;
        if (r.Relative) {
            r.Change[0] = r.End[0], r.Change[1] = r.End[1], r.Change[2] = r.End[2], r.Change[3] = 0.0f;
        } else {
            // The turn from the start to the end, by its shorter way round.
            Quaternion turn =
                (Quaternion::Inverse(start) * Quaternion::Euler(r.End[0], r.End[1], r.End[2])).Normalized();
            if (turn.w < 0.0f) turn = {-turn.x, -turn.y, -turn.z, -turn.w};
            r.Change[0] = turn.x, r.Change[1] = turn.y, r.Change[2] = turn.z, r.Change[3] = turn.w;
        }
        r.LoopBase = start;
        r.LoopBaseIndex = 0;
    }
}

void TweenManager::Apply(TweenRecord& r) {
    if (r.Kind != eTweenKind::Value && r.Kind != eTweenKind::Rotation && r.Kind != eTweenKind::Punch) return;
    const LoopPoint p = PointAt(r, r.Position, r.Finished);
    const float e = Evaluate(r.Ease, p.T);
    float out[4] = {};
    if (r.Kind == eTweenKind::Value) {
        const int loop = r.LoopType == eLoopType::Incremental ? p.Loop : 0;
        for (int i = 0; i < r.Count; ++i) {
            // Exactly the end value at the end of a loop, whatever the float round-off of start + change.
            const float end = r.Relative ? r.Start[i] + r.End[i] : r.End[i];
            out[i] = e == 1.0f && loop == 0 ? end : r.Start[i] + r.Change[i] * (e + float(loop));
        }
    } else if (r.Kind == eTweenKind::Punch) {
        const float shape = p.T <= 0.0f || p.T >= 1.0f ? 0.0f : PunchShape(e, r.Vibrato, r.Elasticity);
        for (int i = 0; i < r.Count; ++i) out[i] = shape == 0.0f ? r.Start[i] : r.Start[i] + r.End[i] * shape;
    } else {
        const Quaternion full =
            r.Relative ? Quaternion::Euler(r.Change[0], r.Change[1], r.Change[2]) : QuaternionOf(r.Change);
        const Quaternion turn = r.Relative ? Quaternion::Euler(r.Change[0] * e, r.Change[1] * e, r.Change[2] * e)
                                           : Quaternion::SlerpUnclamped(Quaternion::Identity(), full, e);
        Quaternion base = QuaternionOf(r.Start);
        if (r.LoopType == eLoopType::Incremental && p.Loop > 0) {
            // Each loop goes on from where the last ended: start × full turn^loop, kept from the last update.
            if (r.LoopBaseIndex > p.Loop) r.LoopBase = base, r.LoopBaseIndex = 0;
            for (; r.LoopBaseIndex < p.Loop; ++r.LoopBaseIndex) r.LoopBase = (r.LoopBase * full).Normalized();
            base = r.LoopBase;
        }
        const Quaternion q = (base * turn).Normalized();
        out[0] = q.x, out[1] = q.y, out[2] = q.z, out[3] = q.w;
    }
    ++m_Depth;
    if (r.OnValue)
        r.OnValue(out[0]);
    else if (r.Set)
        r.Set(out);
    --m_Depth;
}

void TweenManager::MoveTo(TweenRecord& i_Root, TweenRecord& r, double i_Position, eMove i_Mode, bool i_ForceEnd) {
    double position = std::max(0.0, i_Position);
    if (!r.IsInfinite()) {
        const double full = r.FullDuration();
        if (position >= full - kTimeEpsilon) position = full;
    }
    const bool atEnd = i_ForceEnd || (!r.IsInfinite() && position >= r.FullDuration());
    const bool nowFinished = atEnd && !r.Finished;
    const double from = r.Position;
    r.Finished = atEnd;
    if (r.Kind == eTweenKind::Sequence) {
        MoveSequence(i_Root, r, from, position, i_Mode);
    } else {
        r.Position = position;
        Apply(r);
    }
    if (i_Root.Killed) return;
    if (i_Mode != eMove::Silent && !Call(i_Root, r.OnUpdate)) return;
    if (i_Mode == eMove::Play && r.Kind != eTweenKind::Sequence) {
        for (int n = StepsCrossed(r, from, position, nowFinished); n > 0; --n)
            if (!Call(i_Root, r.OnStepComplete)) return;
    }
    if (!nowFinished) return;
    if (i_Mode != eMove::Silent && !Call(i_Root, r.OnComplete)) return;
    if (&r == &i_Root) KillRecord(r, false);
}

void TweenManager::MoveSequence(TweenRecord& i_Root, TweenRecord& s, double i_From, double i_To, eMove i_Mode) {
    const bool fire = i_Mode == eMove::Play;
    const double length = s.Duration;
    if (length <= 0.0) {
        // Everything sits at time 0 and runs once, when the sequence first plays.
        MovePlayhead(i_Root, s, 0.0, 0.0, fire);
        if (!i_Root.Killed) s.Position = i_To;
        if (fire && s.Finished && !i_Root.Killed) {
            for (int n = StepsCrossed(s, i_From, i_To, true); n > 0; --n)
                if (!Call(i_Root, s.OnStepComplete)) return;
        }
        return;
    }
    // The position is updated before the children move, so callbacks read where the sequence is going.
    const LoopPoint a = PointAt(s, i_From, false), b = PointAt(s, i_To, s.Finished);
    if (!fire || i_To < i_From) {
        // Jumps and rewinds only need the children where the new position puts them.
        s.Position = i_To;
        MovePlayhead(i_Root, s, a.Local, b.Local, false);
        return;
    }
    // Playing forwards: loop by loop, so each loop's callbacks and children run in order.
    int loop = a.Loop;
    const int lastLoop = s.Finished ? b.Loop + 1 : b.Loop;
    double at = a.Local;
    auto forwards = [&](int k) { return s.LoopType != eLoopType::Yoyo || (k & 1) == 0; };
    while (loop < lastLoop) {
        const double end = forwards(loop) ? length : 0.0;
        s.Position = double(loop + 1) * length;
        MovePlayhead(i_Root, s, at, end, forwards(loop));
        if (i_Root.Killed) return;
        ++loop;
        if (!Call(i_Root, s.OnStepComplete)) return;
        if (s.Finished && loop == lastLoop) return;
        if (s.LoopType == eLoopType::Yoyo) {
            at = end;
        } else {
            // A new loop from the start: children go back to their start values and fire again.
            MovePlayhead(i_Root, s, end, 0.0, false);
            if (i_Root.Killed) return;
            for (SequenceChild& c : s.Children) c.Local = -1.0;
            at = 0.0;
        }
    }
    s.Position = i_To;
    MovePlayhead(i_Root, s, at, b.Local, forwards(b.Loop));
}

void TweenManager::MovePlayhead(TweenRecord& i_Root, TweenRecord& s, double i_From, double i_To, bool i_Fire) {
    // Children are ordered by start time: forwards they run in that order, backwards in reverse, so where two
    // overlap on one value the later one wins either way. The list cannot change: a started sequence takes no
    // new children.
    std::vector<SequenceChild>& children = s.Children;
    if (i_To >= i_From) {
        for (size_t i = 0; i < children.size(); ++i) {
            if (children[i].Start > i_To + kTimeEpsilon) break;
            const double local = std::clamp(i_To - children[i].Start, 0.0, children[i].Span);
            if (children[i].Local >= 0.0 && local == children[i].Local) continue;
            children[i].Local = local;
            DriveChild(i_Root, *m_Records[children[i].Slot], local, i_Fire);
            if (i_Root.Killed) return;
        }
    } else {
        for (size_t i = children.size(); i-- > 0;) {
            if (children[i].Local < 0.0) continue;
            const double local = std::clamp(i_To - children[i].Start, 0.0, children[i].Span);
            if (local != children[i].Local) {
                children[i].Local = local;
                DriveChild(i_Root, *m_Records[children[i].Slot], local, false);
                if (i_Root.Killed) return;
            }
            if (i_To + kTimeEpsilon < children[i].Start) children[i].Local = -1.0; // not reached any more
        }
    }
}

void TweenManager::DriveChild(TweenRecord& i_Root, TweenRecord& c, double i_Local, bool i_Fire) {
    if (c.Kind == eTweenKind::Callback) {
        if (i_Fire) Call(i_Root, c.OnComplete);
        return;
    }
    if (i_Local + kTimeEpsilon < c.Delay) {
        // Back inside its delay: the child shows its start value.
        if (c.Started && (c.Position > 0.0 || c.Finished)) MoveTo(i_Root, c, 0.0, eMove::Silent, false);
        return;
    }
    if (!TargetsAlive(c)) return KillSilently(i_Root); // destroyed by an earlier child's callback
    if (!c.Started) {
        c.Started = true;
        if (i_Fire && !Call(i_Root, c.OnStart)) return;
        if (!TargetsAlive(c)) return KillSilently(i_Root);
        CaptureStart(c);
    }
    MoveTo(i_Root, c, i_Local - c.Delay, i_Fire ? eMove::Play : eMove::Silent, false);
}

void TweenManager::FinishOperation(TweenRecord& r) {
    // Control requests made from the tween's own callbacks run once its move is over.
    while (!r.Killed && r.Pending != ePendingOp::None) {
        const ePendingOp op = r.Pending;
        r.Pending = ePendingOp::None;
        if (op == ePendingOp::Complete)
            CompleteRecord(r);
        else if (op == ePendingOp::Goto)
            GotoRecord(r, r.PendingPosition);
        else
            RestartRecord(r);
    }
}

// ---- Control ---------------------------------------------------------------------------------------------------

void TweenManager::KillRecord(TweenRecord& r, bool i_Complete) {
    if (r.Killed || r.Parent != kNoSlot) return;
    if (i_Complete) {
        CompleteRecord(r);
        if (r.Killed || r.Busy) return; // completing kills it; from its own callback, once the move is over
    }
    r.Killed = true;
    m_NeedsCompaction = true;
    Call(r, r.OnKill);
}

void TweenManager::KillSilently(TweenRecord& r) {
    r.Killed = true;
    m_NeedsCompaction = true;
}

void TweenManager::CompleteRecord(TweenRecord& r) {
    if (r.Killed || r.Parent != kNoSlot) return;
    if (r.Busy) {
        r.Pending = ePendingOp::Complete;
        return;
    }
    if (!TargetsAlive(r)) {
        KillSilently(r);
        return;
    }
    r.Busy = true;
    r.DelayElapsed = r.Delay;
    if (!r.Started) StartTween(r, r);
    if (!r.Killed) {
        if (!r.IsInfinite()) {
            MoveTo(r, r, r.FullDuration(), eMove::Play, false);
        } else {
            // Infinite loops end at the end of the loop playing now, or of the next one on the way back of a yoyo.
            double loop = r.Duration > 0.0 ? std::floor((r.Position + kTimeEpsilon) / r.Duration) : 0.0;
            if (r.LoopType == eLoopType::Yoyo && std::fmod(loop, 2.0) == 1.0) loop += 1.0;
            MoveTo(r, r, (loop + 1.0) * r.Duration, eMove::Play, true);
        }
    }
    r.Busy = false;
    FinishOperation(r);
}

void TweenManager::GotoRecord(TweenRecord& r, double i_Position) {
    if (r.Killed || r.Parent != kNoSlot) return;
    if (r.Busy) {
        r.Pending = ePendingOp::Goto;
        r.PendingPosition = i_Position;
        return;
    }
    if (!TargetsAlive(r)) {
        KillSilently(r);
        return;
    }
    r.Busy = true;
    r.DelayElapsed = r.Delay;
    if (!r.Started) StartTween(r, r);
    if (!r.Killed) MoveTo(r, r, std::max(0.0, i_Position), eMove::Goto, false);
    r.Busy = false;
    FinishOperation(r);
}

void TweenManager::RestartRecord(TweenRecord& r) {
    if (r.Killed || r.Parent != kNoSlot) return;
    if (r.Busy) {
        r.Pending = ePendingOp::Restart;
        return;
    }
    r.Paused = false;
    r.DelayElapsed = 0.0;
    if (r.Started && TargetsAlive(r)) {
        r.Busy = true;
        MoveTo(r, r, 0.0, eMove::Silent, false);
        r.Busy = false;
    }
    r.Position = 0.0;
    r.Finished = false;
    FinishOperation(r);
}

bool TweenManager::Matches(const TweenRecord& r, const TweenKey& i_Key) const {
    switch (i_Key.Kind) {
    case TweenKey::eKind::Int:
        return r.IdKind == eTweenId::Int && r.IntId == i_Key.Int;
    case TweenKey::eKind::Pointer:
        return i_Key.Pointer && ((r.IdKind == eTweenId::Pointer && r.PointerId == i_Key.Pointer) ||
                                 (r.HasTarget && r.TargetKey == i_Key.Pointer));
    case TweenKey::eKind::String:
        return r.IdKind == eTweenId::String && r.StringId == i_Key.String;
    }
    return false;
}

int TweenManager::Control(const TweenKey& i_Key, eControl i_Op, float i_Seconds) {
    int count = 0;
    // Tweens created by the callbacks these operations run are appended and left alone.
    const size_t n = m_Active.size();
    for (size_t i = 0; i < n; ++i) {
        TweenRecord& r = *m_Records[m_Active[i]];
        if (r.Serial == 0 || r.Killed || r.Parent != kNoSlot || !Matches(r, i_Key)) continue;
        if (i_Op == eControl::Count && !TargetsAlive(r)) continue;
        ++count;
        switch (i_Op) {
        case eControl::Kill:
            KillRecord(r, false);
            break;
        case eControl::KillAndComplete:
            KillRecord(r, true);
            break;
        case eControl::Complete:
            CompleteRecord(r);
            break;
        case eControl::Pause:
            r.Paused = true;
            break;
        case eControl::Play:
            r.Paused = false;
            break;
        case eControl::Restart:
            RestartRecord(r);
            break;
        case eControl::Goto:
            GotoRecord(r, double(i_Seconds));
            break;
        case eControl::Count:
            break;
        }
    }
    return count;
}

int TweenManager::KillAll(bool i_Complete, std::span<const int> i_ExcludedIds) {
    int count = 0;
    const size_t n = m_Active.size();
    for (size_t i = 0; i < n; ++i) {
        TweenRecord& r = *m_Records[m_Active[i]];
        if (r.Serial == 0 || r.Killed || r.Parent != kNoSlot) continue;
        if (r.IdKind == eTweenId::Int &&
            std::find(i_ExcludedIds.begin(), i_ExcludedIds.end(), r.IntId) != i_ExcludedIds.end())
            continue;
        ++count;
        KillRecord(r, i_Complete);
    }
    return count;
}

} // namespace engine
