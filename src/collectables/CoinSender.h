// The legacy coin sender: shows a coin amount and flies it as pooled coins to a coin counter, each coin paying its
// CoinCost into the coin amount on landing.
#pragma once
#include <functional>
#include <string>

#include "config/EarnObjectUIAnimData.h"
#include "core/ReflectFwd.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace engine {
class RectTransform;
class Text;
} // namespace engine

namespace QuorvelSDKSlim::UI {

class CoinUpdater;

class CoinSender : public engine::Behaviour {
public:
    bool m_IsUseTextFormat = false;
    bool m_IsOverrideTarget = false;
    engine::Ref<CoinUpdater> m_CoinsTarget;
    Animation::eCoinSenderType m_CoinSenderType = Animation::eCoinSenderType::Default;
    /// Used when the type is Override.
    Animation::EarnObjectUIAnimData m_EarnObjectUIAnimData;
    bool m_IsDecreaseSendAmount = false;

    /// Binds "Coin Text" and "Coin Icon" (the launch point).
    void SetRefs(engine::SetRefsContext& i_Context) override;
    /// Stores and shows the amount (never shortened).
    void SetCoins(int i_Amount);
    /// Flies the amount to the target counter (or the HUD's coin counter); the callback runs when all landed.
    void SendCoins(std::function<void()> i_Callback);
    /// Stops launching; whatever was not launched yet is paid at once.
    void OnDisable() override;

    int CoinsValue() const { return m_CoinsValue; }
    int ReceivedCoinsValue() const { return m_ReceivedCoinsValue; }
    int SentCoinsValue() const { return m_SentCoinsValue; }

    static void Reflect(engine::FieldList<CoinSender>& f);

private:
    engine::Routine SendRoutine(Animation::EarnObjectUIAnimData i_Data, engine::Ref<engine::RectTransform> i_Target);
    void OnCoinArrived(int i_Cost);
    void ShowAmount(int i_Value);

    engine::Ref<engine::Text> m_CoinText;
    engine::Ref<engine::RectTransform> m_CoinIcon;
    std::string m_TextFormat;
    std::string m_AuthoredText;
    int m_CoinsValue = 0;
    int m_ReceivedCoinsValue = 0;
    int m_ArrivedCount = 0; // coins of this send landed so far, for their rising ticks
    int m_SentCoinsValue = 0;
    bool m_IsHapticsCooldown = false;
    bool m_IsSending = false;
    std::function<void()> m_SendCompleteCallback;
    engine::RoutineHandle m_Routine;
};

} // namespace QuorvelSDKSlim::UI
