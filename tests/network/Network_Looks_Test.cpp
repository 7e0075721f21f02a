// Renders the tab and the dialogs to PNG files for a look by eye when
// QUORVEL_SHOTS_DIR names a folder; otherwise only checks that nothing is clipped
// away (every button is at least as large as its caption needs).
#include "network/Network_Dialogs.h"
#include "tests/network/Network_Fixture.h"

#include <QDir>
#include <QProgressBar>
#include <QPushButton>

namespace {

void Save(QWidget* widget, const char* name) {
  // mkpath runs first so a missing folder does not make save fail; grab captures the widget as
  // currently laid out.
  const QString folder = qEnvironmentVariable("QUORVEL_SHOTS_DIR");
  if (folder.isEmpty()) return;
  QDir().mkpath(folder);
  widget->grab().save(folder + "/" + name + ".png");
}

// Hidden buttons are skipped; a visible button narrower than its caption's horizontal advance
// fails and is reported by object name.
void Expect_Captions_Fit(QWidget* widget) {
  for (QPushButton* button : widget->findChildren<QPushButton*>()) {
    if (!button->isVisibleTo(widget)) continue;
    EXPECT_GE(button->width(), button->fontMetrics().horizontalAdvance(button->text()))
        << button->objectName().toStdString();
  }
}

}  // namespace

class Network_Looks_Test : public Network_Fixture {};

// Scanning and listing addresses fills the join tab before it is measured and saved; the create
// layout is then shown, and each dialog is sized and shown so its geometry is real before the
// check.
TEST_F(Network_Looks_Test, TabAndDialogs) {
  form->show();
  page->Scan_Button->click();
  page->Get_MAC_Add->click();
  QApplication::processEvents();
  Expect_Captions_Fit(page);
  Save(form->Panel(), "network_tab_join");
  Save(form.get(), "network_main_window");
  page->AdHocDUT->click();
  page->SSID_Create->setText("BENCH_NET");
  page->Setup_Network->click();
  page->Command3->click();
  QApplication::processEvents();
  Save(form->Panel(), "network_tab_create");

  frmIPSettings ip(page);
  ip.adjustSize();
  ip.show();
  Expect_Captions_Fit(&ip);
  Save(&ip, "ip_properties");
  const Fixed_Adapters adapters({{"192.168.4.20", "Intel(R) Wireless-AC 9560 160MHz"},
                                 {"10.1.1.5", "Ethernet Connection I219-LM"}});
  frmlistip list(page, adapters);
  list.adjustSize();
  list.show();
  Expect_Captions_Fit(&list);
  Save(&list, "ip_address_list");
  frmIPAssigned dhcp(page);
  // Sets 23 so the bar is partly filled in the picture; this dialog gets no caption check.
  dhcp.ProgressBar1->setValue(23);
  dhcp.adjustSize();
  dhcp.show();
  Save(&dhcp, "dhcp_server");
  Test_Config.DUT_MAC_Address = "00E098F0FBCD";
  // Mode 1 plus a stored DUT MAC make the information dialog show formatted live values.
  App.Operating_Mode = 1;
  frmNetworkInfo info(page);
  info.adjustSize();
  info.show();
  Expect_Captions_Fit(&info);
  Save(&info, "network_info");
  frmBeacon beacon(page, true);
  beacon.adjustSize();
  beacon.show();
  Expect_Captions_Fit(&beacon);
  Save(&beacon, "beacon");
}
