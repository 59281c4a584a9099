// Internal to the engine (the render and ui modules): shader programs compiled from GLSL 3.30 sources, uniform
// locations looked up once. Include only from .cpp files (it is GL-facing but includes no GL header itself).
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class GlProgram {
public:
    GlProgram() = default;
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    /// Compiles and links; false (with the driver's log in the engine log) on failure. `i_Name` names it in logs.
    bool Build(std::string_view i_Name, const char* i_VertexSource, const char* i_FragmentSource);
    /// Deletes the program when its context is current, else just forgets it (that context took it along).
    void Release();
    bool IsBuilt() const { return m_Program != 0; }
    void Use() const;
    /// Location of a uniform, -1 when the program has none of that name (cached after the first look-up).
    int Location(const char* i_Name);

    void Set(const char* i_Name, int i_Value);
    void Set(const char* i_Name, float i_Value);
    void Set(const char* i_Name, Vector2 i_Value);
    void Set(const char* i_Name, Vector3 i_Value);
    void Set(const char* i_Name, Vector4 i_Value);
    void Set(const char* i_Name, Color i_Value);
    void Set(const char* i_Name, const Matrix4x4& i_Value);
    /// The upper-left 3x3 of the matrix.
    void SetMatrix3(const char* i_Name, const Matrix4x4& i_Value);
    void Set(const char* i_Name, const Vector3* i_Values, int i_Count);

private:
    struct Slot {
        const char* Key; // uniform names are string literals, so the pointer is the key
        int Location;
    };
    unsigned m_Program = 0;
    uint64_t m_Context = 0;
    std::vector<Slot> m_Locations;
};

} // namespace engine
