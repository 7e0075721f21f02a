// The largest block the program reads (the 64,000-value constellation) and a text
// query, through the whole link on each path (the stand-in library loaded with
// dlopen, the simulator program), against the same bytes read straight from the
// simulator's raw command port, and against a Python VISA client (pyvisa with the
// pure-Python pyvisa-py backend) on that raw port. All three alternate round by
// round on one pinned CPU against one simulator. The link should cost little more
// than the socket, and never more than a general-purpose client.
//
// The NI-488.2 read also has the IQData.csv debug file written, beside the read on a
// thread of its own. On the one pinned CPU that writing would be counted against
// whichever side ran next, so each round lets it finish untimed.

#include "bench/support/Bench_Link.h"
#include "bench/support/Bench_Timing.h"
#include "link/GPIB_utils.h"
#include "link/Link_State.h"
#include "link/Trace_Tables.h"
#include "link/VisaPort.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QProcess>

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;

using bench::Address;
constexpr int Rounds = 101;
constexpr double Socket_Goal = 1.3;
// Below 1: faster than the Python client.
constexpr double Pyvisa_Goal = 1.0;
const std::string Largest_Constellation = "MEASCFG 1,EVMCFG,EVMSYM,500";
constexpr std::size_t Largest_Block_Bytes = 256000;
const std::string Block_Query = "*CLS;*ESE 57;*SRE 49;MEASCFG? 1,RDPROF,CONSTELLATION,RAW,BINARY";
const std::string Text_Command = "MEASCFG? 1,TXPWR";
const std::string Text_Query = "*CLS;*ESE 57;*SRE 49;" + Text_Command;

// Reads `what` ("block" or "query") `calls` times for each line it is sent, and
// answers with the microseconds one took.
const char* Pyvisa_Script = R"(
import sys, time, pyvisa
port, block_bytes, block_query, text_query = sys.argv[1], int(sys.argv[2]), sys.argv[3], sys.argv[4]
rm = pyvisa.ResourceManager('@py')
inst = rm.open_resource('TCPIP0::127.0.0.1::%s::SOCKET' % port, read_termination='\n',
                        write_termination='\n', timeout=20000)
inst.chunk_size = 1 << 20
print('ready', flush=True)
for line in sys.stdin:
    what, calls = line.split()
    calls = int(calls)
    start = time.perf_counter()
    for _ in range(calls):
        if what == 'block':
            inst.write(block_query)
            inst.read_bytes(block_bytes)
        else:
            inst.query(text_query)
    print((time.perf_counter() - start) / calls * 1e6, flush=True)
)";

class Pyvisa_Client {
 public:
  Pyvisa_Client(int port, std::size_t block_bytes) {
    const QString python = QFileInfo::exists("/usr/bin/python3") ? "/usr/bin/python3" : "python3";
    process_.start(python, {"-c", Pyvisa_Script, QString::number(port), QString::number(block_bytes),
                            QString::fromStdString(Block_Query), QString::fromStdString(Text_Query)});
    ready_ = process_.waitForStarted(10000) && Answer() == "ready";
    if (!ready_) std::printf("pyvisa-py did not start: %s\n", process_.readAllStandardError().constData());
  }
  ~Pyvisa_Client() {
    process_.closeWriteChannel();
    if (!process_.waitForFinished(5000)) process_.kill();
  }
  bool Ready() const { return ready_; }

  // The client's own time of one call, so that the pipe to it is not counted.
  double Us(const char* what, int calls) {
    process_.write(QByteArray(what) + " " + QByteArray::number(calls) + "\n");
    return QByteArray::fromStdString(Answer()).toDouble();
  }

 private:
  std::string Answer() {
    while (!process_.canReadLine())
      if (!process_.waitForReadyRead(30000)) return {};
    return process_.readLine().trimmed().toStdString();
  }
  QProcess process_;
  bool ready_ = false;
};

// Readies the link on one path; false when a first read brings no points.
bool Open_Path(Remote_Interface remote_interface) {
  bench::Use_Path(remote_interface);
  IQ_Constellation = {};
  return GPIB_utils::Read_IQ_Constellation(20s) == Query_Result::Ok && IQ_Constellation.IQ_Point_Count > 0;
}

