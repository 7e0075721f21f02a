/*
 * Tests Parse_Command_Line on option-heavy lines, on legacy start-up words and on a table of
 * refusals matched by message substring. It also tests that help takes precedence, and tests
 * Parse_Resource against accepted and refused resource names.
 */
#include "app/Command_Line.h"

#include <gmock/gmock.h>

namespace {

using ::testing::HasSubstr;

Parsed_Command_Line Parse(std::vector<std::string> arguments) { return Parse_Command_Line(arguments); }

TEST(Command_Line, ScriptedRunOptions) {
  // "--settings=a b.qvs" checks the name=value form with a space kept inside a single argument.
  // The bare "RFLEVEL" at the end stays a word.
  const Parsed_Command_Line parsed =
      Parse({"ncw", "--connect", "TCPIP0::bench7::INSTR", "--settings=a b.qvs", "--run", "per-search", "--count", "3",
             "--duration", "2.5", "--results", "r.jsonl", "--plots", "out", "--headless", "RFLEVEL"});
  ASSERT_EQ(parsed.Error, "");
  const Command_Line& line = parsed.Line;
  // Words keeps the non-option arguments in their original order, including the program name.
  EXPECT_EQ(line.Words, (std::vector<std::string>{"ncw", "RFLEVEL"}));
  EXPECT_EQ(line.Connect, "TCPIP0::bench7::INSTR");
  EXPECT_EQ(line.Settings, "a b.qvs");
  EXPECT_EQ(line.Run, "per-search");
  EXPECT_EQ(line.Count, 3);
  EXPECT_DOUBLE_EQ(line.Duration, 2.5);
  EXPECT_EQ(line.Results, "r.jsonl");
  EXPECT_EQ(line.Plots, "out");
  EXPECT_TRUE(line.Headless);
  EXPECT_TRUE(line.Scripted());
}

// The start-up words of old keep working, whatever they look like, as long as no
// scripted run asks for strictness.
TEST(Command_Line, WordsStayWords) {
  // "--results" is still taken as an option here, while the unknown "--ZQV" and "-x" are kept as
  // words without an error.
  const Parsed_Command_Line parsed = Parse({"RFLEVEL", "--ZQV", "-x", "--results", "log.csv"});
  EXPECT_EQ(parsed.Error, "");
  EXPECT_EQ(parsed.Line.Words, (std::vector<std::string>{"RFLEVEL", "--ZQV", "-x"}));
  EXPECT_FALSE(parsed.Line.Scripted());
  EXPECT_EQ(parsed.Line.Results, "log.csv");
}

TEST(Command_Line, Refusals) {
  const std::string gpib = "GPIB0::25::INSTR";
  // Each case pairs an argument list with a piece of the expected error message. Rewording a
  // message must keep these pieces, or the case fails.
  const struct {
    std::vector<std::string> arguments;
    const char* said;
  } cases[] = {
      {{"--run", "tx"}, "give --connect too"},
      {{"--connect", gpib, "--run", "rx"}, "--run takes tx, per or per-search"},
      {{"--connect", gpib, "--run", "tx", "--count", "0"}, "--count takes a whole number from 1"},
      {{"--connect", gpib, "--run", "tx", "--count", "2.5"}, "--count takes a whole number"},
      {{"--connect", gpib, "--run", "tx", "--count", "99999999999"}, "--count takes a whole number"},
      {{"--connect", gpib, "--run", "tx", "--duration", "-1"}, "--duration takes a number of seconds"},
      {{"--connect", gpib, "--run", "tx", "--duration", "nan"}, "--duration takes a number of seconds"},
      {{"--connect", gpib, "--run", "tx", "--count"}, "--count needs a value"},
      {{"--connect", gpib, "--run", "tx", "--results="}, "--results needs a value"},
      {{"--connect", gpib, "--run", "tx", "--run", "per"}, "--run is given twice"},
      {{"--connect", gpib, "--run", "tx", "--cuont", "5"}, "unknown option --cuont"},
      {{"--connect", "ASRL1::INSTR"}, "--connect takes a resource"},
      {{"--count", "5"}, "--count belongs to a scripted run"},
      {{"--headless"}, "--headless belongs to a scripted run"},
      {{"--headless=yes"}, "--headless takes no value"},
  };
  for (const auto& c : cases) {
    // Labels any failure with the argument list of the case that produced it.
    SCOPED_TRACE(::testing::PrintToString(c.arguments));
    EXPECT_THAT(Parse(c.arguments).Error, HasSubstr(c.said));
  }
}

TEST(Command_Line, HelpWinsOverEverythingElse) {
  // An invalid run value given before "--help" still leaves Help set. Error is not checked here.
  const Parsed_Command_Line parsed = Parse({"--run", "nonsense", "--help"});
  EXPECT_TRUE(parsed.Line.Help);
  EXPECT_THAT(Command_Line_Help(), HasSubstr("--run tx|per|per-search"));
}

TEST(Command_Line, Resources) {
  // Unlike Parse_Visa_Resource, these cases accept a missing board ("gpib::1") and board 1. They
  // refuse address 0, address 31, the INTFC form, the SOCKET form and the empty string.
  const struct {
    const char* text;
    std::optional<Connect_Target> target;
  } cases[] = {
      {"GPIB0::25::INSTR", Connect_Target{false, 25, ""}},
      {"gpib::1", Connect_Target{false, 1, ""}},
      {"GPIB1::30::INSTR", Connect_Target{false, 30, ""}},
      {"GPIB0::31::INSTR", std::nullopt},
      {"GPIB0::0::INSTR", std::nullopt},
      {"GPIB0::INTFC", std::nullopt},
      {"TCPIP0::192.168.1.20::INSTR", Connect_Target{true, 0, "192.168.1.20"}},
      {"tcpip::A0123456", Connect_Target{true, 0, "A0123456"}},
      {"TCPIP0::host::5025::SOCKET", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const std::optional<Connect_Target> target = Parse_Resource(c.text);
    // ASSERT ends the case when the results differ in having a value, so the dereferences below
    // run only when both have one.
    ASSERT_EQ(target.has_value(), c.target.has_value());
    if (!target) continue;
    EXPECT_EQ(target->Lan, c.target->Lan);
    EXPECT_EQ(target->Gpib_Address, c.target->Gpib_Address);
    EXPECT_EQ(target->Host, c.target->Host);
  }
}

}  // namespace
