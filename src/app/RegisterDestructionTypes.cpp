#include "app/RegisterDestructionTypes.h"

#include "destruction/ExplodingObjectBase.h"
#include "destruction/FixedTimeParticleSystem.h"
#include "destruction/SimpleRotatorV2.h"
#include "destruction/SliceableObject.h"
#include "destruction/UVPanner.h"
#include "destruction/UVPannerPerformance.h"
#include "engine/assets/ComponentTypes.h"

void RegisterDestructionTypes() {
    static const bool once = [] {
        engine::RegisterComponent<QuorvelSDKSlim::ExplodingObjectBase>("ExplodingObjectBase");
        engine::RegisterComponent<SliceableObject>("SliceableObject");
        engine::RegisterComponent<SliceableObjectInteractable>("SliceableObjectInteractable");
        engine::RegisterComponent<SliceableObjectVehicle>("SliceableObjectVehicle");
        engine::RegisterComponent<SimpleRotatorV2>("SimpleRotatorV2");
        engine::RegisterComponent<QuorvelSDKSlim::UVPanner>("UVPanner");
        engine::RegisterComponent<QuorvelSDKSlim::UVPannerPerformance>("UVPannerPerformance");
        engine::RegisterComponent<QuorvelSDKSlim::FixedTimeParticleSystem>("FixedTimeParticleSystem");
        return true;
    }();
    (void)once;
}
