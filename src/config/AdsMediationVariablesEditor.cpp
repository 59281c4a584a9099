/*
 * Keeps the dummy-ads flag and tells subscribers when it is set; outside a development build the
 * flag has no say in whether dummy ads are used.
 */
#include "config/AdsMediationVariablesEditor.h"

#include "core/ConfigFields.h"
#include "core/DevelopmentBuild.h"

bool AdsMediationVariablesEditor::UseDummyAdsOnDevice() const { return kDevelopmentBuild && m_UseDummyAdsOnDevice; }

void AdsMediationVariablesEditor::SetForceUseDummyAdsOnDevice(bool i_Use) {
    // Stored first, so a subscriber reading the flag gets the new value.
    m_UseDummyAdsOnDevice = i_Use;
    OnUseDummyAdsOnDeviceFromTestSuiteChangeEvent.Raise(i_Use);
}

void AdsMediationVariablesEditor::Reflect(engine::FieldList<AdsMediationVariablesEditor>& f) {
    f.Field("m_UseDummyAdsOnDevice", &AdsMediationVariablesEditor::m_UseDummyAdsOnDevice);
}
