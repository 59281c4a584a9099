/*
 * Registers the camera components, together with the names a template can use for the shake
 * target, behind a guard that lets the work happen once per run.
 */
#include "app/RegisterCameraTypes.h"

#include "camera/ArenaFraming.h"
#include "camera/CameraImpulseListener.h"
#include "camera/CameraManager.h"
#include "camera/CameraShake.h"
#include "camera/FaceCamera.h"
#include "camera/FollowCamera.h"
#include "camera/ShakeTransform.h"
#include "camera/ShakeTransformEventData.h"
#include "engine/assets/ComponentTypes.h"

void RegisterCameraTypes() {
    // The lambda runs when the static is first initialised, and later calls skip it. Its return
    // value only gives the static something to hold.
    static const bool once = [] {
        using eTarget = ShakeTransformEventData::eTarget;
        engine::EnumNames<eTarget>({{"Position", eTarget::Position}, {"Rotation", eTarget::Rotation}});
        engine::RegisterComponent<CameraManager>();
        engine::RegisterComponent<CameraShake>();
        engine::RegisterComponent<FollowCamera>();
        engine::RegisterComponent<ArenaFraming>();
        engine::RegisterComponent<CameraImpulseListener>();
        engine::RegisterComponent<ShakeTransform>();
        engine::RegisterComponent<FaceCamera>();
        return true;
    }();
    (void)once;
}
