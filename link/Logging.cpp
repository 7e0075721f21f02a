/*
 * Copies the kept part of each text into a new string.
 */
#include "link/Logging.h"

namespace Logging {

std::string Cut_At_Nul(std::string_view text) {
  return std::string(text.substr(0, text.find('\0')));
}

std::string Strip_Line_Ends(std::string_view text) {
  // Text made only of line ends, or empty text, gives npos and so an empty result.
  const std::size_t end = text.find_last_not_of("\r\n");
  return end == std::string_view::npos ? std::string() : std::string(text.substr(0, end + 1));
}

}  // namespace Logging
