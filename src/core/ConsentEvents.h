// The consent exchange between the ad adapter and the consent screen, low in the tree so that the ads (below the
// screens) can ask for the screen and hear the player's answer without reaching up.
#pragma once
#include "core/EventChannel.h"

/// The ad network needs the player's consent: the consent screen opens.
class ConsentScreenRequestEvent : public EventChannel<ConsentScreenRequestEvent> {};
/// The player accepted on the consent screen (the consent is already stored).
class ConsentAcceptedEvent : public EventChannel<ConsentAcceptedEvent> {};
