// Rows of the DUT network link, IP addressing, beacon and country information, and
// the path loss actions. Scan results and path loss tables are computed replies
// (Sim_Queries.cpp).
#include "simulator/model/Sim_Row_Builders.h"

using namespace Row_Builders;

std::vector<Setting_Row> Network_Rows() {
  return {
      {M, "NWTYPE", "", RW, CMD, {Word("ADHOC", "ADHOC|AP|STA")}},
      // Length, then the SSID itself, which may hold commas.
      {M, "NWSSID", "", RW, CMD, {Integer("9", 0, 32), Rest_Of_Command(Text("KRTESTNET", 0, 32))}},
      {M, "BSSID", "", RO, CMD, {Hex("000B6B01E2A7", 12)}},
      {M, "DUTIP", "", RW, CMD, {Address("192.0.0.2")}},
      // The instrument's own address and mask in the test network.
      {M, "IPPARMS", "", RW, CMD, {Address("192.0.0.1"), Address("255.255.255.0")}},
      {M, "IPPROP", "", RW, CMD, {Word("MANUAL", "AUTO|MANUAL")}},
      {M, "BEACONINT", "", RW, CMD, {Integer("100", 20, 1000)}},
      {M, "OPERRATESET", "", RW, CMD, {Word("ALL", "ALL|MULTIPLE|SINGLE")}},
      // Bits: 0..2 more-data indication in TIM, data and beacon frames, 3 ERP element.
      {M, "DRVCFG", "", RW, CMD, {Integer("0", 0, 15)}},
      {M, "COUNTRY,STATE", "", RW, CMD, {Word("DISABLE", "ENABLE|DISABLE")}},
      {M, "COUNTRY,REGION", "", RW, CMD, {Text("US", 2, 3)}},
      // Maximum power (dBm), first channel, number of channels; the first channel is
      // checked against its band.
      {M, "COUNTRY,#", "2PT4GHZ|5GHZB1|5GHZB2|5GHZB3", RW, CMD,
       {Number("20.0", -10, 30, 1), Integer("1", 1, 165), Integer("11", 1, 24)}},
      {M, "SCAN", "", WO, CMD, {}},
      {M, "NWSELECT", "", WO, CMD, {Integer("1", 1, 64)}},
      // Stops offering the DUT its IP address.
      {M, "ABORT", "", WO, CMD, {}},

      // Path loss per channel and direction, for the band of the standard in force.
      {M, "PATHADD", "", WO, CMD, {Integer("1", 1, 196), Number("0.0", 0, 100, 2), Word("TX", "TX|RX")}},
      {M, "PATHDEL", "", WO, CMD, {Integer("1", 1, 196), Word("TX", "TX|RX")}},
      {M, "PATHSTATE", "", RW, CMD, {Word("OFF", "ON|OFF")}},
  };
}
