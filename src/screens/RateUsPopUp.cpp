/*
 * Offers the rating popup at chosen levels, paints it from a configurable look and acts on the
 * answer. Reflect loads the looks, SetRefs binds the parts, and OnEnable wires the buttons that
 * SetRefs found, so binding has to come first. TryShowRateUsOnSpecificLevel is the gated way in,
 * and the three answer handlers all end in CloseRateUs. The star rating has no field of its own:
 * it lives in the sprites on the star images, which are read back by comparing them with
 * SelectedSchema. The permission to ask and the levels already used live in the progress store.
 */
#include "screens/RateUsPopUp.h"

#include <algorithm>

#include "analytics/AnalyticsManager.h"
#include "config/GameSettings.h"
#include "core/ConfigFields.h"
#include "engine/assets/Assets.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SetRefs.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/platform/UrlOpener.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiAssets.h"
#include "remote/RemoteSettingsManager.h"
#include "storage/ProgressStore.h"

namespace {

// The underscore on both sides makes a substring search exact: looking for "_2_" finds nothing in
// "_12_", where a bare "2" would match.
std::string Marker(int i_Level) {
    std::string marker(1, '_');
    marker.append(std::to_string(i_Level));
    marker.push_back('_');
    return marker;
}

} // namespace

// Maps the JSON names to the fields of a look. That both star sprites are present is checked by
// the popup's own reader, not here.
void RateUsPopupSchema::Reflect(engine::FieldList<RateUsPopupSchema>& f) {
    using T = RateUsPopupSchema;
    Fields(f)("PanelBg", &T::PanelBg)("TitleBg", &T::TitleBg)("TitleTextColor", &T::TitleTextColor)(
        "StarOn", &T::StarOn)("StarOff", &T::StarOff)("YesButtonBg", &T::YesButtonBg)("YesButtonTextColor",
                                                                                      &T::YesButtonTextColor);
}

void RateUsPopUp::Reflect(engine::FieldList<RateUsPopUp>& f) {
    Fields(f)("StarsOnByDefault", &RateUsPopUp::StarsOnByDefault);
    // Each look is a file of its own; the first one is in use until the interaction manager chooses.
    f.Custom("Schemas", [](RateUsPopUp& o, const engine::Json& j, engine::ReadContext& c) {
        // The JSON value is a list of file names, and each file is read with a context of its own,
        // so a failure is reported against that look rather than the popup's file.
        std::vector<std::string> files;
        engine::ReadValue(j, files, c);
        o.Schemas.clear();
        for (const std::string& file : files) {
            engine::ReadContext schema(file);
            RateUsPopupSchema look;
            engine::ReadValue(engine::Assets::LoadJson(file), look, schema);
            // The rating is read back by comparing star images with these two sprites, so a look
            // lacking either could not tell lit from unlit.
            if (!look.StarOn || !look.StarOff) schema.Fail("a look needs both star sprites, StarOn and StarOff");
            o.Schemas.push_back(std::move(look));
        }
        // This is a copy and nothing is painted yet: panel, title and yes button take their look
        // only when SetSchema runs. An empty list leaves SelectedSchema as it was.
        if (!o.Schemas.empty()) o.SelectedSchema = o.Schemas.front();
    });
}

void RateUsPopUp::SetRefs(engine::SetRefsContext& i_Context) {
    engine::GameObject* root = GetGameObject();
    CanvasRoot = i_Context.Optional(root, "CanvasRoot");
    ButtonLater = i_Context.Optional<engine::Button>(root, "ButtonLater");
    ButtonNo = i_Context.Optional<engine::Button>(root, "ButtonNo");
    ButtonYes = i_Context.Optional<engine::Button>(root, "ButtonYes");
    PanelBg = i_Context.Require<engine::Image>(root, "PanelBg");
    TitleBg = i_Context.Require<engine::Image>(root, "TitleBg");
    TitleText = i_Context.Require<engine::Text>(root, "TitleText");
    // The yes button is optional, but once it exists its "YesButtonText" is required.
    if (engine::Button* yes = ButtonYes.Get()) {
        YesButtonBg = yes->GetGameObject()->GetComponent<engine::Image>();
        YesButtonTextColor = i_Context.Require<engine::Text>(yes->GetGameObject(), "YesButtonText");
    }
    // Clearing first keeps a second binding from doubling the row. Both lists get one entry per
    // child, even for a child without a button or image, so index i in Stars stays equal to the
    // child's sibling index, which OnStarClicked relies on.
    Stars.clear();
    StarsButtons.clear();
    if (engine::GameObject* row = i_Context.Require(root, "Stars")) {
        engine::Transform* t = row->GetTransform();
        for (int i = 0; i < t->ChildCount(); ++i) {
            engine::GameObject* star = t->GetChild(i)->GetGameObject();
            StarsButtons.emplace_back(star->GetComponent<engine::Button>());
            Stars.emplace_back(star->GetComponent<engine::Image>());
        }
    }
}

