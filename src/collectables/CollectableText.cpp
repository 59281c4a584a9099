/*
 * Turns amounts into display text by picking a divisor and a precision from the size of the
 * amount, then placing the result into a widget's composite format when one is in use.
 */
#include "collectables/CollectableText.h"

#include "engine/ui/TextFormat.h"

namespace QuorvelSDKSlim::Collectable {

namespace {

std::string Scaled(int i_Value, double i_Divisor, const char* i_Specifier, const char* i_Suffix) {
    std::string out;
    engine::FormatValueTo(out, engine::FormatArg(double(i_Value) / i_Divisor), i_Specifier);
    out += i_Suffix;
    return out;
}

} // namespace

std::string ShortenedNumber(int i_Value) {
    // Tested from the largest bound down, so the first match decides: 123456 passes both million
    // rows and gives 123.456, shown with one decimal as 123.5k.
    if (i_Value >= 100'000'000) return Scaled(i_Value, 1'000'000.0, "0.#", "M");
    if (i_Value >= 1'000'000) return Scaled(i_Value, 1'000'000.0, "0.##", "M");
    if (i_Value >= 100'000) return Scaled(i_Value, 1'000.0, "0.#", "k");
    if (i_Value >= 10'000) return Scaled(i_Value, 1'000.0, "0.##", "k");
    return std::to_string(i_Value);
}

std::string CounterText(int i_Value, bool i_IsUseTextFormat, bool i_IsHideBigNumbers, std::string& io_TextFormat,
                        const std::string& i_AuthoredText) {
    if (!i_IsUseTextFormat) return std::to_string(i_Value);
    // Filled only while empty, so later changes of i_AuthoredText have no effect on a cached
    // format.
    if (io_TextFormat.empty()) io_TextFormat = i_AuthoredText;
    const std::string number = i_IsHideBigNumbers ? ShortenedNumber(i_Value) : std::to_string(i_Value);
    const engine::FormatArg arg(number);
    std::string out;
    engine::FormatCompositeTo(out, io_TextFormat, &arg, 1);
    return out;
}

} // namespace QuorvelSDKSlim::Collectable
