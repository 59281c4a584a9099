/*
 * Turns a request for a shake into one impulse in its scene's CameraImpulses; strength scales the
 * velocity only, so duration and frequency stay the same.
 */
#include "camera/CameraShake.h"

#include "camera/CameraImpulses.h"
#include "config/GameConfig.h"
#include "core/ConfigFields.h"

void CameraShake::PlayCamShake() {
    // Read at each call, so GameConfig has to exist by then.
    PlayCamShake(GameConfig::Instance()->GamePlay.GeneralParameters.CameraShakeIntensity);
}

void CameraShake::PlayCamShake(float i_Itensity) {
    GetGameObject()->GetScene()->Module<CameraImpulses>().Raise(Impulse, position, Velocity * i_Itensity);
}

void CameraShake::Reflect(engine::FieldList<CameraShake>& f) {
    Fields(f)("DontDestroyLoad", &CameraShake::DontDestroyLoad)("Impulse", &CameraShake::Impulse)(
        "Velocity", &CameraShake::Velocity)("position", &CameraShake::position);
}
