/*
 * Registers the exploding and sliceable objects and the small animators in one guarded step.
 */
#include "app/RegisterDestructionTypes.h"

#include "destruction/ExplodingObjectBase.h"
#include "destruction/FixedTimeParticleSystem.h"
#include "destruction/SimpleRotatorV2.h"
#include "destruction/SliceableObject.h"
#include "destruction/UVPanner.h"
#include "destruction/UVPannerPerformance.h"
#include "engine/assets/ComponentTypes.h"

void RegisterDestructionTypes() {
    // Initialising the static runs the lambda on the first call only, so calling the function
    // again is harmless. A component added after the closing brace would be registered on each
    // call instead.
    static const bool once = [] {
        engine::RegisterComponent<QuorvelSDKSlim::ExplodingObjectBase>();
        engine::RegisterComponent<SliceableObject>();
        engine::RegisterComponent<SliceableObjectInteractable>();
        engine::RegisterComponent<SliceableObjectVehicle>();
        engine::RegisterComponent<SimpleRotatorV2>();
        engine::RegisterComponent<QuorvelSDKSlim::UVPanner>();
        engine::RegisterComponent<QuorvelSDKSlim::UVPannerPerformance>();
        engine::RegisterComponent<QuorvelSDKSlim::FixedTimeParticleSystem>();
        return true;
    }();
    (void)once;
}
