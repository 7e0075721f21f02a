// The error lists and messages the instrument error report reads after a failure.
#include "Sim_Bench.h"

#include "simulator/model/Sim_Errors.h"

#include <cstdio>
#include <set>

namespace {

// Field 2 of the reply is the measurement error list. Reading it also clears it, as the second
// read in the first test shows.
std::string Measurement_List(Sim_Bench& bench) { return Fields(bench.Query("MEASCFG? 1,ERRLST")).at(2); }

TEST(Error_Lists, CommandErrorIsListedWithTheFailingUnitAndClearedByReading) {
  Sim_Bench bench;
  bench.Send("*CLS;*ESE 57;*SRE 48;MEASCFG 1,BOGUS,1;*OPC");

  // The list is ten four-digit codes (40 characters), here with the unknown command's code 1001
  // first. The command error text and then the execution error text follow, each after a "!".
  EXPECT_EQ(Measurement_List(bench),
            "1001" + std::string(36, '0') + "!Command not recognised: MEASCFG 1 BOGUS 1!NO ERROR");
  // The first read emptied the list, so a second read gives forty zeros and NO ERROR in both text
  // slots.
  EXPECT_EQ(Measurement_List(bench), std::string(40, '0') + "!NO ERROR!NO ERROR");
}

TEST(Error_Lists, ExecutionErrorsGoToTheExecutionText) {
  Sim_Bench bench;
  bench.Send("MEASCFG 1,TXPWR,5");
  bench.Send("MEASCFG 1,WLANSTD,Q");
  // Codes stay in arrival order: 1012 from the first command, then 1011 from the second. Only the
  // execution text names the rejected WLANSTD value.
  EXPECT_EQ(Measurement_List(bench),
            "10121011" + std::string(32, '0') + "!NO ERROR!Parameter value not valid: MEASCFG 1 WLANSTD Q");
}

TEST(Error_Lists, SystemCommandErrorsGoToTheSystemList) {
  Sim_Bench bench;
  bench.Send("SYSCFG FOO");
  bench.Send("SYSCFG REF,SIDEWAYS");
  // The system list holds nine codes (36 characters), here 1001 then 1011. The measurement list
  // stays empty because system command errors go only to the system list.
  EXPECT_EQ(bench.Query("SYSCFG? ERRLST"), "SYSCFG ERRLST,10011011" + std::string(28, '0'));
  EXPECT_EQ(Measurement_List(bench).substr(0, 40), std::string(40, '0'));
}

TEST(Error_Lists, FullListKeepsTheOldestCodes) {
  Sim_Bench bench;
  bench.Send("MEASCFG 1,TXPWR,5");
  // One execution error plus eleven command errors make twelve. With ten slots, the last two 1001
  // codes are dropped rather than the first ones.
  for (int i = 0; i < 11; ++i) bench.Send("*FOO");
  EXPECT_EQ(Measurement_List(bench).substr(0, 40), "1012" + [] {
    std::string rest;
    for (int i = 0; i < 9; ++i) rest += "1001";
    return rest;
  }());
}

TEST(Error_Lists, ErrorMessageOfEveryCodeKeepsItsCommasInFieldFour) {
  Sim_Bench bench;
  for (const Error_Definition& error : Error_Definitions()) {
    char code[8];
    std::snprintf(code, sizeof code, "%X", static_cast<unsigned>(error.code));  // no leading zeros
    // The query sends the code without leading zeros, while the reply must echo it as four digits
    // in field 2.
    const std::string reply = bench.Query(std::string("*CLS;*ESE 57;*SRE 49;MEASCFG? 1,ERRMESS,") + code);
    ASSERT_EQ(reply.rfind("ERRMESS", 0), 0u) << reply;
    // Splitting into at most five fields keeps the message's own commas inside field 4.
    const std::vector<std::string> fields = Fields(reply, 5);
    ASSERT_EQ(fields.size(), 5u) << reply;
    EXPECT_EQ(fields[2], Hex4(error.code));
    EXPECT_EQ(fields[4], Error_Message_Text(error));
    EXPECT_NE(fields[4].find(','), std::string::npos) << "message texts carry commas";
  }
}

TEST(Error_Lists, CodesAreUniqueAndSummariesFitTheRemoteTexts) {
  std::set<std::uint16_t> codes;
  for (const Error_Definition& error : Error_Definitions()) {
    EXPECT_TRUE(codes.insert(error.code).second) << Hex4(error.code);
    // Summaries appear in the remote texts, where comma, "!" and ";" separate fields, list entries
    // and commands, so no summary may contain them.
    EXPECT_EQ(std::string(error.summary).find_first_of(",!;"), std::string::npos) << error.summary;
  }
  // The radio link and aborted measurement codes checked by other tests must be defined.
  EXPECT_TRUE(codes.count(0x120D) && codes.count(0x2004));
}

TEST(Error_Lists, InjectedRadioErrorCarriesItsText) {
  Sim_Bench bench;
  bench.Send("*ESE 57;*SRE 48");
  bench.instrument.Inject_Error(Error_Code::Radio_Link, "Reference radio not responding");

  EXPECT_TRUE(bench.Srq());
  EXPECT_EQ(bench.Query("*ESR?"), "8");
  EXPECT_EQ(Measurement_List(bench).substr(0, 8), "120D0000");
  EXPECT_EQ(Fields(bench.Query("MEASCFG? 1,RADIOERR")).at(3), "Reference radio not responding");
  // Reading RADIOERR clears it: the second read gives code 0000 and an empty text.
  EXPECT_EQ(bench.Query("MEASCFG? 1,RADIOERR"), "MEASCFG 1,RADIOERR,0000,");
}

TEST(Error_Lists, InjectedSystemErrorLandsInTheSystemList) {
  Sim_Bench bench;
  bench.instrument.Inject_Error(Error_Code::Reference_Unlocked);
  // The unlocked reference error goes to the nine-code system list, not to the measurement list.
  EXPECT_EQ(bench.Query("SYSCFG? ERRLST"), "SYSCFG ERRLST,3002" + std::string(32, '0'));
}

TEST(Error_Lists, UnknownCodeStillGetsAMessage) {
  Sim_Bench bench;
  EXPECT_EQ(Fields(bench.Query("MEASCFG? 1,ERRMESS,7777"), 5).at(3), "UNKNOWN");
  // A code that is not hex is refused with no reply. *ESR? then reads 16, the same as for an
  // unknown measurement group.
  bench.Send("MEASCFG? 1,ERRMESS,XYZ");
  EXPECT_TRUE(bench.Nothing_To_Read());
  EXPECT_EQ(bench.Query("*ESR?"), "16");
}

}  // namespace
