// Scripted runs as a production line starts them: the Quorvel program itself,
// headless, against the simulator program through the stand-in NI-488.2 library,
// with the results file, the exit status and standard error checked.

#include "tests/support/Simulator_Process.h"
#include "tests/support/Test_Files.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QStringList>
#include <QTemporaryDir>

#include <gmock/gmock.h>

#include <chrono>
#include <csignal>
#include <thread>

namespace {

using ::testing::HasSubstr;

// The file has that many lines (the header counts), within half a minute.
bool Wait_For_Lines(const std::string& path, std::size_t count);

struct Finished_Run {
  int exit_code = -1;
  std::string errors;
};

class Scripted_Run_End_To_End : public ::testing::Test {
 protected:
  // The simulator powers on in network mode; a bench script measures directly.
  std::string Direct_Settings() {
    return Write_Test_File(dir.filePath("direct.qvs"), "WLANSTD= B\r\nCHANNEL= 6\r\nTESTMODE= DIRECT\r\n");
  }

  // `program_folder`: where Quorvel is started from, the build's by default.
  void Start(Simulator_Process& simulator, QStringList arguments, std::string program_folder = {}) {
    ASSERT_TRUE(simulator.Running());
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // An installed program finds its files itself.
    if (!program_folder.empty()) environment.remove("QUORVEL_PROGRAM_DIR");
    if (program_folder.empty()) program_folder = Program_Dir();
    environment.insert("QUORVEL_SIMULATOR", QString::fromStdString(simulator.Endpoint()));
    environment.insert("QUORVEL_GPIB_LIBRARY", QString::fromStdString(Program_Dir() + "/libkr2270x_standin_gpib.so"));
    environment.insert("QUORVEL_VISA_LIBRARY", QString::fromStdString(Program_Dir() + "/libkr2270x_standin_visa.so"));
    environment.remove("QT_QPA_PLATFORM");
    // The program's own file dialogs remember folders: keep them out of the user's.
    environment.insert("XDG_CONFIG_HOME", dir.filePath("config"));
    environment.insert("XDG_DATA_HOME", dir.filePath("data"));
    program.setProcessEnvironment(environment);
    arguments << "--headless";
    program.start(QString::fromStdString(program_folder + "/Quorvel"), arguments);
    ASSERT_TRUE(program.waitForStarted(5000));
  }

  Finished_Run Finish(int limit_ms = 60000) {
    if (!program.waitForFinished(limit_ms)) {
      program.kill();
      program.waitForFinished(3000);
      ADD_FAILURE() << "the scripted run did not end within " << limit_ms << " ms";
    }
    return {program.exitStatus() == QProcess::NormalExit ? program.exitCode() : -1,
            program.readAllStandardError().toStdString()};
  }

  Finished_Run Run(Simulator_Process& simulator, const QStringList& arguments) {
    Start(simulator, arguments);
    return Finish();
  }

  QStringList Connected(const std::string& run, const std::string& results) {
    return {"--connect", "GPIB0::25::INSTR", "--settings", QString::fromStdString(Direct_Settings()),
            "--run",     QString::fromStdString(run), "--results", QString::fromStdString(results)};
  }

  std::string Path(const char* name) { return dir.filePath(name).toStdString(); }

  // A transmitter run that goes on, started and seen to have written two cycles.
  void Start_Long_Run(Simulator_Process& simulator, const char* results, const QStringList& limit) {
    Start(simulator, Connected("tx", Path(results)) + limit);
    ASSERT_TRUE(Wait_For_Lines(Path(results), 3));
  }

  QTemporaryDir dir;
  QProcess program;
};

std::vector<std::string> Split(const std::string& text, char separator) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  for (std::size_t end; (end = text.find(separator, start)) != std::string::npos; start = end + 1)
    parts.push_back(text.substr(start, end - start));
  parts.push_back(text.substr(start));
  return parts;
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines = Split(text, '\n');
  EXPECT_EQ(lines.back(), "") << "the file ends inside a line";
  lines.pop_back();
  return lines;
}

int Count(const std::string& text, const std::string& part) {
  int count = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++count;
  return count;
}

// The cells of a CSV line whose cells hold no quotes (as every result does).
std::vector<std::string> Cells(const std::string& line) { return Split(line, ','); }

bool Wait_For_Lines(const std::string& path, std::size_t count) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (std::chrono::steady_clock::now() < deadline) {
    if (QFile::exists(QString::fromStdString(path)) && Lines(Read_Test_File(path)).size() >= count) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return false;
}

// Every line of the log has the header's columns; returns the number of rows.
std::size_t Expect_Whole_Rows(const std::string& path) {
  const std::vector<std::string> lines = Lines(Read_Test_File(path));
  EXPECT_GE(lines.size(), 3u);
  if (lines.empty()) return 0;
  for (const std::string& line : lines) EXPECT_EQ(Cells(line).size(), Cells(lines.front()).size()) << line;
  return lines.size() - 1;
}

