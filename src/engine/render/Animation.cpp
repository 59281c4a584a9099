/*
 * Turns keyed curves into poses and plays them over time. The Add calls give each path and
 * property one curve with sorted keys, which the binary searches here depend on. Each frame Update
 * advances the playback time, WrapTime folds it into the clip's length, and Sample writes the
 * interpolated values to the target transforms. The list of resolved targets belongs to the
 * caller, who must clear it when the clip changes.
 */
#include "engine/render/Animation.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace engine {

namespace {
// The keys around `i_Time` and how far between them it lies.
template <class K> void Segment(const std::vector<K>& i_Keys, float i_Time, size_t& o_A, size_t& o_B, float& o_T) {
    // `i_Keys` must not be empty. Outside the keyed range both indices name the same end key, so a
    // curve holds its end values instead of extrapolating.
    if (i_Time <= i_Keys.front().Time) {
        o_A = o_B = 0, o_T = 0;
        return;
    }
    if (i_Time >= i_Keys.back().Time) {
        o_A = o_B = i_Keys.size() - 1, o_T = 0;
        return;
    }
    // The first key later than `i_Time`. The checks above rule out both ends, so there is a key on
    // either side. With keys at 0, 1 and 3 s, a time of 1.5 gives A = 1, B = 2 and T = 0.5 / 2 =
    // 0.25.
    const auto it =
        std::upper_bound(i_Keys.begin(), i_Keys.end(), i_Time, [](float t, const K& k) { return t < k.Time; });
    o_B = size_t(it - i_Keys.begin());
    o_A = o_B - 1;
    const float span = i_Keys[o_B].Time - i_Keys[o_A].Time;
    // Keys less than a microsecond apart snap to the later one, which avoids dividing by almost
    // zero.
    o_T = span > 1e-6f ? (i_Time - i_Keys[o_A].Time) / span : 1.0f;
}
} // namespace

Vector3 AnimationCurve::EvaluateVector(float i_Time) const {
    if (Keys.empty()) return Vector3::Zero();
    size_t a, b;
    float t;
    Segment(Keys, i_Time, a, b, t);
    const Vector4 v = Vector4::Lerp(Keys[a].Value, Keys[b].Value, t);
    return {v.x, v.y, v.z};
}

Quaternion AnimationCurve::EvaluateRotation(float i_Time) const {
    if (Keys.empty()) return Quaternion::Identity();
    size_t a, b;
    float t;
    Segment(Keys, i_Time, a, b, t);
    const Vector4 qa = Keys[a].Value, qb = Keys[b].Value;
    return Quaternion::Slerp({qa.x, qa.y, qa.z, qa.w}, {qb.x, qb.y, qb.z, qb.w}, t);
}

// Appending may move the curves, so don't keep the returned reference past the next new curve.
AnimationCurve& AnimationClip::CurveFor(std::string_view i_Path, eAnimatedProperty i_Property) {
    for (AnimationCurve& c : Curves)
        if (c.Path == i_Path && c.Property == i_Property) return c;
    Curves.push_back({std::string(i_Path), i_Property, {}});
    return Curves.back();
}

namespace {
void Insert(AnimationCurve& io_Curve, float i_Time, Vector4 i_Value) {
    // A key at an existing time goes in after the old one and both stay. Between other keys this
    // makes a jump: the curve runs up to the first and goes on from the second.
    auto it = std::upper_bound(io_Curve.Keys.begin(), io_Curve.Keys.end(), i_Time,
                               [](float t, const AnimationCurve::Key& k) { return t < k.Time; });
    io_Curve.Keys.insert(it, {i_Time, i_Value});
}
} // namespace

void AnimationClip::AddPositionKey(std::string_view i_Path, float i_Time, Vector3 i_Position) {
    Insert(CurveFor(i_Path, eAnimatedProperty::Position), i_Time, {i_Position.x, i_Position.y, i_Position.z, 0});
}
void AnimationClip::AddRotationKey(std::string_view i_Path, float i_Time, Quaternion i_Rotation) {
    Insert(CurveFor(i_Path, eAnimatedProperty::Rotation), i_Time,
           {i_Rotation.x, i_Rotation.y, i_Rotation.z, i_Rotation.w});
}
void AnimationClip::AddScaleKey(std::string_view i_Path, float i_Time, Vector3 i_Scale) {
    Insert(CurveFor(i_Path, eAnimatedProperty::Scale), i_Time, {i_Scale.x, i_Scale.y, i_Scale.z, 0});
}

