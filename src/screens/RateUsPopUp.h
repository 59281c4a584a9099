// The rate-us popup on its own canvas above the screens: five stars and later / no / yes. At the configured levels
// and moment it shows once per level; "no" or "yes" stop it for good, and "yes" with five stars opens the game's
// store page. The answers go to analytics.
#pragma once
#include <string>
#include <vector>

#include "config/RateUsEditor.h"
#include "core/ReflectFwd.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "screens/RateUsPopupSchema.h"

namespace engine {
class Button;
class GameObject;
class Image;
class Text;
} // namespace engine

class RateUsPopUp : public engine::Behaviour {
public:
    /// Store keys: 0 after "no" or "yes"; one "_N_" marker per level N at which the popup was shown.
    static constexpr const char* kIsAllowedToShowKey = "IsAllowedToShow";
    static constexpr const char* kRateUsLevelsBlackListKey = "RateUsLevelsBlackList";

    engine::Ref<engine::Button> ButtonLater;
    engine::Ref<engine::Button> ButtonNo;
    engine::Ref<engine::Button> ButtonYes;
    /// The popup's canvas object, active while the popup shows.
    engine::Ref<engine::GameObject> CanvasRoot;
    /// The looks to choose from.
    std::vector<RateUsPopupSchema> Schemas;
    /// The look in use.
    RateUsPopupSchema SelectedSchema;
    /// Every star starts lit, and "yes" can be pressed before a star is chosen.
    bool StarsOnByDefault = false;
    engine::Ref<engine::Image> PanelBg;
    engine::Ref<engine::Image> TitleBg;
    engine::Ref<engine::Text> TitleText;
    std::vector<engine::Ref<engine::Image>> Stars;
    std::vector<engine::Ref<engine::Button>> StarsButtons;
    engine::Ref<engine::Image> YesButtonBg;
    engine::Ref<engine::Text> YesButtonTextColor;

    /// Binds "CanvasRoot", "ButtonLater", "ButtonNo", "ButtonYes" (each optional), "PanelBg", "TitleBg",
    /// "TitleText", the yes button's image and its "YesButtonText", and the star buttons below "Stars" in order.
    void SetRefs(engine::SetRefsContext& i_Context) override;
    void OnEnable() override;
    void OnDisable() override;

    /// Shows the popup when rate-us is enabled remotely, the moment and the level are configured, the level is not
    /// blacklisted and the player has not answered "no" or "yes"; the level is then blacklisted. True if shown.
    bool TryShowRateUsOnSpecificLevel(int i_LevelId, ePopupMode i_PopupMode);
    /// Shows the popup with its stars back at their default.
    void ShowRateUs();
    void CloseRateUs();
    bool IsShown() const;
    /// No star shows the unlit sprite.
    bool IsFiveStars() const;
    /// Stars showing the lit sprite.
    int NumberOfStars() const;
    /// Takes a look: its sprites and colours are applied at once.
    void SetSchema(const RateUsPopupSchema& i_Schema);

    /// The answers, as the buttons give them.
    void OnLaterClicked();
    void OnNoClicked();
    void OnYesClicked();
    /// The star button at `i_Index` among its siblings was clicked: stars up to it light, the rest go out.
    void OnStarClicked(int i_Index);

    static void Reflect(engine::FieldList<RateUsPopUp>& f);

private:
    void ResetStars();
    void OpenStorePage();

    bool m_IsShownRateUs = false;
};
