#pragma once
// Every exchange with the instrument, logged under the category "quorvel.wire":
// commands written and replies read at debug level, time-outs and library status
// errors at warning level. Traffic is off unless switched on, e.g. with
// QT_LOGGING_RULES="quorvel.wire.debug=true"; the command log window captures the
// category by its name.

#include <QLoggingCategory>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

Q_DECLARE_LOGGING_CATEGORY(Wire_Log)

namespace Wire_Log_Text {

// A text reply as one log line: line ends and other control characters escaped,
// very long replies (whole ASCII traces) cut with their length noted.
std::string Reply(std::string_view text);
// A binary block as its ASCII header (up to the comma before the values) and its size.
std::string Block(const std::vector<std::uint8_t>& block);

}  // namespace Wire_Log_Text
