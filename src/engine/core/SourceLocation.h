// The place in the source a call came from, for warnings that name their caller: std::source_location where the
// compiler provides it, else the same from the compiler's location builtins (clang before 15 with libstdc++).
#pragma once
#include <version>
#if defined(__cpp_lib_source_location)
#include <source_location>
#endif

namespace engine {

#if defined(__cpp_lib_source_location)
using SourceLocation = std::source_location;
#else
class SourceLocation {
public:
    /// The caller's place when used as a default argument, as std::source_location::current().
    static constexpr SourceLocation current(const char* i_File = __builtin_FILE(),
                                            const char* i_Function = __builtin_FUNCTION(),
                                            unsigned i_Line = __builtin_LINE(),
                                            unsigned i_Column = __builtin_COLUMN()) noexcept {
        SourceLocation site;
        site.m_File = i_File;
        site.m_Function = i_Function;
        site.m_Line = i_Line;
        site.m_Column = i_Column;
        return site;
    }
    constexpr const char* file_name() const noexcept { return m_File; }
    constexpr const char* function_name() const noexcept { return m_Function; }
    constexpr unsigned line() const noexcept { return m_Line; }
    constexpr unsigned column() const noexcept { return m_Column; }

private:
    const char* m_File = "";
    const char* m_Function = "";
    unsigned m_Line = 0;
    unsigned m_Column = 0;
};
#endif

} // namespace engine