void RateUsPopUp::OnEnable() {
    if (engine::Button* b = ButtonLater.Get()) b->OnClick.Subscribe(this, &RateUsPopUp::OnLaterClicked);
    if (engine::Button* b = ButtonNo.Get()) b->OnClick.Subscribe(this, &RateUsPopUp::OnNoClicked);
    if (engine::Button* b = ButtonYes.Get()) b->OnClick.Subscribe(this, &RateUsPopUp::OnYesClicked);
    for (auto& ref : StarsButtons) {
        engine::Button* star = ref.Get();
        if (!star) continue;
        engine::Transform* t = star->GetTransform();
        // The sibling index is read at the click, not captured here. The handler is a lambda, so
        // `this` is the key by which OnDisable removes it.
        star->OnClick.Subscribe(this, [this, t] { OnStarClicked(t->GetSiblingIndex()); });
    }
    // With stars that start unlit there is no rating to send yet; OnStarClicked enables the
    // button.
    if (engine::Button* yes = ButtonYes.Get(); yes && !StarsOnByDefault) yes->SetInteractable(false);
}

// Mirrors OnEnable, so a handler added there needs its removal here or it would outlast the
// enabled state.
void RateUsPopUp::OnDisable() {
    if (engine::Button* b = ButtonLater.Get()) b->OnClick.Unsubscribe(this, &RateUsPopUp::OnLaterClicked);
    if (engine::Button* b = ButtonNo.Get()) b->OnClick.Unsubscribe(this, &RateUsPopUp::OnNoClicked);
    if (engine::Button* b = ButtonYes.Get()) b->OnClick.Unsubscribe(this, &RateUsPopUp::OnYesClicked);
    for (auto& ref : StarsButtons)
        if (engine::Button* star = ref.Get()) star->OnClick.Unsubscribe(this);
}

bool RateUsPopUp::TryShowRateUsOnSpecificLevel(int i_LevelId, ePopupMode i_PopupMode) {
    // Cleared first, so a refused call leaves the flag false.
    m_IsShownRateUs = false;
    const RateUsEditor& settings = GameSettings::Instance()->RateUs;
    engine::KeyValueStore& store = ProgressStore::Get();
    const std::string blackList = store.GetString(kRateUsLevelsBlackListKey);
    // All five conditions must hold. The stored permission defaults to 1, so a player who has
    // never answered counts as allowed.
    const bool allowed = RemoteSettingsManager::Instance()->FirebaseRemoteConfig.IsRateUsEnabled.Value() &&
                         i_PopupMode == settings.RateUsPopupMode &&
                         std::find(settings.RateUsLevels.begin(), settings.RateUsLevels.end(), i_LevelId) !=
                             settings.RateUsLevels.end() &&
                         blackList.find(Marker(i_LevelId)) == std::string::npos &&
                         store.GetInt(kIsAllowedToShowKey, 1) == 1;
    if (!allowed) return false;
    // The level is marked before the popup appears, whatever the answer will be, so "later" does
    // not bring it back at the same level. With "_3_" stored, showing at level 7 stores "_3__7_".
    std::string updated = blackList;
    updated.append(Marker(i_LevelId));
    store.SetString(kRateUsLevelsBlackListKey, updated);
    ShowRateUs();
    m_IsShownRateUs = true;
    return m_IsShownRateUs;
}

// Tests no condition and marks no level; that is done by TryShowRateUsOnSpecificLevel.
void RateUsPopUp::ShowRateUs() {
    // A popup offered again (a later level after "later") starts from the default stars, not the last answer's.
    ResetStars();
    if (engine::GameObject* canvas = CanvasRoot.Get()) canvas->SetActive(true);
}

void RateUsPopUp::CloseRateUs() {
    if (engine::GameObject* canvas = CanvasRoot.Get()) canvas->SetActive(false);
}

// Asks the canvas itself, because m_IsShownRateUs stays true after the popup is closed. Without a
// canvas the answer is false.
bool RateUsPopUp::IsShown() const {
    const engine::GameObject* canvas = CanvasRoot.Get();
    return canvas && canvas->ActiveSelf();
}

