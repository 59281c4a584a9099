/*
 * Enabling the object hands the button its click action and copies the stored setting to the
 * toggle. A click inverts the setting in StorageManager and then redraws. SetRefs has to find both
 * widgets first, because the later steps skip a missing one silently.
 */
#include "widgets/VibrationButton.h"

#include "engine/core/GameObject.h"
#include "engine/core/SetRefs.h"
#include "storage/StorageManager.h"
#include "widgets/ExtendedButton.h"
#include "widgets/ImageToggle.h"

void VibrationButton::SetRefs(engine::SetRefsContext& i_Context) {
    m_VibrationButton = GetGameObject()->GetComponentInChildren<ExtendedButton>(true);
    m_VibrationImageToggle = GetGameObject()->GetComponentInChildren<ImageToggle>(true);
    if (!m_VibrationButton) i_Context.AddError("\"" + Name() + "\" has no ExtendedButton below it");
    if (!m_VibrationImageToggle) i_Context.AddError("\"" + Name() + "\" has no ImageToggle below it");
}

void VibrationButton::OnEnable() {
    if (ExtendedButton* button = m_VibrationButton.Get()) button->Setup([this] { OnVibrationButtonClick(); });
    if (ImageToggle* toggle = m_VibrationImageToggle.Get()) toggle->Set(StorageManager::Instance()->IsVibrationOn());
}

void VibrationButton::OnVibrationButtonClick() {
    StorageManager& storage = *StorageManager::Instance();
    storage.SetIsVibrationOn(!storage.IsVibrationOn());
    // The picture is set from the value read back from storage, so it matches what was kept.
    if (ImageToggle* toggle = m_VibrationImageToggle.Get()) toggle->Set(storage.IsVibrationOn());
}
