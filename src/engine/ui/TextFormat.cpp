/*
 * Turns numbers and strings into text under C#-style composite formats. FormatCompositeTo splits
 * the format into literals and placeholders and hands each filled placeholder to FormatValueTo,
 * which picks a standard letter format or a custom digit pattern. Both of those build bare digit
 * strings from the absolute value first, then add sign, grouping and separators. The separators
 * come from one shared culture object, so SetCurrent affects every later call. Output is appended,
 * so text already in the target string stays.
 */
#include "engine/ui/TextFormat.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace engine {

namespace {

// A function-local static is built on first use, so formatting also works from other static
// initialisers. All readers share this one object, and SetCurrent writes to it without a lock.
NumberCulture& CurrentCulture() {
    static NumberCulture culture;
    return culture;
}

// ---- Digits ---------------------------------------------------------------------------------------------------

/// A non-negative number as decimal digits: integer part without leading zeros (empty for zero) and exactly
/// `i_Decimals` fraction digits, rounded half away from zero. Doubles are first taken to 15 significant digits, as
/// the game's number formats expect (12.345 rounds to 12.35, though its binary value lies just below).
void DecimalDigits(double i_Value, int i_Decimals, std::string& o_Int, std::string& o_Frac) {
    o_Int.clear();
    o_Frac.clear();
    std::string digits;
    int point = 1; // digits before the decimal point
    if (i_Value > 0.0 && std::isfinite(i_Value)) {
        char buf[40];
        // One digit before the point and 14 after give the 15 significant digits. 12.345 becomes
        // 1.23450000000000e+01, whose binary tail is gone before the rounding below sees it.
        std::snprintf(buf, sizeof(buf), "%.14e", i_Value);
        const char* e = std::strchr(buf, 'e');
        // Copying digits alone drops the point, whichever character the C locale uses for it.
        for (const char* p = buf; p < e; ++p)
            if (*p >= '0' && *p <= '9') digits.push_back(*p);
        // The exponent counts places after the first digit, hence the plus one: e+01 means two
        // digits before the point.
        point = std::atoi(e + 1) + 1;
    } else {
        digits = "0";
    }
    // Values below 0.1 need leading zeros so that the point falls inside the string. For 0.05 the
    // point is -1, two zeros are inserted and the digits start 005 with the point after the first.
    if (point <= 0) {
        digits.insert(0, size_t(1 - point), '0');
        point = 1;
    }
    // Number of digits to keep, counted from the left. 12.345 with two decimals keeps 4 and looks
    // at the fifth, a 5, so 1234 rounds up to 1235 and splits into 12 and 35.
    const size_t keep = size_t(point + std::max(0, i_Decimals));
    if (keep < digits.size()) {
        const bool up = digits[keep] >= '5';
        digits.resize(keep);
        if (up) {
            size_t k = keep;
            // Carries through nines from the right. 9.99 with one decimal keeps 99, which turns
            // into 00.
            while (k > 0) {
                if (digits[k - 1] == '9') {
                    digits[k - 1] = '0';
                    --k;
                } else {
                    ++digits[k - 1];
                    break;
                }
            }
            // The carry ran off the front, so a new leading 1 is added and the point moves right:
            // 00 becomes 100, read as 10.0.
            if (k == 0) {
                digits.insert(digits.begin(), '1');
                ++point;
            }
        }
    } else {
        digits.append(keep - digits.size(), '0');
    }
    o_Int.assign(digits, 0, size_t(point));
    o_Frac.assign(digits, size_t(point), std::string::npos);
    // Callers rely on an empty integer part for zero, so a lone 0 is erased too. They add back the
    // zeros their format wants.
    const size_t nz = o_Int.find_first_not_of('0');
    o_Int.erase(0, nz == std::string::npos ? o_Int.size() : nz);
}

// Works on the unsigned magnitude without going through double, so integers above 2^53 keep all
// their digits. Zero gives an empty string, as in DecimalDigits.
void IntegerDigits(uint64_t i_Value, std::string& o_Int) {
    o_Int.clear();
    if (i_Value == 0) return;
    char buf[24];
    auto r = std::to_chars(buf, buf + sizeof(buf), i_Value);
    o_Int.assign(buf, r.ptr);
}

void AppendGrouped(std::string& o, const std::string& i_Digits, bool i_Group) {
    const std::string& sep = CurrentCulture().GroupSeparator;
    for (size_t i = 0; i < i_Digits.size(); ++i) {
        // A separator goes in when the digits still to come are a multiple of three. 1234567 gets
        // one before the 2 (six left) and one before the 5 (three left). The test on i prevents a
        // leading separator for 123.
        if (i_Group && i > 0 && (i_Digits.size() - i) % 3 == 0) o += sep;
        o.push_back(i_Digits[i]);
    }
}

// Tells whether the rounded digits show nothing but zeros; empty strings count as zero. Callers
// use it to drop the minus sign, so -0.001 with two decimals prints 0.00.
bool IsZeroDigits(const std::string& a, const std::string& b) {
    return a.find_first_not_of('0') == std::string::npos && b.find_first_not_of('0') == std::string::npos;
}

// ---- Standard formats -----------------------------------------------------------------------------------------

bool ParseStandard(std::string_view s, char& o_Letter, int& o_Precision) {
    // A standard format is one letter with at most two digits. Anything else, such as 0.##, is
    // refused here and FormatValueTo treats it as a custom pattern.
    if (s.empty() || s.size() > 3 || !std::isalpha(uint8_t(s[0]))) return false;
    // -1 marks a missing precision, which each letter replaces with its own default. It differs
    // from an explicit 0, as in P0.
    o_Precision = -1;
    if (s.size() > 1) {
        int p = 0;
        for (size_t i = 1; i < s.size(); ++i) {
            if (!std::isdigit(uint8_t(s[i]))) return false;
            p = p * 10 + (s[i] - '0');
        }
        o_Precision = p;
    }
    o_Letter = char(std::toupper(uint8_t(s[0])));
    return std::strchr("DFNPXG", o_Letter) != nullptr;
}

void AppendStandard(std::string& o, const FormatArg& v, char letter, int precision) {
    const bool isInt = v.Kind == FormatArg::eKind::Integer;
    const double number = isInt ? double(v.Integer) : v.Number;
    std::string ip, fp;
    switch (letter) {
    case 'X': {
        char buf[24];
        const int64_t n = isInt ? v.Integer : int64_t(std::llround(number));
        auto r = std::to_chars(buf, buf + sizeof(buf), uint64_t(n), 16);
        std::string hex(buf, r.ptr);
        for (char& c : hex) c = char(std::toupper(uint8_t(c)));
        // Precision is a minimum width: 255 with X4 gives 00FF, and longer values are not cut.
        if (precision > int(hex.size())) o.append(size_t(precision) - hex.size(), '0');
        o += hex;
        return;
    }
    case 'D': {
        // Negating in unsigned arithmetic below is well defined even for the smallest int64_t,
        // whose magnitude does not fit the signed type.
        const bool negative = isInt ? v.Integer < 0 : number < 0;
        if (isInt)
            IntegerDigits(negative ? uint64_t(0) - uint64_t(v.Integer) : uint64_t(v.Integer), ip);
        else
            DecimalDigits(std::fabs(number), 0, ip, fp);
        // An empty digit string means the value rounded to zero, so -0.4 prints without a sign.
        if (negative && !ip.empty()) o.push_back('-');
        // The width is at least 1 so that zero prints as 0. The sign is not part of it: -5 with D3
        // gives -005.
        const size_t width = size_t(std::max(1, precision));
        if (ip.size() < width) o.append(width - ip.size(), '0');
        o += ip;
        return;
    }
    case 'G': {
        char buf[40];
        const char* end = buf;
        if (isInt)
            end = std::to_chars(buf, buf + sizeof(buf), v.Integer).ptr;
        else if (precision > 0)
            end = buf + std::min<int>(std::snprintf(buf, sizeof(buf), "%.*G", precision, number), 39);
        else
            end = std::to_chars(buf, buf + sizeof(buf), number).ptr;
        // The buffer uses a point for decimals; it is swapped for the culture's separator here,
        // and an exponent's e becomes E.
        for (const char* p = buf; p < end; ++p) {
            if (*p == '.')
                o += CurrentCulture().DecimalSeparator;
            else
                o.push_back(char(std::toupper(uint8_t(*p))));
        }
        return;
    }
    default:
        break; // F, N, P below
    }
    // F, N and P share this path and default to two decimals. P scales by 100 first, so 0.256 with
    // P0 becomes 25.6 and prints 26%.
    const int decimals = precision >= 0 ? precision : 2;
    const double scaled = letter == 'P' ? number * 100.0 : number;
    // Integers skip the double conversion to stay exact and get plain zeros as their fraction. P
    // needs the scaled double.
    if (isInt && letter != 'P') {
        IntegerDigits(v.Integer < 0 ? uint64_t(0) - uint64_t(v.Integer) : uint64_t(v.Integer), ip);
        fp.assign(size_t(decimals), '0');
    } else {
        DecimalDigits(std::fabs(scaled), decimals, ip, fp);
    }
    if (scaled < 0 && !IsZeroDigits(ip, fp)) o.push_back('-');
    // F is the one letter of the three that does not group digits: 1234 with one decimal gives
    // 1234.0 under F and 1,234.0 under N in en-US.
    AppendGrouped(o, ip.empty() ? std::string("0") : ip, letter != 'F');
    if (!fp.empty()) o += CurrentCulture().DecimalSeparator, o += fp;
    if (letter == 'P') o.push_back('%');
}

// ---- Custom formats -------------------------------------------------------------------------------------------

/// Picks the section for the value: "positive;negative;zero" (the sign is then written by the section).
std::string_view Section(std::string_view i_Pattern, int i_Which) {
    size_t start = 0;
    int index = 0;
    char quote = 0;
    // Runs one step past the end, where a pretend semicolon closes the last section. Semicolons
    // inside quotes or after a backslash do not split. In "0;(0)" section 1 is (0); a section that
    // does not exist comes back empty.
    for (size_t i = 0; i <= i_Pattern.size(); ++i) {
        const char c = i < i_Pattern.size() ? i_Pattern[i] : ';';
        if (quote) {
            if (c == quote) quote = 0;
            continue;
        }
        if (c == '\\') {
            ++i;
            continue;
        }
        if (c == '\'' || c == '"') quote = c;
        if (c == ';') {
            if (index == i_Which) return i_Pattern.substr(start, i - start);
            ++index;
            start = i + 1;
        }
    }
    return {};
}

// Works in two passes over the chosen section. The first counts placeholders to learn the digit
// limits and flags, then the digits are produced, and the second pass writes literals and the
// finished number. Both passes must skip escapes and quotes alike, or a quoted 0 would count as a
// digit.
void AppendCustom(std::string& o, const FormatArg& v, std::string_view i_Pattern) {
    const bool isInt = v.Kind == FormatArg::eKind::Integer;
    double number = isInt ? double(v.Integer) : v.Number;
    const bool negative = isInt ? v.Integer < 0 : number < 0;
    std::string_view pattern = Section(i_Pattern, 0);
    bool signBySection = false;
    // With a negative section of its own, the value is written as a magnitude and no minus is
    // added: -5 under "0;(0)" gives (5).
    if (negative && !Section(i_Pattern, 1).empty()) pattern = Section(i_Pattern, 1), signBySection = true;

    // What the section asks for.
    int minInt = 0, minFrac = 0, maxFrac = 0;
    bool seenPoint = false, group = false, percent = false, seenDigit = false;
    for (size_t i = 0; i < pattern.size(); ++i) {
        const char c = pattern[i];
        if (c == '\\') {
            ++i;
        } else if (c == '\'' || c == '"') {
            const size_t end = pattern.find(c, i + 1);
            i = end == std::string_view::npos ? pattern.size() : end;
        } else if (c == '0' || c == '#') {
            seenDigit = true;
            if (seenPoint) {
                ++maxFrac;
                // The last 0 after the point sets how many decimals always show: 0.0# gives a
                // minimum of 1 and a maximum of 2.
                if (c == '0') minFrac = maxFrac;
            } else if (c == '0') {
                ++minInt;
            }
        } else if (c == '.') {
            seenPoint = true;
        } else if (c == ',' && seenDigit && !seenPoint) {
            group = true;
        } else if (c == '%') {
            percent = true;
        }
    }
    if (percent) number *= 100.0;

    std::string ip, fp;
    if (isInt && !percent) {
        IntegerDigits(negative ? uint64_t(0) - uint64_t(v.Integer) : uint64_t(v.Integer), ip);
        // Full-length zeros that the trimming below cuts back to minFrac, so 3 under 0.## prints 3
        // and under 0.00 prints 3.00.
        fp.assign(size_t(maxFrac), '0');
    } else {
        DecimalDigits(std::fabs(number), maxFrac, ip, fp);
    }
    while (int(fp.size()) > minFrac && fp.back() == '0') fp.pop_back();
    if (negative && !signBySection && !IsZeroDigits(ip, fp)) o.push_back('-');

    // Literals keep their places; the number is written at the first digit placeholder or point.
    bool written = false;
    for (size_t i = 0; i < pattern.size(); ++i) {
        const char c = pattern[i];
        if (c == '\\') {
            if (i + 1 < pattern.size()) o.push_back(pattern[++i]);
        } else if (c == '\'' || c == '"') {
            const size_t end = pattern.find(c, i + 1);
            o.append(pattern.substr(i + 1, (end == std::string_view::npos ? pattern.size() : end) - i - 1));
            i = end == std::string_view::npos ? pattern.size() : end;
        } else if (c == '0' || c == '#' || c == '.' || (c == ',' && seenDigit)) {
            // The first placeholder writes the whole number, and the remaining ones are skipped so
            // that it is not repeated.
            if (written) continue;
            written = true;
            std::string whole = ip;
            // Zeros are added before grouping so that they are grouped as well: 1234 under 000,000
            // gives 001,234. Without a 0 before the point nothing is added, so 0.5 under #.#
            // starts with the separator.
            if (int(whole.size()) < minInt) whole.insert(0, size_t(minInt) - whole.size(), '0');
            AppendGrouped(o, whole, group);
            if (!fp.empty()) o += CurrentCulture().DecimalSeparator, o += fp;
        } else {
            // The percent sign lands here too, so it prints where the pattern has it.
            o.push_back(c);
        }
    }
}

int Utf8Length(std::string_view s) {
    int n = 0;
    // Bytes of the form 10xxxxxx continue a character and are not counted. This makes a multi-byte
    // separator such as U+202F one column wide for alignment.
    for (char c : s) n += (uint8_t(c) & 0xc0) != 0x80;
    return n;
}

} // namespace

