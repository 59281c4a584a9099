// Why a button's interactivity changed, as its interactivity callback is told.
#pragma once

enum class eButtonInteractivityChangeReason : int { Manual = 0, Reset = 1, RV_Availability = 2 };
