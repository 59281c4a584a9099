// Composite format strings as the game's texts write them: "{0} / {1}", "+{0}", "{0:0.##}k", "{0:D2}", "{0,6}",
// with "{{" and "}}" for braces; numbers follow the current number culture's separators.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

/// Separators used when numbers are turned into text; the game's culture setting changes them for the run.
struct NumberCulture {
    std::string Name = "en-US";
    std::string DecimalSeparator = ".";
    std::string GroupSeparator = ",";

    /// The culture texts are formatted with (invariant-like "en-US" until set; main thread).
    static const NumberCulture& Current();
    static void SetCurrent(const NumberCulture& i_Culture);
    /// A culture by its name ("en-US", "de-DE", "fr-FR", "ru-RU", "tr-TR", ...); false for names not known here.
    static bool FromName(std::string_view i_Name, NumberCulture& o_Culture);
};

/// One argument of a composite format: an integer, a floating-point number or text.
struct FormatArg {
    enum class eKind { Integer, Number, String } Kind;
    int64_t Integer = 0;
    double Number = 0.0;
    std::string_view String;

    FormatArg(int v) : Kind(eKind::Integer), Integer(v) {}
    FormatArg(long v) : Kind(eKind::Integer), Integer(v) {}
    FormatArg(long long v) : Kind(eKind::Integer), Integer(v) {}
    FormatArg(unsigned v) : Kind(eKind::Integer), Integer(v) {}
    FormatArg(unsigned long v) : Kind(eKind::Integer), Integer(int64_t(v)) {}
    FormatArg(unsigned long long v) : Kind(eKind::Integer), Integer(int64_t(v)) {}
    FormatArg(float v) : Kind(eKind::Number), Number(double(v)) {}
    FormatArg(double v) : Kind(eKind::Number), Number(v) {}
    FormatArg(const char* v) : Kind(eKind::String), String(v ? v : "") {}
    FormatArg(std::string_view v) : Kind(eKind::String), String(v) {}
    FormatArg(const std::string& v) : Kind(eKind::String), String(v) {}
};

/// Appends `i_Format` with its placeholders replaced to `o_Out`. A placeholder naming a missing argument, or a
/// stray brace, is copied as written rather than failing.
void FormatCompositeTo(std::string& o_Out, std::string_view i_Format, const FormatArg* i_Args, size_t i_Count);
/// Appends one value under a format specifier: standard ("D2", "F1", "N0", "P0", "X") or custom ("0.##", "#,0").
void FormatValueTo(std::string& o_Out, const FormatArg& i_Value, std::string_view i_Specifier);

} // namespace engine
