/*
 * Puts the handle and the static Tween calls in front of the TweenManager, which holds the tween
 * records. Each handle call looks its record up again; with no manager, or a handle that no longer
 * resolves, it changes nothing and returns the handle itself, zero or false. Settings are written
 * straight into the record, while adding children, killing, completing, restarting and seeking are
 * passed to the manager. Creating goes through TweenManager::Current, the rest through Find.
 * Several settings must be made before the tween starts or joins a sequence, and are otherwise
 * ignored.
 */
#include "engine/tween/Tween.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Object.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/detail/TweenRecord.h"

namespace engine {

// ---- Handle: settings ------------------------------------------------------------------------------------------

TweenHandle TweenHandle::SetDelay(float i_Seconds) const {
    // Ignored once the tween has started or sits in a sequence. A negative, NaN or infinite delay
    // is stored as 0.
    TweenManager* m = TweenManager::Find();
    if (TweenRecord* r = m ? m->ResolveLive(*this) : nullptr; r && r->Parent == kNoSlot && !r->Started)
        r->Delay = std::isfinite(i_Seconds) ? std::max(0.0, double(i_Seconds)) : 0.0;
    return *this;
}

TweenHandle TweenHandle::SetLoops(int i_Loops, eLoopType i_Type) const {
    TweenManager* m = TweenManager::Find();
    if (TweenRecord* r = m ? m->ResolveLive(*this) : nullptr; r && r->Parent == kNoSlot) {
        // Any negative count is stored as -1 and 0 becomes 1: -5 gives -1, 0 gives 1 and 3 stays
        // 3. Unlike the delay, this may still change after the start.
        r->Loops = i_Loops < 0 ? -1 : std::max(1, i_Loops);
        r->LoopType = i_Type;
    }
    return *this;
}

TweenHandle TweenHandle::SetEase(eEase i_Ease) const {
    TweenManager* m = TweenManager::Find();
    // A sequence's own ease is left untouched; a child tween or a running one may still change its
    // ease.
    if (TweenRecord* r = m ? m->ResolveLive(*this) : nullptr; r && r->Kind != eTweenKind::Sequence) r->Ease = i_Ease;
    return *this;
}

TweenHandle TweenHandle::SetRelative(bool i_Relative) const {
    TweenManager* m = TweenManager::Find();
    if (TweenRecord* r = m ? m->ResolveLive(*this) : nullptr; r && !r->Started) r->Relative = i_Relative;
    return *this;
}

TweenHandle TweenHandle::SetUpdate(eUpdateType i_Type, bool i_IsIndependent) const {
    TweenManager* m = TweenManager::Find();
    if (TweenRecord* r = m ? m->ResolveLive(*this) : nullptr) {
        r->Update = i_Type;
        r->Independent = i_IsIndependent;
    }
    return *this;
}

TweenHandle TweenHandle::SetUpdate(bool i_IsIndependent) const {
    TweenManager* m = TweenManager::Find();
    // Leaves the update type as it was, where the overload above overwrites both.
    if (TweenRecord* r = m ? m->ResolveLive(*this) : nullptr) r->Independent = i_IsIndependent;
    return *this;
}

TweenHandle TweenHandle::SetId(int i_Id) const {
    TweenManager* m = TweenManager::Find();
    if (TweenRecord* r = m ? m->ResolveLive(*this) : nullptr) {
        // IdKind tells which id field counts. The others keep old values when the kind changes, so
        // code that compares ids must look at IdKind first.
        r->IdKind = eTweenId::Int;
        r->IntId = i_Id;
    }
    return *this;
}

TweenHandle TweenHandle::SetId(const void* i_Id) const {
    TweenManager* m = TweenManager::Find();
    if (TweenRecord* r = m ? m->ResolveLive(*this) : nullptr) {
        // A null pointer removes the id, whatever kind it was.
        r->IdKind = i_Id ? eTweenId::Pointer : eTweenId::None;
        r->PointerId = i_Id;
    }
    return *this;
}

TweenHandle TweenHandle::SetId(std::string_view i_Id) const {
    TweenManager* m = TweenManager::Find();
    if (TweenRecord* r = m ? m->ResolveLive(*this) : nullptr) {
        r->IdKind = eTweenId::String;
        // Copies the characters, so the view need not outlive the call.
        r->StringId.assign(i_Id.data(), i_Id.size());
    }
    return *this;
}

// Null unbinds the tween. HasTarget records that a target was given, so a target that has since
// gone is not taken for none.
TweenHandle TweenHandle::SetTarget(Object* i_Target) const {
    TweenManager* m = TweenManager::Find();
    if (TweenRecord* r = m ? m->ResolveLive(*this) : nullptr) {
        // A target already destroyed binds nothing alive, so the tween is dropped on its first update.
        r->HasTarget = i_Target != nullptr;
        r->TargetKey = i_Target;
        r->Target = i_Target;
    }
    return *this;
}

namespace {
// The pointer to member names the slot, so that the five setters below share one body.
TweenHandle SetCallback(TweenHandle i_Handle, std::function<void()> TweenRecord::*i_Slot,
                        std::function<void()>&& i_Action, TweenRecord* i_Record) {
    // Replaces what the slot held, so a tween has one action per event; with no record the action
    // is dropped.
    if (i_Record) i_Record->*i_Slot = std::move(i_Action);
    return i_Handle;
}
} // namespace

TweenHandle TweenHandle::OnStart(std::function<void()> i_Action) const {
    TweenManager* m = TweenManager::Find();
    return SetCallback(*this, &TweenRecord::OnStart, std::move(i_Action), m ? m->ResolveLive(*this) : nullptr);
}
TweenHandle TweenHandle::OnUpdate(std::function<void()> i_Action) const {
    TweenManager* m = TweenManager::Find();
    return SetCallback(*this, &TweenRecord::OnUpdate, std::move(i_Action), m ? m->ResolveLive(*this) : nullptr);
}
TweenHandle TweenHandle::OnStepComplete(std::function<void()> i_Action) const {
    TweenManager* m = TweenManager::Find();
    return SetCallback(*this, &TweenRecord::OnStepComplete, std::move(i_Action), m ? m->ResolveLive(*this) : nullptr);
}
TweenHandle TweenHandle::OnComplete(std::function<void()> i_Action) const {
    TweenManager* m = TweenManager::Find();
    TweenRecord* r = m ? m->ResolveLive(*this) : nullptr;
    // A delayed call's action is its completion; giving it another one replaces it, as for any tween.
    return SetCallback(*this, &TweenRecord::OnComplete, std::move(i_Action), r);
}
TweenHandle TweenHandle::OnKill(std::function<void()> i_Action) const {
    TweenManager* m = TweenManager::Find();
    return SetCallback(*this, &TweenRecord::OnKill, std::move(i_Action), m ? m->ResolveLive(*this) : nullptr);
}

// ---- Handle: sequences -----------------------------------------------------------------------------------------

namespace {
// The type cannot be named outside this file, so AddChild receives plain numbers: the order here
// must match the meaning AddChild gives to 0, 1, 2 and 3.
enum { kAppend, kJoin, kInsert, kPrepend };
}

TweenHandle TweenHandle::Append(TweenHandle i_Tween) const {
    TweenManager* m = TweenManager::Find();
    if (TweenRecord* r = m ? m->ResolveLive(*this) : nullptr) m->AddChild(*r, i_Tween, kAppend, 0.0f);
    return *this;
}

TweenHandle TweenHandle::Join(TweenHandle i_Tween) const {
    TweenManager* m = TweenManager::Find();
    if (TweenRecord* r = m ? m->ResolveLive(*this) : nullptr) m->AddChild(*r, i_Tween, kJoin, 0.0f);
    return *this;
}

TweenHandle TweenHandle::Insert(float i_Seconds, TweenHandle i_Tween) const {
    TweenManager* m = TweenManager::Find();
    if (TweenRecord* r = m ? m->ResolveLive(*this) : nullptr) m->AddChild(*r, i_Tween, kInsert, i_Seconds);
    return *this;
}

TweenHandle TweenHandle::Prepend(TweenHandle i_Tween) const {
    TweenManager* m = TweenManager::Find();
    if (TweenRecord* r = m ? m->ResolveLive(*this) : nullptr) m->AddChild(*r, i_Tween, kPrepend, 0.0f);
    return *this;
}

TweenHandle TweenHandle::AppendCallback(std::function<void()> i_Action) const {
    TweenManager* m = TweenManager::Find();
    TweenRecord* r = m ? m->ResolveLive(*this) : nullptr;
    // Puts the callback at the sequence's present end: with a Duration of 2.5 it goes in at 2.5.
    // InsertCallback makes the remaining checks, so a started sequence is still refused.
    if (r && r->Kind == eTweenKind::Sequence) InsertCallback(float(r->Duration), std::move(i_Action));
    return *this;
}

TweenHandle TweenHandle::InsertCallback(float i_Seconds, std::function<void()> i_Action) const {
    TweenManager* m = TweenManager::Find();
    TweenRecord* r = m ? m->ResolveLive(*this) : nullptr;
    // These refusals come before the action is created. Made first and refused later, it would be
    // left as a delayed call of its own, outside the sequence.
    if (!r || r->Kind != eTweenKind::Sequence || r->Started || r->Parent != kNoSlot) return *this;
    // The action is a child of no length; it keeps the sequence's record pointer valid (records never move).
    TweenHandle action = m->CreateDelayedCall(0.0f, std::move(i_Action), false);
    TweenRecord* c = m->Resolve(action);
    c->Kind = eTweenKind::Callback;
    // AddChild may move LastStart to the callback's time. With the last tween at 1 and a callback
    // put in at 3, the next Join must still start at 1.
    const double lastStart = r->LastStart;
    m->AddChild(*r, action, kInsert, i_Seconds);
    r->LastStart = lastStart; // Join goes on joining the tween added last
    return *this;
}

TweenHandle TweenHandle::AppendInterval(float i_Seconds) const {
    TweenManager* m = TweenManager::Find();
    TweenRecord* r = m ? m->ResolveLive(*this) : nullptr;
    // Adds empty time at the end without a child, so LastStart stays and a Join after the gap
    // still joins the last tween. Negative lengths count as 0; NaN and infinity are ignored.
    if (r && r->Kind == eTweenKind::Sequence && !r->Started && std::isfinite(i_Seconds))
        r->Duration += std::max(0.0, double(i_Seconds));
    return *this;
}

TweenHandle TweenHandle::PrependInterval(float i_Seconds) const {
    TweenManager* m = TweenManager::Find();
    TweenRecord* r = m ? m->ResolveLive(*this) : nullptr;
    if (!r || r->Kind != eTweenKind::Sequence || r->Started || !std::isfinite(i_Seconds)) return *this;
    const double shift = std::max(0.0, double(i_Seconds));
    // Every child moves by the same amount to keep the spacing: for an interval of 1, starts of 0
    // and 2 in a sequence of 3 become 1 and 3 in one of 4.
    for (SequenceChild& c : r->Children) c.Start += shift;
    r->Duration += shift;
    // Moved with the children; otherwise a later Join would start one interval before the tween it
    // should join.
    r->LastStart += shift;
    return *this;
}

// ---- Handle: control and queries -------------------------------------------------------------------------------

void TweenHandle::Kill(bool i_Complete) const {
    TweenManager* m = TweenManager::Find();
    if (TweenRecord* r = m ? m->ResolveLive(*this) : nullptr) m->KillRecord(*r, i_Complete);
}

void TweenHandle::Complete() const {
    TweenManager* m = TweenManager::Find();
    if (TweenRecord* r = m ? m->ResolveLive(*this) : nullptr) m->CompleteRecord(*r);
}

void TweenHandle::Pause() const {
    TweenManager* m = TweenManager::Find();
    // Ignored inside a sequence: IsPlaying reads the flag of the outermost sequence, so that is
    // the one to pause.
    if (TweenRecord* r = m ? m->ResolveLive(*this) : nullptr; r && r->Parent == kNoSlot) r->Paused = true;
}

void TweenHandle::Play() const {
    TweenManager* m = TweenManager::Find();
    if (TweenRecord* r = m ? m->ResolveLive(*this) : nullptr; r && r->Parent == kNoSlot) r->Paused = false;
}

void TweenHandle::Restart() const {
    TweenManager* m = TweenManager::Find();
    if (TweenRecord* r = m ? m->ResolveLive(*this) : nullptr) m->RestartRecord(*r);
}

void TweenHandle::Goto(float i_Seconds) const {
    TweenManager* m = TweenManager::Find();
    if (TweenRecord* r = m ? m->ResolveLive(*this) : nullptr; r && std::isfinite(i_Seconds))
        m->GotoRecord(*r, double(i_Seconds));
}

bool TweenHandle::IsActive() const {
    TweenManager* m = TweenManager::Find();
    TweenRecord* r = m ? m->ResolveLive(*this) : nullptr;
    // A tween whose target has been destroyed counts as inactive at once, even while its record
    // still resolves.
    return r && m->TargetsAlive(*r);
}

bool TweenHandle::IsPlaying() const {
    TweenManager* m = TweenManager::Find();
    TweenRecord* r = m ? m->ResolveLive(*this) : nullptr;
    if (!r || !m->TargetsAlive(*r)) return false;
    // A tween inside a sequence plays while its sequence does.
    while (r->Parent != kNoSlot) r = m->m_Records[r->Parent].get();
    // Here r is the outermost sequence, or the tween itself when it has no parent. A tween waiting
    // out its delay counts as playing, since Paused is all that is read.
    return !r->Paused;
}

float TweenHandle::Elapsed() const {
    TweenManager* m = TweenManager::Find();
    TweenRecord* r = m ? m->Resolve(*this) : nullptr;
    return r ? float(r->Position) : 0.0f;
}

float TweenHandle::Duration(bool i_IncludeLoops) const {
    TweenManager* m = TweenManager::Find();
    TweenRecord* r = m ? m->Resolve(*this) : nullptr;
    if (!r) return 0.0f;
    if (!i_IncludeLoops) return float(r->Duration);
    return r->IsInfinite() ? std::numeric_limits<float>::infinity() : float(r->FullDuration());
}

// ---- Creating and controlling by key ---------------------------------------------------------------------------

TweenHandle Tween::ToValues(int i_Count, const float* i_End, Getter i_Get, Setter i_Set, float i_Seconds) {
    TweenManager* m = TweenManager::Current();
    return m ? m->CreateValues(i_Count, i_End, std::move(i_Get), std::move(i_Set), i_Seconds) : TweenHandle{};
}

TweenHandle Tween::RotateValues(Getter i_Get, Setter i_Set, Vector3 i_EndEuler, float i_Seconds) {
    TweenManager* m = TweenManager::Current();
    return m ? m->CreateRotation(std::move(i_Get), std::move(i_Set), i_EndEuler, i_Seconds) : TweenHandle{};
}

TweenHandle Tween::PunchValues(int i_Count, const float* i_Punch, Getter i_Get, Setter i_Set, float i_Seconds,
                               int i_Vibrato, float i_Elasticity) {
    TweenManager* m = TweenManager::Current();
    return m ? m->CreatePunch(i_Count, i_Punch, std::move(i_Get), std::move(i_Set), i_Seconds, i_Vibrato, i_Elasticity)
             : TweenHandle{};
}

TweenHandle Tween::Virtual(float i_From, float i_To, float i_Seconds, std::function<void(float)> i_OnValue) {
    TweenManager* m = TweenManager::Current();
    return m ? m->CreateVirtual(i_From, i_To, i_Seconds, std::move(i_OnValue)) : TweenHandle{};
}

TweenHandle Tween::DelayedCall(float i_Delay, std::function<void()> i_Callback, bool i_IgnoreTimeScale) {
    TweenManager* m = TweenManager::Current();
    return m ? m->CreateDelayedCall(i_Delay, std::move(i_Callback), i_IgnoreTimeScale) : TweenHandle{};
}

TweenHandle Tween::Sequence() {
    TweenManager* m = TweenManager::Current();
    return m ? m->CreateSequence() : TweenHandle{};
}

namespace {
// The shared way from a key to the manager: the operation says what to do with the tweens the key
// finds, and the result is 0 when there is no manager. Goto passes a time; the other operations
// leave it at 0.
int ControlAll(const TweenKey& i_Key, TweenManager::eControl i_Op, float i_Seconds = 0.0f) {
    TweenManager* m = TweenManager::Find();
    return m ? m->Control(i_Key, i_Op, i_Seconds) : 0;
}
} // namespace

int Tween::Kill(TweenKey i_Key, bool i_Complete) {
    // The flag picks a single combined operation, so killing with completion takes one call to the
    // manager instead of two.
    return ControlAll(i_Key, i_Complete ? TweenManager::eControl::KillAndComplete : TweenManager::eControl::Kill);
}
int Tween::Complete(TweenKey i_Key) { return ControlAll(i_Key, TweenManager::eControl::Complete); }
int Tween::Pause(TweenKey i_Key) { return ControlAll(i_Key, TweenManager::eControl::Pause); }
int Tween::Play(TweenKey i_Key) { return ControlAll(i_Key, TweenManager::eControl::Play); }
int Tween::Restart(TweenKey i_Key) { return ControlAll(i_Key, TweenManager::eControl::Restart); }
int Tween::Goto(TweenKey i_Key, float i_Seconds) {
    // A NaN or infinite time reaches no tween and reports 0.
    return std::isfinite(i_Seconds) ? ControlAll(i_Key, TweenManager::eControl::Goto, i_Seconds) : 0;
}
bool Tween::IsTweening(TweenKey i_Key) { return ControlAll(i_Key, TweenManager::eControl::Count) > 0; }

int Tween::KillAll(bool i_Complete) {
    TweenManager* m = TweenManager::Find();
    // The empty list of excluded ids means that no id is spared.
    return m ? m->KillAll(i_Complete, {}) : 0;
}

int Tween::KillAll(bool i_Complete, std::span<const int> i_ExcludedIds) {
    TweenManager* m = TweenManager::Find();
    return m ? m->KillAll(i_Complete, i_ExcludedIds) : 0;
}

int Tween::ActiveCount() {
    TweenManager* m = TweenManager::Find();
    return m ? m->ActiveCount() : 0;
}

void Tween::ManualUpdate(float i_Delta, float i_UnscaledDelta) {
    if (TweenManager* m = TweenManager::Find()) m->ManualUpdate(i_Delta, i_UnscaledDelta);
}

} // namespace engine