// Puts the stars and the yes button back together, so the button is enabled at the start only if
// the stars are lit.
void RateUsPopUp::ResetStars() {
    const auto& sprite = StarsOnByDefault ? SelectedSchema.StarOn : SelectedSchema.StarOff;
    for (auto& ref : Stars)
        if (engine::Image* star = ref.Get()) star->SetSprite(sprite);
    if (engine::Button* yes = ButtonYes.Get()) yes->SetInteractable(StarsOnByDefault);
}

void RateUsPopUp::SetSchema(const RateUsPopupSchema& i_Schema) {
    // Stored before painting, since the lines below and the later star comparisons all read
    // SelectedSchema.
    SelectedSchema = i_Schema;
    if (engine::Image* image = PanelBg.Get()) image->SetSprite(SelectedSchema.PanelBg);
    if (engine::Image* image = TitleBg.Get()) image->SetSprite(SelectedSchema.TitleBg);
    if (engine::Text* text = TitleText.Get()) text->SetColor(SelectedSchema.TitleTextColor);
    if (engine::Image* image = YesButtonBg.Get()) image->SetSprite(SelectedSchema.YesButtonBg);
    if (engine::Text* text = YesButtonTextColor.Get()) text->SetColor(SelectedSchema.YesButtonTextColor);
    // The stars are repainted too, because sprites of the former look would match neither StarOn
    // nor StarOff of the new one. Any rating already clicked is dropped.
    const auto& sprite = StarsOnByDefault ? SelectedSchema.StarOn : SelectedSchema.StarOff;
    for (auto& ref : Stars)
        if (engine::Image* star = ref.Get()) star->SetSprite(sprite);
}

// Looks for an unlit star instead of counting to five, so the row may have another length; with no
// star images bound the result is true.
bool RateUsPopUp::IsFiveStars() const {
    for (const auto& ref : Stars)
        if (const engine::Image* star = ref.Get(); star && star->GetSprite() == SelectedSchema.StarOff) return false;
    return true;
}

int RateUsPopUp::NumberOfStars() const {
    int count = 0;
    for (const auto& ref : Stars)
        if (const engine::Image* star = ref.Get(); star && star->GetSprite() == SelectedSchema.StarOn) ++count;
    return count;
}

// Index 2 lights stars 0, 1 and 2, a rating of three. The clicked star is itself lit, so a click
// cannot bring the rating down to zero.
void RateUsPopUp::OnStarClicked(int i_Index) {
    if (engine::Button* yes = ButtonYes.Get()) yes->SetInteractable(true);
    for (int i = 0; i < int(Stars.size()); ++i)
        if (engine::Image* star = Stars[size_t(i)].Get())
            star->SetSprite(i <= i_Index ? SelectedSchema.StarOn : SelectedSchema.StarOff);
}

// Leaves the stored permission alone, so another configured level can still offer the popup.
void RateUsPopUp::OnLaterClicked() {
    if (AnalyticsManager* analytics = AnalyticsManager::Existing()) analytics->LogRateUsEvent("Later");
    CloseRateUs();
}

void RateUsPopUp::OnNoClicked() {
    ProgressStore::Get().SetInt(kIsAllowedToShowKey, 0);
    if (AnalyticsManager* analytics = AnalyticsManager::Existing()) analytics->LogRateUsEvent("No");
    CloseRateUs();
}

void RateUsPopUp::OnYesClicked() {
    // Stored before anything else, so the popup is not offered again even if the rating is low or
    // no store page opens. Four lit stars, for example, are logged as 4 and the popup just closes.
    ProgressStore::Get().SetInt(kIsAllowedToShowKey, 0);
    if (AnalyticsManager* analytics = AnalyticsManager::Existing()) analytics->LogRateUsEvent("Yes", NumberOfStars());
    if (IsFiveStars()) OpenStorePage();
    CloseRateUs();
}

void RateUsPopUp::OpenStorePage() {
    const GeneralEditor& general = GameSettings::Instance()->General;
    // Checked ahead of the analytics call, so no "OpenStoreURL" event is logged without an
    // address.
    if (general.StorePageUrl.empty()) {
        engine::Log::Warning("rate-us: no store page address is set (General.StorePageUrl); nothing opens");
        return;
    }
    if (AnalyticsManager* analytics = AnalyticsManager::Existing())
        analytics->LogEvent("OpenStoreURL", general.GooglePlayId, "None", 0);
    // The opener refuses anything but a plain http or https address.
    if (engine::Scene* scene = engine::Scene::Current()) scene->Module<engine::UrlOpener>().Open(general.StorePageUrl);
}
