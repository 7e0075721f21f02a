/*
 * Parses a VISA resource name into a Visa_Resource by taking it apart from the left. It reads an
 * interface keyword (TCPIP or GPIB, in any case) and a board number, then one of three endings: a
 * LAN host followed by "::INSTR", the word "INTFC", or a GPIB address followed by "::INSTR". The
 * helpers in the anonymous namespace do the case-blind comparisons, the strict decimal parse and
 * the host checks. A host is only checked as text, with inet_pton for IPv6, and is never resolved.
 * The caller's struct is written only on success.
 */
#include "simulator/standin/Visa_Resource.h"

#include <arpa/inet.h>
#include <cctype>
#include <charconv>
#include <netinet/in.h>

namespace {

// The host and label limits are the DNS limits on a whole name and on one label.
constexpr std::size_t Max_Name_Length = 255;
constexpr std::size_t Max_Host_Length = 253;
constexpr std::size_t Max_Label_Length = 63;

bool Equal_Ignoring_Case(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (std::toupper(static_cast<unsigned char>(a[i])) != std::toupper(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

bool Starts_With_Ignoring_Case(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() && Equal_Ignoring_Case(text.substr(0, prefix.size()), prefix);
}

// Decimal without sign, blanks or leading zeros, at most `max_digits` long.
bool Parse_Number(std::string_view text, std::size_t max_digits, int* value) {
  // A leading zero is refused, so "030" fails while "0" passes. With at most three digits the
  // value always fits an int. Because the digit loop runs first, from_chars only ever sees digits.
  if (text.empty() || text.size() > max_digits || (text.size() > 1 && text.front() == '0')) return false;
  for (char c : text)
    if (c < '0' || c > '9') return false;
  std::from_chars(text.data(), text.data() + text.size(), *value);
  return true;
}

bool Valid_Host_Name(std::string_view host) {
  if (host.empty() || host.size() > Max_Host_Length) return false;
  std::size_t start = 0;
  while (start <= host.size()) {
    std::size_t dot = host.find('.', start);
    std::string_view label = host.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start);
    if (label.empty() || label.size() > Max_Label_Length || label.front() == '-' || label.back() == '-')
      return false;
    for (char c : label)
      if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-') return false;
    if (dot == std::string_view::npos) break;
    start = dot + 1;
  }
  return true;
}

bool Valid_Bracketed_Ipv6(std::string_view host) {
  // "[::]" is the shortest bracketed form at four characters. The inner text is copied into a
  // std::string because inet_pton needs a NUL-terminated string, and it returns 1 only for a valid
  // IPv6 address.
  if (host.size() < 4 || host.front() != '[' || host.back() != ']') return false;
  std::string inner(host.substr(1, host.size() - 2));
  in6_addr address{};
  return inet_pton(AF_INET6, inner.c_str(), &address) == 1;
}

}  // namespace

visa::ViStatus Parse_Visa_Resource(std::string_view text, Visa_Resource* resource) {
  using namespace visa;
  // A name that is too long is refused before any other parsing is done.
  if (text.size() > Max_Name_Length) return VI_ERROR_INV_RSRC_NAME;

  Visa_Resource parsed;
  std::string_view rest;
  bool lan = false;
  if (Starts_With_Ignoring_Case(text, "TCPIP")) {
    lan = true;
    rest = text.substr(5);
  } else if (Starts_With_Ignoring_Case(text, "GPIB")) {
    rest = text.substr(4);
  } else {
    return VI_ERROR_INV_RSRC_NAME;
  }

  std::size_t separator = rest.find("::");
  // For "GPIB0::25::INSTR", rest is "0::25::INSTR" and separator is 1. A missing board number, as
  // in "GPIB::25::INSTR", leaves an empty number, which is refused.
  if (separator == std::string_view::npos || !Parse_Number(rest.substr(0, separator), 3, &parsed.board))
    return VI_ERROR_INV_RSRC_NAME;
  rest.remove_prefix(separator + 2);

  if (lan) {
    // A bracketed IPv6 host holds "::" itself, so its end is the bracket.
    std::size_t host_end = !rest.empty() && rest.front() == '[' ? rest.find(']') : rest.find("::");
    if (host_end == std::string_view::npos) return VI_ERROR_INV_RSRC_NAME;
    if (rest.front() == '[') ++host_end;
    std::string_view host = rest.substr(0, host_end);
    std::string_view tail = rest.substr(host_end);
    // The tail must be exactly "::INSTR", so a form such as "host::5025::SOCKET" is refused.
    if (!Equal_Ignoring_Case(tail, "::INSTR")) return VI_ERROR_INV_RSRC_NAME;
    if (host.empty() || !(host.front() == '[' ? Valid_Bracketed_Ipv6(host) : Valid_Host_Name(host))) return VI_ERROR_INV_RSRC_NAME;
    parsed.kind = Visa_Resource::Kind::Lan_Instrument;
    parsed.host = std::string(host);
  } else if (Equal_Ignoring_Case(rest, "INTFC")) {
    parsed.kind = Visa_Resource::Kind::Gpib_Interface;
  } else {
    separator = rest.find("::");
    // The address may have at most two digits and must be 30 or less, so "31" is refused and "0"
    // is accepted. The "::INSTR" comparison includes the separator itself.
    if (separator == std::string_view::npos || !Parse_Number(rest.substr(0, separator), 2, &parsed.address) ||
        parsed.address > 30 || !Equal_Ignoring_Case(rest.substr(separator), "::INSTR"))
      return VI_ERROR_INV_RSRC_NAME;
    parsed.kind = Visa_Resource::Kind::Gpib_Instrument;
  }

  // The board is checked last, so a well-formed name on board 1 gets VI_ERROR_RSRC_NFOUND rather
  // than VI_ERROR_INV_RSRC_NAME.
  if (parsed.board != 0) return VI_ERROR_RSRC_NFOUND;
  *resource = parsed;
  return VI_SUCCESS;
}