const NumberCulture& NumberCulture::Current() { return CurrentCulture(); }
void NumberCulture::SetCurrent(const NumberCulture& i_Culture) { CurrentCulture() = i_Culture; }

bool NumberCulture::FromName(std::string_view i_Name, NumberCulture& o) {
    struct Entry {
        const char* Name;
        const char* Decimal;
        const char* Group;
    };
    static const Entry kCultures[] = {{"en-US", ".", ","},      {"en-GB", ".", ","},      {"", ".", ","},
                                      {"de-DE", ",", "."},      {"es-ES", ",", "."},      {"it-IT", ",", "."},
                                      {"pt-BR", ",", "."},      {"nl-NL", ",", "."},      {"tr-TR", ",", "."},
                                      {"id-ID", ",", "."},      {"fr-FR", ",", "\u202f"}, {"ru-RU", ",", "\u00a0"},
                                      {"pl-PL", ",", "\u00a0"}, {"uk-UA", ",", "\u00a0"}, {"ja-JP", ".", ","},
                                      {"ko-KR", ".", ","},      {"zh-CN", ".", ","},      {"hi-IN", ".", ","}};
    // Names must match exactly, including case. On failure the output is left untouched, so a
    // caller's previous culture survives.
    for (const Entry& e : kCultures)
        if (i_Name == e.Name) {
            o.Name = e.Name;
            o.DecimalSeparator = e.Decimal;
            o.GroupSeparator = e.Group;
            return true;
        }
    return false;
}

