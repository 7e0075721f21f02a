#pragma once
// Names for the rows of a parametrised test, so that ctest and a failure report say
// which row ran ("Range_3_minus40_to_minus10_dBm", not "/1"). The test framework
// takes only letters, digits and "_".

#include <cctype>
#include <sstream>
#include <string>
#include <string_view>

namespace Case_Name_Detail {

// A minus before a digit is a sign and must stay visible, or -5 and 5 would name the
// same row; any other run of punctuation or blanks becomes one "_".
inline void Append(std::string& name, std::string_view text) {
  if (text.empty()) text = "empty";
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    const bool sign = c == '-' && i + 1 < text.size() && std::isdigit(static_cast<unsigned char>(text[i + 1]));
    if (std::isalnum(c) || sign) {
      if (!name.empty() && name.back() != '_' && (sign || i == 0)) name += '_';
      name += sign ? std::string("minus") : std::string(1, static_cast<char>(c));
    } else if (!name.empty() && name.back() != '_') {
      name += '_';
    }
  }
  while (!name.empty() && name.back() == '_') name.pop_back();
}

}  // namespace Case_Name_Detail

// The parts (texts, numbers) joined with "_", each part's punctuation folded; an
// empty text part reads "empty".
template <typename... Parts>
std::string Case_Name(const Parts&... parts) {
  std::string name;
  const auto add = [&name](const auto& part) {
    std::ostringstream text;
    text << part;
    Case_Name_Detail::Append(name, text.str());
  };
  (add(parts), ...);
  return name;
}
