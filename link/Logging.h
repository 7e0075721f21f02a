#pragma once
// Text clean-up for replies, messages and log lines.

#include <string>
#include <string_view>

namespace Logging {

// The text up to its first NUL character; the whole text when it has none
// (fixed-size buffers filled by system calls).
std::string Cut_At_Nul(std::string_view text);

// Drops trailing carriage returns and line feeds, however many and in any order.
std::string Strip_Line_Ends(std::string_view text);

}  // namespace Logging
