/*
 * Turns each impact event into time and camera effects, and hands the camera the transform that
 * the player announces.
 */
#include "camera/ImpactEffects.h"

#include "camera/CameraManager.h"
#include "camera/CameraShake.h"
#include "game/ZellFreezeFrame.h"
#include "game/ZellTimeManager.h"
#include "vehicles/Player.h"

void ImpactEffects::Play(eImpactKind i_Kind) {
    if (i_Kind != eImpactKind::Blast) ZellFreezeFrame::Instance()->FreezeFrame();
    CameraShake::Instance()->PlayCamShake();
    if (i_Kind == eImpactKind::Kill) ZellTimeManager::Instance()->SlowWithDuration();
}

void ImpactEffects::Listen() {
    // The static's initialiser runs on the first call alone, so later calls add no second
    // subscription; the address of owner identifies both.
    static const bool once = [] {
        static const char owner = 0;
        ImpactEvent::Register(&owner, [](eImpactKind i_Kind) { Play(i_Kind); });
        Player::OnPlayerCenterPlaced.Subscribe(
            &owner, [](engine::Transform* i_Center) { CameraManager::Instance()->SetCameraTarget(i_Center); });
        return true;
    }();
    (void)once;
}
