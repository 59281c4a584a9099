// Confetti for the UI canvas: a fixed set of small coloured pieces, made once, that burst from the object's centre,
// tumble and fall while fading. The engine's particle systems draw in the world, so screens use this instead.
#pragma once
#include <vector>

#include "core/ReflectFwd.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {
class Image;
}

class UIConfetti : public engine::Behaviour {
public:
    int Count = 36;
    std::vector<engine::Color> Colors{engine::Color::White()};
    /// Launch speed range, canvas units per second, and the spread of launch directions around straight up, degrees.
    engine::Vector2 Speed{700.0f, 1300.0f};
    float SpreadAngle = 70.0f;
    /// Seconds of the rise and of the fall.
    float RiseDuration = 0.45f;
    float FallDuration = 1.4f;
    float FallDistance = 900.0f;
    engine::Vector2 PieceSize{22.0f, 34.0f};
    bool PlayOnEnable = false;

    void OnEnable() override;
    /// Bursts every piece anew from the centre.
    void Play();
    /// Hides every piece.
    void Stop();
    bool IsPlaying() const;

    static void Reflect(engine::FieldList<UIConfetti>& f);

private:
    void EnsurePieces();

    std::vector<engine::Ref<engine::Image>> m_Pieces;
};
