// The consent screen: a title, links to the terms of service and the privacy policy, a consent sentence and an
// accept button. Accepting stores the consent, closes the screen and tells whoever waits for it.
#pragma once
#include "core/ReflectFwd.h"
#include "engine/core/Event.h"
#include "menus/MenuScreenBase.h"

namespace engine {
class Text;
}
class GDPRData;

class Screen_GDPR : public MenuScreenBase {
public:
    using MenuScreenBase::Open;

    /// Raised once the consent is stored and the screen has started closing.
    static inline engine::Event<> OnAcceptButtonPressed;
    /// Opens this screen whenever the ad network asks for the player's consent (connected once at start-up).
    static void ListenToConsentRequests();

    /// Binds the texts "Title", "TermsOfService", "PrivacyPolicy", "AgreeCondition", "Accept" and the buttons
    /// "TermsOfServiceButton", "PrivacyPolicyButton", "AcceptButton".
    void SetRefs(engine::SetRefsContext& i_Context) override;
    /// Sets the three buttons up.
    void OnEnable() override;
    /// The base open, then the five texts from the configuration.
    void Open() override;

    void onAcceptButtonPressed();
    /// Hands the configured address to the platform's safe opener; the screen stays open.
    void onTermsOfServiceButtonPressed();
    void onPrivacyPolicyButtonPressed();
    /// The consent screen's configuration.
    const GDPRData& m_Parameters() const;

    static void Reflect(engine::FieldList<Screen_GDPR>& f);

private:
    engine::Ref<engine::Text> m_TitleText;
    engine::Ref<engine::Text> m_TermsOfServiceLinkText;
    engine::Ref<engine::Text> m_PrivacyPolicyLinkText;
    engine::Ref<engine::Text> m_AgreeConditionText;
    engine::Ref<engine::Text> m_AcceptButtonText;
    engine::Ref<ExtendedButton> m_TermsOfServiceButton;
    engine::Ref<ExtendedButton> m_PrivacyPolicyButton;
    engine::Ref<ExtendedButton> m_AcceptButton;
};
