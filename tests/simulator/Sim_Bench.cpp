/*
 * Cuts fields at successive commas until limit - 1 have been taken or no comma is left, then
 * appends the rest as the final field. As a result, an empty reply or a trailing comma still
 * yields a last empty field, and a limit of 0 or 1 keeps the reply whole.
 */
#include "Sim_Bench.h"

std::vector<std::string> Fields(const std::string& reply, std::size_t limit) {
  std::vector<std::string> fields;
  std::size_t start = 0;
  while (fields.size() + 1 < limit) {
    const std::size_t comma = reply.find(',', start);
    if (comma == std::string::npos) break;
    fields.push_back(reply.substr(start, comma - start));
    start = comma + 1;
  }
  fields.push_back(reply.substr(start));
  return fields;
}

std::vector<std::string> Fields(const std::string& reply) { return Fields(reply, std::string::npos); }