std::string Cell(const std::vector<std::string>& header, const std::vector<std::string>& row, const std::string& title) {
  const auto at = std::find(header.begin(), header.end(), title);
  return at == header.end() || static_cast<std::size_t>(at - header.begin()) >= row.size()
             ? "<no column " + title + ">"
             : row[static_cast<std::size_t>(at - header.begin())];
}

TEST_F(Scripted_Run_End_To_End, TransmitterRunWritesEachCycleAndPasses) {
  Simulator_Process simulator;
  QStringList arguments = Connected("tx", Path("tx.csv"));
  arguments << "--count" << "3" << "--plots" << dir.filePath("plots");
  const Finished_Run run = Run(simulator, arguments);

  EXPECT_EQ(run.exit_code, 0) << run.errors;
  const std::vector<std::string> lines = Lines(Read_Test_File(Path("tx.csv")));
  ASSERT_EQ(lines.size(), 4u) << run.errors;
  const std::vector<std::string> header = Cells(lines[0]);
  for (int cycle = 1; cycle <= 3; ++cycle) {
    SCOPED_TRACE(cycle);
    const std::vector<std::string> row = Cells(lines[static_cast<std::size_t>(cycle)]);
    EXPECT_EQ(row.size(), header.size());
    EXPECT_EQ(Cell(header, row, "Test"), "tx");
    EXPECT_EQ(Cell(header, row, "Cycle"), std::to_string(cycle));
    EXPECT_EQ(Cell(header, row, "Test mode"), "DIRECT");
    EXPECT_EQ(Cell(header, row, "Channel"), "6");
    EXPECT_THAT(Cell(header, row, "Gate 1 peak power (dBm)"), ::testing::MatchesRegex("-?[0-9]+\\.[0-9]+"));
    EXPECT_EQ(Cell(header, row, "Gate 1 spectral mask"), "PASS");
    EXPECT_EQ(Cell(header, row, "Passed"), "yes");
  }
  // The power profile is shown by default: its picture of each cycle, and at the
  // end its picture and its plot file.
  EXPECT_GT(QFileInfo(dir.filePath("plots/PowProfile.png")).size(), 0);
  EXPECT_GT(QFileInfo(dir.filePath("plots/PowProfile.csv")).size(), 0);
  const QStringList cycle_pictures =
      QDir(dir.filePath("plots")).entryList({"PowProfile_*.png"}, QDir::Files, QDir::Name);
  EXPECT_EQ(cycle_pictures, QStringList({"PowProfile_1.png", "PowProfile_2.png", "PowProfile_3.png"}));
  for (const QString& picture : cycle_pictures)
    EXPECT_FALSE(QImage(dir.filePath("plots/" + picture)).isNull()) << picture.toStdString();
}

TEST_F(Scripted_Run_End_To_End, ReceiverRunsWriteJsonLines) {
  const struct {
    const char* run;
    int least_rows;
  } cases[] = {{"per", 2}, {"per-search", 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.run);
    Simulator_Process simulator;
    const std::string results = Path((std::string(c.run) + ".jsonl").c_str());
    QStringList arguments = Connected(c.run, results);
    if (std::string(c.run) == "per") arguments << "--count" << "2";
    const Finished_Run run = Run(simulator, arguments);

    EXPECT_EQ(run.exit_code, 0) << run.errors;
    const std::vector<std::string> lines = Lines(Read_Test_File(results));
    ASSERT_GE(lines.size(), static_cast<std::size_t>(c.least_rows)) << run.errors;
    if (std::string(c.run) == "per") {
      EXPECT_EQ(lines.size(), 2u);
    }
    for (const std::string& line : lines) {
      const QJsonObject record = QJsonDocument::fromJson(QByteArray::fromStdString(line)).object();
      EXPECT_EQ(record["test"].toString().toStdString(), c.run);
      EXPECT_TRUE(record["passed"].toBool());
      bool result_found = false;
      for (const auto value : record["values"].toArray()) {
        const QJsonObject field = value.toObject();
        if (field["name"] == "Rx result") {
          result_found = field["value"].isDouble() && field["unit"] == "%";
        }
      }
      EXPECT_TRUE(result_found) << line;
    }
  }
}

// Every result group flagged invalid: the cycle is written, and its verdicts fail it.
TEST_F(Scripted_Run_End_To_End, InvalidVerdictEndsWithStatusOne) {
  Simulator_Process simulator({"--meas-invalid"});
  const Finished_Run run = Run(simulator, Connected("tx", Path("invalid.csv")));

  EXPECT_EQ(run.exit_code, 1) << run.errors;
  const std::vector<std::string> lines = Lines(Read_Test_File(Path("invalid.csv")));
  ASSERT_EQ(lines.size(), 2u);
  const std::vector<std::string> header = Cells(lines[0]), row = Cells(lines[1]);
  EXPECT_EQ(Cell(header, row, "Gate 1 spectral mask"), "Inv");
  EXPECT_EQ(Cell(header, row, "Gate 1 peak power (dBm)"), "Inv");
  EXPECT_EQ(Cell(header, row, "Passed"), "no");
  EXPECT_THAT(run.errors, HasSubstr("a verdict failed"));
}