void FormatValueTo(std::string& o_Out, const FormatArg& i_Value, std::string_view i_Pattern) {
    // Text ignores the pattern; alignment is applied by FormatCompositeTo.
    if (i_Value.Kind == FormatArg::eKind::String) {
        o_Out += i_Value.String;
        return;
    }
    char letter = 0;
    int precision = -1;
    if (i_Pattern.empty())
        AppendStandard(o_Out, i_Value, 'G', -1);
    else if (ParseStandard(i_Pattern, letter, precision))
        AppendStandard(o_Out, i_Value, letter, precision);
    else
        AppendCustom(o_Out, i_Value, i_Pattern);
}

void FormatCompositeTo(std::string& o, std::string_view f, const FormatArg* i_Args, size_t i_Count) {
    for (size_t i = 0; i < f.size();) {
        const char c = f[i];
        // A doubled closing brace gives one, and a single one is kept as it is. Closing braces of
        // valid placeholders never arrive here, because the placeholder branch steps past them.
        if (c == '}') {
            o.push_back('}');
            i += (i + 1 < f.size() && f[i + 1] == '}') ? 2 : 1;
            continue;
        }
        if (c != '{') {
            o.push_back(c);
            ++i;
            continue;
        }
        if (i + 1 < f.size() && f[i + 1] == '{') {
            o.push_back('{');
            i += 2;
            continue;
        }
        // {index[,alignment][:format]}
        const size_t close = f.find('}', i);
        const std::string_view item = close == std::string_view::npos ? f.substr(i) : f.substr(i + 1, close - i - 1);
        size_t k = 0, index = 0;
        bool ok = close != std::string_view::npos && k < item.size() && std::isdigit(uint8_t(item[k]));
        while (ok && k < item.size() && std::isdigit(uint8_t(item[k]))) index = index * 10 + size_t(item[k++] - '0');
        int align = 0;
        if (ok && k < item.size() && item[k] == ',') {
            ++k;
            bool neg = k < item.size() && item[k] == '-';
            if (neg) ++k;
            ok = k < item.size() && std::isdigit(uint8_t(item[k]));
            while (ok && k < item.size() && std::isdigit(uint8_t(item[k]))) align = align * 10 + (item[k++] - '0');
            if (neg) align = -align;
        }
        std::string_view pattern;
        if (ok && k < item.size()) {
            // Whatever follows the index and alignment must start with a colon, otherwise the item
            // is copied as literal text.
            ok = item[k] == ':';
            pattern = item.substr(k + 1);
        }
        if (!ok || index >= i_Count) {
            // Not a placeholder this text can fill: keep it as written.
            const size_t end = close == std::string_view::npos ? f.size() : close + 1;
            o.append(f.substr(i, end - i));
            i = end;
            continue;
        }
        // The value is appended first and measured afterwards, so padding needs no temporary
        // string. With 42, {0,5} inserts three spaces before it and {0,-5} appends three after it.
        // Values wider than the alignment are not cut.
        const size_t before = o.size();
        FormatValueTo(o, i_Args[index], pattern);
        const int width = Utf8Length(std::string_view(o).substr(before));
        if (std::abs(align) > width) {
            const size_t pad = size_t(std::abs(align) - width);
            if (align > 0)
                o.insert(before, pad, ' ');
            else
                o.append(pad, ' ');
        }
        i = close + 1;
    }
}

} // namespace engine
