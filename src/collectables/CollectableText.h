// How currency amounts become text: the shortened form of big numbers (12.35k, 1.23M) in the current culture, and
// the counter-text rule shared by counters, senders and earn messages.
#pragma once
#include <string>

namespace QuorvelSDKSlim::Collectable {

/// 10000 and up as thousands ("0.##k", from 100000 "0.#k"), a million and up as millions ("0.##M", from 100
/// million "0.#M"), rounded half away from zero with the current culture's decimal separator; anything below 10000,
/// negative amounts included, as a plain integer.
std::string ShortenedNumber(int i_Value);

/// The counter-text rule. Without a format the plain integer. With one, the format (cached from the widget's
/// authored text `i_AuthoredText` on first use into `io_TextFormat`) with argument 0 the amount, shortened when
/// `i_IsHideBigNumbers`.
std::string CounterText(int i_Value, bool i_IsUseTextFormat, bool i_IsHideBigNumbers, std::string& io_TextFormat,
                        const std::string& i_AuthoredText);

} // namespace QuorvelSDKSlim::Collectable
