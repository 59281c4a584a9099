// Press animations of the extended button: scale in on press and out on release, or a punch on press.
#pragma once

enum class eButtonScaleAnim : int { ScaleInOut = 0, Punch = 1 };
