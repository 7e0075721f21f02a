/*
 * Parses dotted IPv4 text into four numeric fields, rejecting anything that is not exactly four
 * fields of one to three ASCII digits up to 255. Also derives a base address next to a DUT address
 * by changing only its last field.
 */
#include "config/IP_Address.h"

#include <QString>
#include <QStringList>

namespace IP_Address {

std::optional<std::array<int, 4>> Fields_Of(const std::string& text) {
  const QStringList parts = QString::fromStdString(text).split('.');
  if (parts.size() != 4) return std::nullopt;
  std::array<int, 4> fields{};
  for (int i = 0; i < 4; ++i) {
    const QString& part = parts[i];
    // Three digits at most, so "0000001" cannot pass as 1.
    if (part.isEmpty() || part.size() > 3) return std::nullopt;
    for (QChar c : part)
      if (!c.isDigit() || c.unicode() > '9') return std::nullopt;
    fields[static_cast<std::size_t>(i)] = part.toInt();
    if (fields[static_cast<std::size_t>(i)] > 255) return std::nullopt;
  }
  return fields;
}

std::string Base_Beside(const std::array<int, 4>& dut) {
  const int last = dut[3] >= 254 ? dut[3] - 1 : dut[3] + 1;
  return std::to_string(dut[0]) + "." + std::to_string(dut[1]) + "." + std::to_string(dut[2]) + "." +
         std::to_string(last);
}

}  // namespace IP_Address
