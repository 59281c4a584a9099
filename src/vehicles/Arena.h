// The arena's platforms: after a quiet start, one platform after another flickers and drops out, in hierarchy
// order, until only the last one is left or the level ends.
#pragma once
#include <vector>

#include "core/ReflectFwd.h"
#include "engine/core/Component.h"

class Zell_MaterialFlicker;

class Arena : public engine::Behaviour {
public:
    /// Seconds of quiet after the level starts.
    float FirstDelay = 5.0f;

    int PlatformCount() const { return int(m_GroundRbs.size()); }
    int NextPlatformIndex() const { return m_NextPlatformIndex; }
    bool IsDropping() const { return m_IsActive && !m_StopCountDown; }
    /// The world x span of every platform (dropped ones included); false when the arena has none with a renderer.
    bool PlatformXRange(float& o_Min, float& o_Max) const;

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    /// Gathers the platforms (every material flicker below, inactive ones included).
    void SetRefs(engine::SetRefsContext& i_Context) override;
    static void Reflect(engine::FieldList<Arena>& f);

private:
    void onLevelStarted();
    void onLevelEnded();
    void DropNextPlatform();

    float m_FallDownTime = 10.0f;
    std::vector<engine::Ref<Zell_MaterialFlicker>> m_GroundRbs;
    float m_FieldFallDownTimer = 0.0f;
    float m_FirstDelayTimer = 0.0f;
    int m_NextPlatformIndex = 0;
    bool m_CanPlatformFall = false;
    bool m_IsActive = false;
    bool m_StopCountDown = false;
};
