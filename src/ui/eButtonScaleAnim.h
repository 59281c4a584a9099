// Press animations of the extended button; the button itself comes with the button work.
#pragma once

enum class eButtonScaleAnim : int { ScaleInOut = 0, Punch = 1 };
