#pragma once
// The firmware loader's one window: check the instrument's identity at a GPIB
// address, pick the folder of a firmware release, and send its files block by block.
// The transfer runs inside the Start Transfer handler and lets window events run
// between bus operations (the timer, the close question).

#include <QWidget>

#include <cstdint>
#include <string>
#include <vector>

class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QPushButton;
class QTimer;

class KR2270C_Bootload : public QWidget {
  Q_OBJECT

 public:
  explicit KR2270C_Bootload(QWidget* parent = nullptr);

  // Start-up: interface clear, the stored drive and folder, the file list, and the
  // command line's address (which runs the ID check at once).
  void Load(const std::vector<std::string>& arguments);

  // Event handlers.
  void setaddr_Click();
  void BootloadButton_Click();
  void TransferTimer_Timer();
  void Drive1_Change();
  void Dir1_Change();

  // The folder list moves to `folder` (as a double click in it does).
  void Set_Folder(const QString& folder);
  QString Folder() const { return folder_; }

  void Build_File_List();
  bool TransferFile(const std::string& folder, const std::string& name, std::uint64_t length);

  // Window state.
  std::int16_t Loader_Address = 25;
  std::int16_t Loader_Board = 0;
  bool Transferring = false;
  bool Checking = false;
  std::int32_t Transfer_Seconds = 0;
  std::string Source_Folder;
  std::vector<std::string> File_List;
  double Total_Bytes = 0;

 signals:
  // The program must end at once with this exit code: the bus library refused us,
  // or the window closed while an exchange was still running its events.
  void End_Program(int code);

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void Build_Controls();
  void Connect_Handlers();
  void Fill_Folder_List();
  void Read_Settings();
  void Save_Settings();
  void Set_Controls_Locked(bool locked);
  void Show_Id_Check_Wanted();
  void Set_Highlight(bool shown);
  bool Check_Id();

  bool Wait_For_Reply(int timeout_ms, int address, int board);
  int Read_Status_Byte();
  int Read_ESR();
  std::string Read_Error_Lists();
  bool Send_Block(const std::string& block, bool first);

  QLineEdit* addrtext_ = nullptr;
  QPushButton* setaddr_ = nullptr;
  QLabel* lblIDCheck_ = nullptr;
  QFrame* shpHighlight_ = nullptr;
  QComboBox* Drive1_ = nullptr;
  QLabel* lblFolder_ = nullptr;
  QListWidget* Dir1_ = nullptr;
  QPushButton* BootloadButton_ = nullptr;
  QLabel* ErrorLabel_ = nullptr;
  QLabel* Fileinprogress_ = nullptr;
  QLabel* TotalFiles_ = nullptr;
  QLabel* ErrorDetail_ = nullptr;
  QLabel* FileTimeTaken_ = nullptr;
  QProgressBar* ProgressBar2_ = nullptr;
  QProgressBar* ProgressBar1_ = nullptr;
  QTimer* TransferTimer_ = nullptr;
  QString folder_;
};
