/*
 * Keeps one overlay in step with the progress store's trouble text: it is built hidden, and each
 * later check compares the store's text with the last one seen, touching the overlay only on a
 * change.
 */
#include "app/StoreWarning.h"

#include "engine/assets/AssetError.h"
#include "engine/assets/Template.h"
#include "engine/core/GameObject.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/ui/Text.h"
#include "storage/ProgressStore.h"

namespace {
constexpr const char* kOverlayTemplate = "ui/StoreWarning.json";
} // namespace

StoreWarning::StoreWarning() {
    m_Overlay = engine::Instantiate(engine::TemplateRef{kOverlayTemplate});
    if (engine::GameObject* line = m_Overlay->FindDescendant("Warning Text"))
        m_Text = line->GetComponent<engine::Text>();
    if (!m_Text)
        throw engine::AssetError(kOverlayTemplate, "Warning Text", "needs an object \"Warning Text\" with a Text");
    // Hidden to match the empty m_Trouble: with a healthy store AfterFrame returns early and would
    // never hide it.
    m_Overlay->SetActive(false);
}

void StoreWarning::AfterFrame() {
    const std::string& trouble = ProgressStore::Get().Trouble();
    if (trouble == m_Trouble) return; // the common case: nothing changed, nothing allocated
    m_Trouble = trouble;
    if (!trouble.empty())
        m_Text->SetText("Progress cannot be saved right now (" + trouble +
                        "). It is kept and saved as soon as the save can be written.");
    m_Overlay->SetActive(!trouble.empty());
}

// The text stays set after the trouble ends, so visibility decides.
std::string StoreWarning::Shown() const { return m_Overlay->ActiveSelf() ? m_Text->GetText() : std::string(); }