// The instrument goes away during a long run: the program says why, ends with
// status 2, and the file holds whole lines only.
TEST_F(Scripted_Run_End_To_End, LostLinkEndsWithStatusTwo) {
  Simulator_Process simulator;
  ASSERT_NO_FATAL_FAILURE(Start_Long_Run(simulator, "lost.csv", {"--count", "1000"}));
  simulator.Kill();
  const Finished_Run run = Finish(30000);

  EXPECT_EQ(run.exit_code, 2) << run.errors;
  // Told once; reconnecting is answered No, so no connect is tried.
  EXPECT_EQ(Count(run.errors, "Quorvel: Connection Lost: "), 1) << run.errors;
  EXPECT_EQ(Count(run.errors, "Unable to connect"), 0) << run.errors;
  EXPECT_LT(Expect_Whole_Rows(Path("lost.csv")), 1001u);
}

TEST_F(Scripted_Run_End_To_End, InterruptEndsAfterTheCurrentCycle) {
  Simulator_Process simulator;
  ASSERT_NO_FATAL_FAILURE(Start_Long_Run(simulator, "stopped.csv", {"--duration", "120"}));
  const auto interrupted = std::chrono::steady_clock::now();
  ::kill(static_cast<pid_t>(program.processId()), SIGINT);
  const Finished_Run run = Finish(20000);

  EXPECT_EQ(run.exit_code, 0) << run.errors;
  EXPECT_LT(Elapsed_Ms(interrupted), 10000);
  EXPECT_THAT(run.errors, HasSubstr("stopping after the current cycle"));
  Expect_Whole_Rows(Path("stopped.csv"));
}

TEST_F(Scripted_Run_End_To_End, CommandLineProblemsEndWithStatusTwo) {
  Simulator_Process simulator;
  const struct {
    QStringList arguments;
    const char* said;
  } cases[] = {
      {{"--run", "tx"}, "give --connect too"},
      {{"--connect", "GPIB0::25::INSTR", "--run", "rx"}, "--run takes tx, per or per-search"},
      {{"--connect", "GPIB0::7::INSTR", "--run", "tx"}, "Could not connect to GPIB0::7::INSTR"},
      {{"--connect", "GPIB0::25::INSTR", "--settings", "/no/such.qvs", "--run", "tx"}, "does not exist"},
      {{"--connect", "GPIB0::25::INSTR", "--run", "tx", "--results", "/no/such/folder/r.csv"}, "cannot be written"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.arguments.join(' ').toStdString());
    const Finished_Run run = Run(simulator, c.arguments);
    EXPECT_EQ(run.exit_code, 2);
    EXPECT_THAT(run.errors, HasSubstr(c.said));
  }
}

// `cmake --install` into a fresh prefix: programs in bin, their files in
// share/quorvel, a menu entry and an icon each; Quorvel started from there finds
// its error-message file (without it the run would end on its warning).
TEST_F(Scripted_Run_End_To_End, InstalledProgramFindsItsFiles) {
  const QString prefix = dir.filePath("prefix");
  QProcess install;
  // The programs are in the build tree's bin folder.
  const QString build = QDir::cleanPath(QString::fromStdString(Program_Dir()) + "/..");
  const QString cmake = QStandardPaths::findExecutable("cmake");
  ASSERT_FALSE(cmake.isEmpty());
  install.start(cmake, {"--install", build, "--prefix", prefix});
  ASSERT_TRUE(install.waitForFinished(120000));
  ASSERT_EQ(install.exitCode(), 0) << install.readAllStandardError().toStdString();

  for (const char* file :
       {"bin/Quorvel", "bin/KR2270xBootloader", "bin/KR2270xDiagnostics", "share/quorvel/KR2270x_Error.txt",
        "share/quorvel/txnum.txt", "share/quorvel/DiagHelp.txt", "share/applications/quorvel.desktop",
        "share/applications/kr2270x-bootloader.desktop", "share/applications/kr2270x-diagnostics.desktop",
        "share/icons/hicolor/scalable/apps/quorvel.svg", "share/icons/hicolor/scalable/apps/kr2270x-bootloader.svg",
        "share/icons/hicolor/scalable/apps/kr2270x-diagnostics.svg"})
    EXPECT_TRUE(QFileInfo(prefix + "/" + file).isFile()) << file;
  EXPECT_GT(QDir(prefix + "/share/quorvel").entryList({"*.csv"}).size(), 5) << "the simulation samples";
  EXPECT_FALSE(QFileInfo::exists(prefix + "/bin/KR2270x_Error.txt")) << "data files stay out of bin";

  Simulator_Process simulator;
  Start(simulator, Connected("tx", Path("installed.csv")), (prefix + "/bin").toStdString());
  const Finished_Run run = Finish();
  EXPECT_EQ(run.exit_code, 0) << run.errors;
  EXPECT_THAT(run.errors, ::testing::Not(HasSubstr("KR2270x_Error.txt")));
}

}  // namespace
