/*
 * Animates a burst of image pieces under one object and uses the same pieces again for the next
 * burst. Play makes them if there are none yet, resets each one and gives it a sequence of its
 * own: a rise, a fall, a spin across both and a fade near the end, after which the piece is
 * deactivated. The pieces' active flags serve as the playing state, which IsPlaying reads and Stop
 * clears.
 */
#include "widgets/UIConfetti.h"

#include <cmath>

#include "animators/UiTweens.h"
#include "core/ConfigFields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

void UIConfetti::OnEnable() {
    if (PlayOnEnable) Play();
}

void UIConfetti::EnsurePieces() {
    // Once pieces exist, later changes to Count or Colors no longer reach them.
    if (!m_Pieces.empty()) return;
    engine::GameObject* root = GetGameObject();
    for (int i = 0; i < Count; ++i) {
        engine::GameObject* piece = root->GetScene()->CreateGameObject("Confetti Piece");
        piece->GetTransform()->SetParent(root->GetTransform(), false);
        engine::RectTransform* rect = engine::EnsureRectTransform(piece);
        rect->SetAnchorMin({0.5f, 0.5f});
        rect->SetAnchorMax({0.5f, 0.5f});
        engine::Image* image = piece->AddComponent<engine::Image>();
        // Pieces fly over the screen's buttons and must not catch their taps.
        image->RaycastTarget = false;
        // Colours repeat in turn: with three of them, piece 4 gets colour 1. An empty list gives
        // white and avoids a remainder by zero.
        image->SetColor(Colors.empty() ? engine::Color::White() : Colors[size_t(i) % Colors.size()]);
        piece->SetActive(false);
        m_Pieces.push_back(image);
    }
}

void UIConfetti::Play() {
    EnsurePieces();
    for (auto& p : m_Pieces) {
        engine::Image* image = p.Get();
        if (!image) continue;
        engine::GameObject* piece = image->GetGameObject();
        engine::RectTransform* rect = piece->GetComponent<engine::RectTransform>();
        engine::Transform* t = piece->GetTransform();
        engine::Tween::Kill(rect);
        engine::Tween::Kill(t);
        engine::Tween::Kill(image);
        piece->SetActive(true);
        const float w = engine::Random::Range(PieceSize.x, PieceSize.y);
        rect->SetSizeDelta({w, w * engine::Random::Range(0.45f, 0.8f)});
        rect->SetAnchoredPosition({0.0f, 0.0f});
        t->SetLocalEulerAngles({0.0f, 0.0f, engine::Random::Range(0.0f, 360.0f)});
        engine::Color c = image->GetColor();
        // The previous burst faded the piece to zero, so it would stay invisible without this.
        c.a = 1.0f;
        image->SetColor(c);
        // 90 degrees is straight up, so a spread of 70 gives directions from 20 to 160 degrees, in
        // radians for the cosine and sine.
        const float angle = (90.0f + engine::Random::Range(-SpreadAngle, SpreadAngle)) * 3.14159265f / 180.0f;
        const float speed = engine::Random::Range(Speed.x, Speed.y);
        // Speed times duration is the distance covered: 1000 units per second straight up for 0.45
        // s rises 450 units.
        const engine::Vector2 rise{std::cos(angle) * speed * RiseDuration, std::sin(angle) * speed * RiseDuration};
        const float drift = engine::Random::Range(-120.0f, 120.0f);
        // Each piece falls for its own time, so the burst does not end all at once: 1.4 s becomes
        // 1.12 to 1.68 s.
        const float fall = FallDuration * engine::Random::Range(0.8f, 1.2f);
        engine::TweenHandle seq = engine::Tween::Sequence().SetTarget(this);
        seq.Append(ui::DOAnchorPos(rect, rise, RiseDuration).SetRelative().SetEase(engine::eEase::OutCubic));
        // Relative to the top of the rise, not the centre: a piece that rose 450 and falls 900
        // ends 450 below its start.
        seq.Append(ui::DOAnchorPos(rect, {drift, -FallDistance}, fall).SetRelative().SetEase(engine::eEase::InQuad));
        seq.Insert(0.0f,
                   engine::DOLocalRotate(t, {0.0f, 0.0f, engine::Random::Range(-540.0f, 540.0f)}, RiseDuration + fall)
                       .SetRelative());
        // The fade fills the last 40% of the fall and ends with it: a rise of 0.45 s and a fall of
        // 1.4 s start it at 1.29 s, and it lasts 0.56 s, up to 1.85 s.
        seq.Insert(RiseDuration + fall * 0.6f, engine::Tween::To([image] { return image->GetColor().a; },
                                                                 [image](float a) {
                                                                     engine::Color col = image->GetColor();
                                                                     col.a = a;
                                                                     image->SetColor(col);
                                                                 },
                                                                 0.0f, fall * 0.4f)
                                                   .SetTarget(image));
        seq.OnComplete([piece] { piece->SetActive(false); });
    }
}

void UIConfetti::Stop() {
    for (auto& p : m_Pieces)
        if (engine::Image* image = p.Get()) image->GetGameObject()->SetActive(false);
}

// One piece still active is enough, so this holds until the slowest piece has landed.
bool UIConfetti::IsPlaying() const {
    for (auto& p : m_Pieces)
        if (engine::Image* image = p.Get())
            if (image->GetGameObject()->ActiveSelf()) return true;
    return false;
}

void UIConfetti::Reflect(engine::FieldList<UIConfetti>& f) {
    Fields(f)("Count", &UIConfetti::Count, 0, 2000)("Colors", &UIConfetti::Colors)("Speed", &UIConfetti::Speed)(
        "SpreadAngle", &UIConfetti::SpreadAngle)("RiseDuration", &UIConfetti::RiseDuration)(
        "FallDuration", &UIConfetti::FallDuration)("FallDistance", &UIConfetti::FallDistance)(
        "PieceSize", &UIConfetti::PieceSize)("PlayOnEnable", &UIConfetti::PlayOnEnable);
}
