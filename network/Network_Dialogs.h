#pragma once
// The dialogs of the "Network Setup" page: the DHCP wait, IP properties with the
// adapter address list, network information and beacon configuration.

#include <QDialog>

#include <array>
#include <optional>
#include <vector>
#include <string>

struct Country_Band_Info;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QPushButton;

// "DHCP Server": waits up to a minute for the DUT to be given its IP address by the
// instrument, whose status byte bit 0 says so (armed by the DUT address command).
class frmIPAssigned : public QDialog {
  Q_OBJECT

 public:
  explicit frmIPAssigned(QWidget* parent = nullptr);
  // Shows the dialog for the whole wait; true when the address was assigned.
  // Not assigned: the instrument is told to stop offering it, and the user is told.
  static bool Wait_For_Assignment(QWidget* parent);

  QLabel* lblWaiting;
  QProgressBar* ProgressBar1;
  QPushButton* cmdAbort;

 protected:
  void closeEvent(QCloseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  bool Run_Wait();
  // About a second of window events, shorter when Abort is pressed.
  void Pause_A_Second();
  bool closing_allowed_ = false;
};

// "IP Properties": the DUT's address, the instrument's own address and mask in the
// test network, and whether the instrument assigns the DUT its address.
class frmIPSettings : public QDialog {
  Q_OBJECT

 public:
  explicit frmIPSettings(QWidget* parent = nullptr);
  static void Show_Modal(QWidget* parent);

  void Form_Load();
  void chkIPAuto_Click();
  void cmdAutoBaseIP_Click();
  void cmdListIPAddresses_Click();
  void OK_Click();
  // The checks; each puts the box's stored value back when it fails.
  bool Check_DUT_Address();
  bool Check_Subnet_Mask();
  bool Check_Base_Address();

  QCheckBox* chkIPAuto;
  QLineEdit* DUTIPAddr;
  QPushButton* cmdListIPAddresses;
  QLineEdit* SigGen_IPAddr;
  QLineEdit* SigGen_SubNet;
  QPushButton* cmdAutoBaseIP;
  QPushButton* cmdOK;

  std::array<bool, 3> changed{};  // DUT address, instrument address, mask

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
};

// One of this computer's network adapters: its IPv4 address (empty when it has
// none) and the description the system gives it.
struct Network_Adapter {
  std::string address;
  std::string description;
};

// Where the address list comes from.
class Network_Adapters {
 public:
  virtual ~Network_Adapters() = default;
  virtual std::vector<Network_Adapter> List() const = 0;
};

// This computer's adapters, as the system reports them at each call.
const Network_Adapters& Computer_Adapters();

// "IP Address list": an address of one of this computer's network adapters.
class frmlistip : public QDialog {
  Q_OBJECT

 public:
  explicit frmlistip(QWidget* parent = nullptr, const Network_Adapters& adapters = Computer_Adapters());
  // The address picked, empty when none was.
  static std::string Pick(QWidget* parent);

  void Load_List();
  void chkShowAll_Click();
  void cmdRelist_Click();
  void cmdRefresh_Click();
  void OK_Click();
  void List1_DblClick();

  QListWidget* List1;
  QCheckBox* chkShowAll;
  QPushButton* cmdRefresh;
  QPushButton* cmdRelist;
  QPushButton* cmdOK;
  std::string picked;

 private:
  const Network_Adapters& adapters_;
  bool loading_ = false;
};

// "Network Information": the instrument's and the DUT's addresses and the network's
// identity.
class frmNetworkInfo : public QDialog {
  Q_OBJECT

 public:
  explicit frmNetworkInfo(QWidget* parent = nullptr);
  static void Show_Modal(QWidget* parent);
  // "000B6B3562D7" as "00:0B:6B:35:62:D7".
  static std::string Pairs(const std::string& mac);

  std::array<QLabel*, 3> lblKR2270C{};  // MAC, IP address, subnet mask
  std::array<QLabel*, 2> lblDUT{};      // MAC, IP address
  std::array<QLabel*, 2> lblIdentity{}; // SSID, BSSID
};

// "Beacon Configuration": beacon interval, preamble, rate set, power-save and
// information-element settings of the network the instrument runs.
class frmBeacon : public QDialog {
  Q_OBJECT

 public:
  // The interval can be set only when the instrument is the access point.
  frmBeacon(QWidget* parent, bool access_point);
  static void Show_Modal(QWidget* parent, bool access_point);

  void Form_Load();
  void cmbCCIEFreqBand_Click();
  void OK_Click();
  // The band values in the boxes; false (after the message, with the failed box's
  // stored value back) when one is not valid.
  bool Check_Band_Values(int band);
  // 802.11's first channel numbers of a band of the country element.
  static bool First_Channel_Valid(int band, int channel);

  QComboBox* cmbOpRateSet;
  QLineEdit* BInterval;
  QComboBox* Preamble;
  std::array<QCheckBox*, 3> chkPowerSave{};
  QCheckBox* cckERPIEEnable;
  QCheckBox* chkCCIEEnable;
  QLineEdit* txtCCIECode;
  QComboBox* cmbCCIEFreqBand;
  QLineEdit* txtCCIE1stChan;
  QLineEdit* txtCCIENumChans;
  QLineEdit* txtCCIEMaxPower;
  QPushButton* cmdOK;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Show_Band(int band);
  // The band values in the boxes, once Check_Band_Values has passed them.
  Country_Band_Info Typed_Band_Values() const;
  void Send_All(std::optional<int> interval);
  int band_shown_ = 0;
  bool rate_changed_ = false;
  bool interval_changed_ = false;
  bool preamble_changed_ = false;
  bool power_save_changed_ = false;
};
