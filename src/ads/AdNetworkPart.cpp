/*
 * Connects an adapter part to the scene's network client and to the ads manager's dispatcher, both
 * looked up by Network and then kept. A part holds one listener registration at a time, and
 * OnDestroy ends it. Network or Listen has to run before OnMainThread, which drops its action
 * while no dispatcher is known.
 */
#include "ads/AdNetworkPart.h"

#include "ads/AdsManager.h"
#include "ads/MainThreadDispatcherBehaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

engine::AdNetwork& AdNetworkPart::Network() {
    if (!m_Network) m_Network = &engine::Scene::Current()->Module<engine::AdNetwork>();
    if (!m_Dispatcher) {
        m_Dispatcher = GetComponentInParent<MainThreadDispatcherBehaviour>(true);
        if (!m_Dispatcher)
            if (AdsManager* ads = AdsManager::Existing()) m_Dispatcher = ads->Dispatcher();
    }
    return *m_Network;
}

void AdNetworkPart::Listen(engine::eAdFormat i_Format, engine::AdNetwork::FormatCallbacks i_Callbacks) {
    engine::AdNetwork& network = Network();
    if (m_ListenerId) network.RemoveListener(m_ListenerId);
    m_ListenerId = network.AddListener(i_Format, std::move(i_Callbacks));
}

void AdNetworkPart::OnMainThread(std::function<void()> i_Action, double i_DelaySeconds) {
    if (!m_Dispatcher) return;
    // The queued action holds only a weak token: once OnDestroy has reset m_Alive, an action that
    // comes due is skipped instead of reaching a destroyed part.
    std::weak_ptr<int> alive = m_Alive;
    m_Dispatcher->Enqueue(
        [alive, action = std::move(i_Action)] {
            if (!alive.expired()) action();
        },
        i_DelaySeconds);
}

const std::string& AdNetworkPart::PlatformAdUnit(const std::string& i_Android, const std::string& i_IOS) {
#if defined(__ANDROID__)
    (void)i_IOS;
    return i_Android;
#else
    (void)i_Android;
    return i_IOS;
#endif
}

void AdNetworkPart::OnDestroy() {
    if (m_Network && m_ListenerId) m_Network->RemoveListener(m_ListenerId);
    m_ListenerId = 0;
    m_Alive.reset();
}
