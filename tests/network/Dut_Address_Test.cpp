// The DUT address boxes of the receiver and generator tabs and the packet type.
#include "network/Dut_Address_Boxes.h"
#include "tests/network/Network_Fixture.h"
#include "tests/support/Panel_Controls.h"

#include <gmock/gmock.h>

using ::testing::ElementsAre;

class Dut_Address_Test : public Network_Fixture {
 protected:
  // Direct mode is chosen and the first address box is enabled and emptied, so each test types
  // into a blank, editable box.
  void SetUp() override {
    Network_Fixture::SetUp();
    boxes = form->Panel()->findChild<Dut_Address_Boxes*>();
    ASSERT_NE(boxes, nullptr);
    mac = boxes->txtMACAddress[0];
    ASSERT_NE(mac, nullptr);
    Panel_Control<QComboBox>(*form->Panel(), "cmbTestMode")->setCurrentText("Direct");
    mac->setEnabled(true);
    mac->clear();
  }
  Dut_Address_Boxes* boxes = nullptr;
  QLineEdit* mac = nullptr;
};

// The key filter drops the space and the g; Enter sends the twelve digits upper-cased after the
// status-setup prefix and stores them in the record and the box.
TEST_F(Dut_Address_Test, OnlyHexadecimalDigitsAreTypedAndEnterSendsThemInUpperCase) {
  QTest::keyClicks(mac, "00e0 98g f0fbcd");
  EXPECT_EQ(mac->text(), "00e098f0fbcd");
  QTest::keyClick(mac, Qt::Key_Return);
  EXPECT_THAT(Sent("MACADDR,"), ElementsAre("*CLS;*INE 32;*SRE 1;MEASCFG 1,MACADDR,00E098F0FBCD"));
  EXPECT_EQ(Test_Config.DUT_MAC_Address, "00E098F0FBCD");
  EXPECT_EQ(mac->text(), "00E098F0FBCD");
  EXPECT_TRUE(Messages().empty());
}

// Eleven digits give the length message, titled DUT Mac Address, and nothing is sent.
TEST_F(Dut_Address_Test, ElevenCharactersAreRefused) {
  QTest::keyClicks(mac, "00E098F0FBC");
  QTest::keyClick(mac, Qt::Key_Return);
  EXPECT_THAT(Messages(), ElementsAre("You must have 12 characters for the MAC address"));
  EXPECT_EQ(Last_Title(), "DUT Mac Address");
  EXPECT_TRUE(Sent("MACADDR,").empty());
}

// The keys are filtered, but a paste is not: nothing but the twelve digits may go out.
TEST_F(Dut_Address_Test, APastedAddressWithACommandInItIsRefused) {
  // Each pasted text fails the hexadecimal check, and the record keeps the 123456ABCDEF it held
  // before.
  for (const char* pasted : {"0011223;*RST", "00112233445\n", "00E098F0FBCZ"}) {
    SCOPED_TRACE(pasted);
    mac->setText(pasted);
    QTest::keyClick(mac, Qt::Key_Return);
    EXPECT_THAT(Messages(), ElementsAre("The MAC address must be 12 hexadecimal digits (0-9, A-F)."));
    EXPECT_TRUE(Sent("MACADDR,").empty());
    EXPECT_EQ(Test_Config.DUT_MAC_Address, "123456ABCDEF");
    ui().messages.clear();
  }
}

// Confirm(0) stores the upper-cased address with no instrument, and nothing goes on the wire.
TEST_F(Dut_Address_Test, InSimulationTheAddressIsKeptInTheRecord) {
  Link.Instrument_Connected = false;
  QTest::keyClicks(mac, "0290a1b2c3d4");
  boxes->Confirm(0);
  EXPECT_EQ(Test_Config.DUT_MAC_Address, "0290A1B2C3D4");
  EXPECT_TRUE(sim->Wire().empty());
}

// Broadcast sends the packet type, shows all Fs and disables the box; choosing the first type
// again restores the stored address and enables the box.
TEST_F(Dut_Address_Test, BroadcastShowsTheBroadcastAddressAndLocksTheBox) {
  Test_Config.DUT_MAC_Address = "00E098F0FBCD";
  boxes->optRxType[1]->click();
  EXPECT_THAT(Sent("PktType"), ElementsAre(::testing::HasSubstr("MEASCFG 1,PktType,Broadcast")));
  EXPECT_EQ(Test_Config.Rx_Packet_Type, "Broadcast");
  EXPECT_EQ(mac->text(), "FFFFFFFFFFFF");
  EXPECT_FALSE(mac->isEnabled());
  boxes->optRxType[0]->click();
  EXPECT_EQ(mac->text(), "00E098F0FBCD");
  EXPECT_TRUE(mac->isEnabled());
}
