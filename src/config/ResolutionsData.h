// Named device resolutions looked up by screen size (developer tooling).
#pragma once
#include <string>
#include <vector>

#include "core/ReflectFwd.h"

class ResolutionData {
public:
    std::string Name;
    int Width = 0;
    int Height = 0;
    float DPI = 0.0f;

    static void Reflect(engine::FieldList<ResolutionData>& f);
};

class ResolutionsData {
public:
    std::vector<ResolutionData> Resolutions;

    /// The resolution of that size in pixels, or null.
    const ResolutionData* Find(int i_Width, int i_Height) const {
        for (const ResolutionData& r : Resolutions)
            if (r.Width == i_Width && r.Height == i_Height) return &r;
        return nullptr;
    }

    static void Reflect(engine::FieldList<ResolutionsData>& f);
};
