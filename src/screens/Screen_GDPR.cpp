/*
 * Fills the consent screen from the menu configuration and passes the player's acceptance on.
 * ListenToConsentRequests lets an event open the screen through the menu manager; Open then writes
 * the texts, and OnEnable connects the buttons. Accepting goes to storage first and only then to
 * the listeners, while the two link buttons just open their configured addresses.
 */
#include "screens/Screen_GDPR.h"

#include "config/GameConfig.h"
#include "core/ConsentEvents.h"
#include "engine/core/GameObject.h"
#include "engine/core/SetRefs.h"
#include "engine/platform/UrlOpener.h"
#include "engine/ui/Text.h"
#include "game/IMenuManager.h"
#include "storage/StorageManager.h"
#include "widgets/ExtendedButton.h"

namespace {
// A text that is not bound is skipped.
void SetText(engine::Ref<engine::Text>& i_Text, const std::string& i_Value) {
    if (engine::Text* text = i_Text.Get()) text->SetText(i_Value);
}
} // namespace

const GDPRData& Screen_GDPR::m_Parameters() const { return GameConfig::Instance()->Menus.GDPR; }

void Screen_GDPR::SetRefs(engine::SetRefsContext& i_Context) {
    MenuScreenBase::SetRefs(i_Context);
    engine::GameObject* root = GetGameObject();
    m_TitleText = i_Context.Require<engine::Text>(root, "Title");
    m_TermsOfServiceLinkText = i_Context.Require<engine::Text>(root, "TermsOfService");
    m_PrivacyPolicyLinkText = i_Context.Require<engine::Text>(root, "PrivacyPolicy");
    m_AgreeConditionText = i_Context.Require<engine::Text>(root, "AgreeCondition");
    m_AcceptButtonText = i_Context.Require<engine::Text>(root, "Accept");
    m_TermsOfServiceButton = i_Context.Require<ExtendedButton>(root, "TermsOfServiceButton");
    m_PrivacyPolicyButton = i_Context.Require<ExtendedButton>(root, "PrivacyPolicyButton");
    m_AcceptButton = i_Context.Require<ExtendedButton>(root, "AcceptButton");
}

void Screen_GDPR::OnEnable() {
    if (ExtendedButton* accept = m_AcceptButton.Get()) accept->Setup([this] { onAcceptButtonPressed(); });
    if (ExtendedButton* terms = m_TermsOfServiceButton.Get()) terms->Setup([this] { onTermsOfServiceButtonPressed(); });
    if (ExtendedButton* privacy = m_PrivacyPolicyButton.Get())
        privacy->Setup([this] { onPrivacyPolicyButtonPressed(); });
}

void Screen_GDPR::Open() {
    // The base class opens first with its default animation choice; the texts are written at every
    // opening, so they follow the current configuration.
    MenuScreenBase::Open(DefaultAnimateOnOpen);
    const GDPRData::TextData& texts = m_Parameters().Text;
    SetText(m_TitleText, texts.TitleText);
    SetText(m_PrivacyPolicyLinkText, texts.PrivacyPolicyLinkText);
    SetText(m_TermsOfServiceLinkText, texts.TermsOfServiceLinkText);
    SetText(m_AgreeConditionText, texts.AgreeConditionText);
    SetText(m_AcceptButtonText, texts.AcceptButtonText);
}

void Screen_GDPR::onAcceptButtonPressed() {
    // The order matters: consent is stored before either event goes out, so a listener that reads
    // the storage finds it given.
    StorageManager::Instance()->SetIsGDPRConsentGiven(true);
    Close();
    OnAcceptButtonPressed.Raise();
    ConsentAcceptedEvent::Trigger();
}

void Screen_GDPR::ListenToConsentRequests() {
    // A static function has no instance to register, so the address of this static serves as the
    // owner key. Unregistering it first means a repeated call still leaves one handler.
    static const int owner = 0;
    ConsentScreenRequestEvent::UnRegister(&owner);
    ConsentScreenRequestEvent::Register(&owner, [] {
        // Without a current menu manager the request is dropped.
        if (IMenuManager* menus = IMenuManager::Current()) menus->OpenMenuScreen("Screen_GDPR");
    });
}

void Screen_GDPR::onTermsOfServiceButtonPressed() {
    engine::UrlOpener::Current().Open(m_Parameters().TermsOfServiceURL);
}

void Screen_GDPR::onPrivacyPolicyButtonPressed() { engine::UrlOpener::Current().Open(m_Parameters().PrivacyPolicyURL); }
