// The drawing quality the player picks on the settings screen: named presets from config/Quality.json, each a render
// scale, shadows on or off, the share of particles drawn and the anti-aliasing. The choice is stored by name and
// applied to the scene's renderer at start-up and at once when it changes.
#pragma once
#include <string>
#include <vector>

#include "engine/render/RenderQuality.h"

struct QualityPreset {
    std::string Name;
    engine::RenderQuality Render;
};

class QualitySettings {
public:
    static constexpr const char* kAssetName = "config/Quality.json";

    /// The presets in the order the settings screen steps through them (loaded on first use; a bad or missing file
    /// is an AssetError naming the field).
    static const std::vector<QualityPreset>& Presets();
    /// Index of the preset chosen when none is stored.
    static int DefaultIndex();
    /// Index of the stored preset; the default when none (or a name the file no longer has) is stored.
    static int CurrentIndex();
    /// Stores the preset and applies it to the current scene's renderer.
    static void Choose(int i_Index);
    /// The preset after the current one (round to the first), stored and applied; its index.
    static int ChooseNext();
    /// Applies the stored preset to the current scene's renderer.
    static void ApplyStored();
    /// Forgets the loaded file (tests load their own).
    static void Reload();
};
