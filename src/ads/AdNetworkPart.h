// What the local network's adapter parts share: the network client, the hand-over of the network's callbacks to
// the main thread through the ads manager's dispatcher, and the ad unit identifier of the running platform.
#pragma once
#include <functional>
#include <memory>
#include <string>

#include "core/ReflectFwd.h"
#include "engine/adnetwork/AdNetwork.h"
#include "engine/core/Component.h"

class MainThreadDispatcherBehaviour;

class AdNetworkPart : public engine::Behaviour {
public:
    void OnDestroy() override;
    /// True once the part has registered its callbacks with the network (its initialisation).
    bool IsListening() const { return m_ListenerId != 0; }

protected:
    /// The current scene's network client.
    engine::AdNetwork& Network();
    /// Registers this part's callbacks for a format (replacing the previous registration).
    void Listen(engine::eAdFormat i_Format, engine::AdNetwork::FormatCallbacks i_Callbacks);
    /// Runs `i_Action` on the main thread `i_DelaySeconds` real seconds from now (at the next frame for 0), unless
    /// the part is gone by then; safe from the network's thread.
    void OnMainThread(std::function<void()> i_Action, double i_DelaySeconds = 0.0);
    /// The Android identifier on Android, the iOS one everywhere else.
    static const std::string& PlatformAdUnit(const std::string& i_Android, const std::string& i_IOS);

    /// Read from the network's thread: taken when the part is first used on the main thread.
    MainThreadDispatcherBehaviour* m_Dispatcher = nullptr;

private:
    engine::AdNetwork* m_Network = nullptr;
    int m_ListenerId = 0;
    std::shared_ptr<int> m_Alive = std::make_shared<int>(0);
};