bool Query_Once() {
  std::vector<std::string> parts;
  int last_index = 0;
  return GPIB_utils::Query_Instrument(0, Address, Text_Command, parts, last_index, 20s,
                                      GPIB_utils::Mode_Read_At_Once) == Query_Result::Ok;
}

template <class Work>
double Once_Us(const Work& work) {
  const auto start = std::chrono::steady_clock::now();
  work();
  return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
}

// Times `subject` and `floor` alternately, one call each per round (after one of
// each to warm up).
template <class Subject, class Floor>
bench::Comparison Alternating(const Subject& subject, const Floor& floor) {
  subject();
  floor();
  GPIB_utils::Wait_For_Constellation_Debug_File();
  std::vector<double> subject_us, floor_us;
  for (int round = 0; round < Rounds; ++round) {
    subject_us.push_back(Once_Us(subject));
    GPIB_utils::Wait_For_Constellation_Debug_File();
    floor_us.push_back(Once_Us(floor));
  }
  return bench::Compare_Samples(subject_us, floor_us);
}

// Times `subject` and the Python client alternately, one call each per round.
template <class Subject>
bench::Comparison Against_Pyvisa(const Subject& subject, Pyvisa_Client& pyvisa, const char* what) {
  std::vector<double> subject_us, pyvisa_us;
  for (int round = 0; round < Rounds; ++round) {
    subject_us.push_back(Once_Us(subject));
    GPIB_utils::Wait_For_Constellation_Debug_File();
    pyvisa_us.push_back(pyvisa.Us(what, 1));
  }
  return bench::Compare_Samples(subject_us, pyvisa_us);
}

}  // namespace

int main(int argc, char* argv[]) {
  QCoreApplication app(argc, argv);
  bench::Bench_Link link;
  if (!link.Ready()) {
    bench::Report_Unmeasured("constellation read through the link", "no simulator");
    return 1;
  }
  // The constellation is the largest block when the analysis runs over the most
  // symbols the instrument allows: 32,000 points.
  if (!link.Raw_Command(Largest_Constellation)) {
    bench::Report_Unmeasured("constellation read through the link", "the simulator refused the symbol count");
    return 1;
  }
  // The floor: the same block straight from the raw port, read to its last byte.
  Raw_Client raw(link.Raw_Port());
  raw.Send(Block_Query + "\n");
  const std::size_t block_bytes =
      raw.Receive_Until([](const std::string& d) { return d.size() > Largest_Block_Bytes && d.back() == '\n'; }).size();
  const auto raw_block = [&] {
    raw.Send(Block_Query + "\n");
    raw.Receive_Until([&](const std::string& d) { return d.size() >= block_bytes; });
  };
  std::printf("constellation block: %zu bytes\n", block_bytes);
  if (block_bytes <= Largest_Block_Bytes) {
    bench::Report_Unmeasured("constellation read through the link", "the block is not the largest");
    return 1;
  }

  Pyvisa_Client pyvisa(link.Raw_Port(), block_bytes);
  for (const bench::Link_Path_Row& row : bench::Link_Paths) {
    const std::string name = std::string("constellation read, ") + row.name;
    if (!Open_Path(row.remote_interface)) {
      bench::Report_Unmeasured(name, "the first read failed");
      continue;
    }
    const auto read = [] { GPIB_utils::Read_IQ_Constellation(20s); };
    bench::Report_Goal(name + " / raw socket", Alternating(read, raw_block), "raw socket", Socket_Goal);
    if (!pyvisa.Ready()) {
      bench::Report_Unmeasured(name + " / pyvisa-py", "pyvisa-py is not installed");
      bench::Report_Unmeasured(std::string("text query, ") + row.name + " / pyvisa-py", "pyvisa-py is not installed");
      continue;
    }
    bench::Report_Goal(name + " / pyvisa-py", Against_Pyvisa(read, pyvisa, "block"), "pyvisa-py", Pyvisa_Goal);
    bench::Report_Goal(std::string("text query, ") + row.name + " / pyvisa-py",
                       Against_Pyvisa([] { Query_Once(); }, pyvisa, "query"), "pyvisa-py", Pyvisa_Goal);
  }
  VisaPort::Visa_Close_All();
  return 0;
}
