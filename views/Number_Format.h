#pragma once
// Numbers as the views show them and as plot files carry them: display patterns,
// the shortest general form, and reading a number typed or stored in the user's
// format. Pure functions; the decimal separator is an argument so tests can run
// any locale without touching the process-wide state.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Number_Format {

// A display pattern: "0" a digit always written, "#" a digit written only when
// significant, "." the decimal point (written as `separator`). Up to three sections
// "positive;negative;zero"; an empty negative section uses the positive one with a
// leading minus, an empty or missing zero section the positive one. Halves round
// away from zero, and a value that rounds to zero carries no minus.
// Examples: ("0.00", 1.005) "1.01"; ("#0.0#;;0", 0) "0"; ("#0.0#;;0", 2.25) "2.25".
std::string Format(double value, std::string_view pattern, std::string_view separator = ".");

// The shortest general form that reads back as the same value: instrument data
// (-47.25) keep their short text, while a value that needs 8 or 9 significant
// digits gets them, so a saved plot loads back bit for bit. No digit grouping,
// exponent as "1E-05" when the value needs one.
std::string General(float value, std::string_view separator = ".");
std::string General(double value, std::string_view separator = ".");

// A whole text as a number: optional blanks around it, the decimal point given
// by `separator` ("." is accepted too), an optional exponent. nullopt for anything
// else, so bad file data or a pasted word never reads as 0.
std::optional<double> Parse(std::string_view text, std::string_view separator = ".");

// Rounding as the readouts and limits have always done it: whole numbers with
// halves to even (the auto-scaling limits, the 16-bit conversion of the limit
// dialog), and to n decimals with halves to even (readouts, tick labels).
double Round_Even(double value);
double Round_Even(double value, int decimals);

// A readout whose scale division is `division`: its value rounded to the decimals
// that division is worth and written with the matching fixed pattern.
std::string Readout(double value, float division, std::string_view separator = ".");

}  // namespace Number_Format
