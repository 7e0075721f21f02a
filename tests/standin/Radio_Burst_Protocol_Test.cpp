// The radio burst's payload on the bus protocol: what one side writes the other
// reads back, and a malformed payload is refused rather than half read.

#include "simulator/standin/Bus_Protocol.h"

#include <gtest/gtest.h>

namespace {

TEST(Radio_Burst_Payload, RoundTripsAndRefusesMalformedText) {
  Sim_Rx::Radio_Burst burst;
  ASSERT_TRUE(bus_protocol::Decode_Burst(bus_protocol::Encode_Burst({10000, 1772, 32, 5}), &burst));
  EXPECT_EQ(burst.packets, 10000);
  EXPECT_EQ(burst.length, 1772);
  EXPECT_EQ(burst.mcs, 32);
  EXPECT_EQ(burst.ppdu_type, 5);
  for (const char* bad : {"", "1,2,3", "1,2,3,4,5", "1,2,3,x", "1,,3,4", "1,2,3,4 "})
    EXPECT_FALSE(bus_protocol::Decode_Burst(bad, &burst)) << bad;
}

}  // namespace
