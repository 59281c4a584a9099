/*
 * Builds an OpenGL program from vertex and fragment source and sets its uniforms by name. Build
 * compiles both stages, links them and notes the serial of the context current at that moment;
 * Release compares that serial before it deletes anything. The setters find their uniform through
 * Location, which remembers what it has looked up, and write with glUniform calls. Those act on
 * the program in use, so Use has to come before Set.
 */
#include "engine/render/detail/GlProgram.h"

#include <epoxy/gl.h>

#include <cstring>

#include "engine/core/Log.h"
#include "engine/platform/Window.h"

namespace engine {

namespace {
// Returns 0 on failure, once the driver's message is logged; 0 is not a valid shader name, so
// callers can test the result directly.
unsigned Compile(std::string_view i_Name, GLenum i_Stage, const char* i_Source) {
    unsigned shader = glCreateShader(i_Stage);
    glShaderSource(shader, 1, &i_Source, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetShaderInfoLog(shader, sizeof(log) - 1, nullptr, log);
        Log::Error("shader {} ({}): {}", i_Name, i_Stage == GL_VERTEX_SHADER ? "vertex" : "fragment", log);
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}
} // namespace

GlProgram::~GlProgram() { Release(); }

void GlProgram::Release() {
    // The name is deleted only in the context it was made in: elsewhere the same number could
    // belong to another program, so it is just forgotten.
    if (m_Program && m_Context == Window::CurrentContextSerial()) glDeleteProgram(m_Program);
    m_Program = 0;
    m_Context = 0;
    m_Locations.clear();
}

bool GlProgram::Build(std::string_view i_Name, const char* i_VertexSource, const char* i_FragmentSource) {
    Release();
    unsigned vs = Compile(i_Name, GL_VERTEX_SHADER, i_VertexSource);
    unsigned fs = Compile(i_Name, GL_FRAGMENT_SHADER, i_FragmentSource);
    // Tested after both compiles, so errors in both stages are logged in one run.
    if (!vs || !fs) {
        if (vs) glDeleteShader(vs);
        if (fs) glDeleteShader(fs);
        return false;
    }
    unsigned program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    // Shaders still attached are only marked for deletion and go with the program, so the failure
    // path below deletes the program alone.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetProgramInfoLog(program, sizeof(log) - 1, nullptr, log);
        Log::Error("shader {} (link): {}", i_Name, log);
        glDeleteProgram(program);
        return false;
    }
    m_Program = program;
    m_Context = Window::CurrentContextSerial();
    m_Locations.reserve(48);
    return true;
}

void GlProgram::Use() const { glUseProgram(m_Program); }

// Compares addresses first, which settles repeated calls with the same literal, then text. The
// cache keeps the pointer and not a copy, so the name must stay alive as long as the cache does.
int GlProgram::Location(const char* i_Name) {
    for (const Slot& s : m_Locations)
        if (s.Key == i_Name) return s.Location;
    for (const Slot& s : m_Locations)
        if (std::strcmp(s.Key, i_Name) == 0) return s.Location;
    const int location = glGetUniformLocation(m_Program, i_Name);
    // A location of -1 is cached too: a uniform the program lacks is asked for once, and the
    // setters skip it.
    m_Locations.push_back({i_Name, location});
    return location;
}

void GlProgram::Set(const char* i_Name, int i_Value) {
    if (int l = Location(i_Name); l >= 0) glUniform1i(l, i_Value);
}
void GlProgram::Set(const char* i_Name, float i_Value) {
    if (int l = Location(i_Name); l >= 0) glUniform1f(l, i_Value);
}
void GlProgram::Set(const char* i_Name, Vector2 i_Value) {
    if (int l = Location(i_Name); l >= 0) glUniform2f(l, i_Value.x, i_Value.y);
}
void GlProgram::Set(const char* i_Name, Vector3 i_Value) {
    if (int l = Location(i_Name); l >= 0) glUniform3f(l, i_Value.x, i_Value.y, i_Value.z);
}
void GlProgram::Set(const char* i_Name, Vector4 i_Value) {
    if (int l = Location(i_Name); l >= 0) glUniform4f(l, i_Value.x, i_Value.y, i_Value.z, i_Value.w);
}
void GlProgram::Set(const char* i_Name, Color i_Value) {
    if (int l = Location(i_Name); l >= 0) glUniform4f(l, i_Value.r, i_Value.g, i_Value.b, i_Value.a);
}
void GlProgram::Set(const char* i_Name, const Matrix4x4& i_Value) {
    if (int l = Location(i_Name); l >= 0) glUniformMatrix4fv(l, 1, GL_FALSE, i_Value.Data());
}
void GlProgram::SetMatrix3(const char* i_Name, const Matrix4x4& i_Value) {
    if (int l = Location(i_Name); l >= 0) {
        // Takes the upper-left 3x3 of the matrix; with GL_FALSE each group of three is read as one
        // column.
        const float m[9] = {i_Value.m[0][0], i_Value.m[0][1], i_Value.m[0][2], i_Value.m[1][0], i_Value.m[1][1],
                            i_Value.m[1][2], i_Value.m[2][0], i_Value.m[2][1], i_Value.m[2][2]};
        glUniformMatrix3fv(l, 1, GL_FALSE, m);
    }
}
void GlProgram::Set(const char* i_Name, const Vector3* i_Values, int i_Count) {
    // i_Count counts vectors, and GL reads straight on from the first x, so the Vector3 values
    // must be three packed floats each.
    if (int l = Location(i_Name); l >= 0) glUniform3fv(l, i_Count, &i_Values[0].x);
}

} // namespace engine
