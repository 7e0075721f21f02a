// The loader against the simulator program, through the stand-in NI-488.2 library
// the way the program loads a vendor's.
#include "link/GpibPort.h"
#include "loader/KR2270C_Bootload.h"
#include "tests/support/Scripted_Ui_Services.h"
#include "tests/support/Simulator_Process.h"

#include <QFile>
#include <QLabel>
#include <QSettings>
#include <QTemporaryDir>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

// One loader run against a live simulator process, reached through the address in
// QUORVEL_SIMULATOR and the loaded GPIB library installed as the port's API. Settings go to a
// temporary store and a temporary folder holds three firmware files.
struct Live_Loader {
  explicit Live_Loader(std::vector<std::string> arguments)
      : simulator(std::move(arguments)), endpoint("QUORVEL_SIMULATOR", simulator.Endpoint()), gpib(copies.Gpib()) {
    ui->real_time = true;
    // Clears the shared port state that an earlier test may have left.
    Gpib = {};
    GpibPort::Use_Api(&gpib.api);
    // Settings the window remembers go to the temporary store rather than the user's own.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, store.path());
    // Worked example: the files are 5000, 10000 and 15000 bytes, each made of the single byte
    // value '\n' + i; at 8192 bytes a block, the last file takes two blocks, which gives "Block: 2
    // of 2" below.
    for (int i = 0; i < 3; ++i) {
      QFile file(folder.filePath(QString("part%1.bin").arg(i)));
      EXPECT_TRUE(file.open(QIODevice::WriteOnly));
      file.write(QByteArray(5000 * (i + 1), static_cast<char>('\n' + i)));
    }
  }
  // The window goes first, while the library is still installed, and the API is removed before the
  // members holding the library are destroyed.
  ~Live_Loader() {
    window.reset();
    GpibPort::Use_Api(nullptr);
  }
  std::string Text(const char* name) { return window->findChild<QLabel*>(name)->text().toStdString(); }
  void Open() {
    window = std::make_unique<KR2270C_Bootload>();
    // A run here must never end the program, so any End_Program signal fails the test.
    QObject::connect(window.get(), &KR2270C_Bootload::End_Program, [](int) { ADD_FAILURE() << "the program ended"; });
    // Passing address 25 as an argument runs the ID check as the window loads.
    window->Load({"25"});
    window->Set_Folder(folder.path());
  }

  Scripted_Ui_Scope ui;
  Simulator_Process simulator;
  Scoped_Env endpoint;
  Library_Copies copies;
  Loaded_Gpib_Library gpib;
  QTemporaryDir folder;
  QTemporaryDir store;
  std::unique_ptr<KR2270C_Bootload> window;
};

TEST(Bootload_End_To_End, ChecksTheInstrumentAndSendsTheRelease) {
  Live_Loader live({});
  ASSERT_TRUE(live.simulator.Running() && live.gpib.Compatible());
  live.Open();
  EXPECT_EQ(live.Text("lblIDCheck"), "ID: KR2270C    SN: KR0123456    FW: 11.20");
  live.window->BootloadButton_Click();
  // The stream runs only when the check fails, so front() is read only when there is a message.
  EXPECT_TRUE(live.ui->messages.empty()) << live.ui->messages.front().text;
  EXPECT_EQ(live.Text("ErrorLabel"), "Status: Finished, No errors");
  EXPECT_EQ(live.Text("TotalFiles"), "File: 3 of 3");
  EXPECT_EQ(live.Text("ErrorDetail"), "Block: 2 of 2");
  // A screenshot is saved only when this variable names a folder.
  if (const char* folder = std::getenv("QUORVEL_SCREENSHOTS"))
    live.window->grab().save(QString(folder) + "/KR2270C_Bootload.png");
}

// A block the instrument refuses, and one that never reaches it although the
// "*OPC?" read-back would still answer: either ends the transfer there.
struct Failed_Block {
  const char* name;
  // These arguments are passed to the simulator process to set up the fault.
  std::vector<std::string> simulator_arguments;
  // Every message the run shows, in order; comparing the whole list also checks how many there
  // are.
  std::vector<std::string> messages;
  const char* file_line;
  const char* block_line;
};

class Bootload_Failed_Block : public ::testing::TestWithParam<Failed_Block> {};

TEST_P(Bootload_Failed_Block, EndsTheTransferWithItsMessages) {
  const Failed_Block& row = GetParam();
  Live_Loader live(row.simulator_arguments);
  ASSERT_TRUE(live.simulator.Running() && live.gpib.Compatible());
  live.Open();
  live.window->BootloadButton_Click();
  std::vector<std::string> texts;
  for (const Recorded_Message& message : live.ui->messages) texts.push_back(message.text);
  EXPECT_EQ(texts, row.messages);
  EXPECT_EQ(live.Text("ErrorLabel"), "Status: Transfer Errors");
  EXPECT_EQ(live.Text("TotalFiles"), row.file_line);
  EXPECT_EQ(live.Text("ErrorDetail"), row.block_line);
}

// The refused block ends the run in the second file; the failed write ends it in the first.
INSTANTIATE_TEST_SUITE_P(
    Bootload_End_To_End, Bootload_Failed_Block,
    ::testing::Values(Failed_Block{"refused_block", {"--boot-refuse-block", "2", "--io-timeout-ms", "300"},
                                   {"Timed out (EABO) on reading back *OPC?", "Could not setup device"},
                                   "File: 2 of 3", "Block Transfer error: 2"},
                      Failed_Block{"failed_write", {"--boot-write-fails"},
                                   {"GPIB bus error (EBUS) on writing the block", "Could not setup device"},
                                   "File: 1 of 3", "Block Transfer error: 1"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