float AnimationClip::Length() const {
    float length = 0;
    for (const AnimationCurve& c : Curves)
        if (!c.Keys.empty()) length = std::max(length, c.Keys.back().Time);
    return length;
}

// For a 2 s clip and a time of 2.5, Loop gives 0.5, PingPong 1.5, and Once and ClampForever 2.
float AnimationClip::WrapTime(float i_Time) const {
    const float length = Length();
    if (length <= 0.0f) return 0.0f;
    switch (WrapMode) {
    case eWrapMode::Loop:
        return Mathf::Repeat(i_Time, length);
    case eWrapMode::PingPong:
        return Mathf::PingPong(i_Time, length);
    default:
        return Mathf::Clamp(i_Time, 0.0f, length);
    }
}

void AnimationClip::Sample(Transform* i_Root, float i_Time, std::vector<Ref<Transform>>& io_Bindings) const {
    if (!i_Root) return;
    // Just the count is compared, so another clip with as many curves would move the old targets
    // unless the caller clears the list. A path that was not found also stays unbound until then.
    if (io_Bindings.size() != Curves.size()) {
        io_Bindings.resize(Curves.size());
        for (size_t i = 0; i < Curves.size(); ++i)
            io_Bindings[i] = Curves[i].Path.empty() ? i_Root : i_Root->Find(Curves[i].Path);
    }
    for (size_t i = 0; i < Curves.size(); ++i) {
        Transform* target = io_Bindings[i].Get();
        if (!target) continue; // a missing child is skipped
        const AnimationCurve& c = Curves[i];
        switch (c.Property) {
        case eAnimatedProperty::Position:
            target->SetLocalPosition(c.EvaluateVector(i_Time));
            break;
        case eAnimatedProperty::Rotation:
            target->SetLocalRotation(c.EvaluateRotation(i_Time));
            break;
        case eAnimatedProperty::Scale:
            target->SetLocalScale(c.EvaluateVector(i_Time));
            break;
        }
    }
}

const AnimationClip* Animation::GetClip(std::string_view i_Name) const {
    for (const auto& c : Clips)
        if (c && c->Name == i_Name) return c.get();
    return nullptr;
}

// A DefaultClip name that matches nothing gives false, with no fallback to the first clip.
bool Animation::Play() {
    if (!DefaultClip.empty()) return Play(DefaultClip);
    for (const auto& c : Clips)
        if (c) return Play(c->Name);
    return false;
}

bool Animation::Play(std::string_view i_Name) {
    for (const auto& c : Clips)
        if (c && c->Name == i_Name) {
            // Restarting the same clip keeps its targets; another clip has to resolve its own.
            if (m_Current != c) m_Bindings.clear();
            m_Current = c;
            m_Time = 0;
            m_Playing = true;
            m_Current->Sample(GetTransform(), 0.0f, m_Bindings);
            return true;
        }
    return false;
}

void Animation::Stop() { m_Playing = false; }

bool Animation::IsPlaying(std::string_view i_Name) const { return m_Playing && m_Current && m_Current->Name == i_Name; }

void Animation::OnEnable() {
    if (PlayAutomatically) Play();
}

void Animation::Update() {
    if (!m_Playing || !m_Current) return;
    m_Time += Time::DeltaTime() * Speed;
    const float length = m_Current->Length();
    // ClampForever holds its last pose too, but still counts as playing.
    const bool finite = m_Current->WrapMode == eWrapMode::Once;
    m_Current->Sample(GetTransform(), m_Current->WrapTime(m_Time), m_Bindings);
    // A clip played once holds its last pose and stops.
    if (finite && m_Time >= length) m_Playing = false;
}

} // namespace engine
