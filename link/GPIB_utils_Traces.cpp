// Trace readers: binary profiles, the IQ constellation and the ASCII EVM and
// flatness traces.

#include "link/GPIB_utils.h"
#include "link/GPIB_utils_Internal.h"
#include "link/Binary_Block.h"
#include "link/Link_Loss.h"
#include "link/Link_State.h"
#include "link/Trace_Tables.h"
#include "link/Ui_Services.h"
#include "link/Wire_Format.h"
#include "platform/Folders.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QThread>

#include <algorithm>
#include <optional>
#include <cmath>
#include <cstdint>
#include <condition_variable>
#include <cstdio>
#include <memory>
#include <mutex>

namespace GPIB_utils {

namespace {

using namespace detail;

// A full-length power profile is 3400 float32 values (13.6 kB); an 8 kB buffer
// would silently cut it short, so the block buffer holds any profile the
// instrument sends.
constexpr int Profile_Block_Size = 65536;
constexpr int Constellation_Block_Size = 256100;
// The constellation array holds elements 0..64000.
constexpr std::size_t Constellation_Capacity = 64001;
constexpr std::size_t Ascii_Block_Size = 8192;
constexpr std::size_t Evm_Time_Block_Size = 64000;
constexpr std::size_t Header_Fields = 7;

// VISA reads its header from the first 51 bytes, checks only the value count and
// refuses a block that announces more values than the reader holds.
constexpr std::size_t Visa_Header_Chars = 51;
constexpr std::chrono::seconds Visa_Trace_Wait{10000};

std::string Hex8(std::uint32_t bits) {
  char text[9];
  std::snprintf(text, sizeof text, "%08X", bits);
  return text;
}

}  // namespace

Query_Result detail::Decode_Profile_Block(const std::vector<std::uint8_t>& block, const std::string& name,
                                          const std::string& kind, std::vector<float>& values, int& value_count) {
  value_count = 0;
  // The caller's storage is reused when the block decodes, so a continuous run
  // does not clear and refill it every cycle.
  auto failed = [&values] {
    values.clear();
    return Query_Result::Failed;
  };
  // The header fits in the first 50 characters.
  const std::optional<Binary_Block_Header> header = Parse_Binary_Block(block, 50);
  if (!header) return failed();
  const auto& f = header->Fields;
  if (f[0] != "PROFILE" || f[1] != "1" || f[2] != name || f[3] != kind || (f[4] != "TRUE" && f[4] != "FALSE") ||
      f[5] != "BINARY") {
    return failed();
  }
  const std::size_t count = header->Declared_Count;
  // A block cut short would otherwise be decoded from bytes that never arrived.
  if (header->Present_Count < count) return failed();
  Query_Result result = Query_Result::Ok;
  values.resize(count);
  const std::uint8_t* data = block.data() + header->Data_Offset;
  if (Wire::Le_Floats_Any_Nan(data, count, values.data())) {
    for (std::size_t i = 0; i < count; ++i) {
      if (!std::isnan(values[i])) continue;
      Ui().Message_Box("Invalid conversion value: &H" + Hex8(Wire::Le_Bits(data + 4 * i)),
                       "Binary converter", Msg_Buttons::Ok, Msg_Icon::Warning);
      result = Query_Result::Failed;
    }
  }
  value_count = static_cast<int>(count);
  return result;
}

namespace {

// NI-488.2: the trace query, reported under `context` when the bus refuses it.
bool Send_Trace_Query(Instrument_Session& session, const std::string& command, const char* context) {
  session.Write(Query_Preamble + command);
  return Check_GPIB_Error(context) == 0;
}

// NI-488.2: waits for the reply and receives the block; the caller checks the receive.
Query_Result Receive_Trace_Block(Instrument_Session& session, std::chrono::seconds timeout, int block_size,
                                 std::vector<std::uint8_t>& block) {
  const Query_Result waited = Wait_For_Reply(session, timeout);
  if (waited != Query_Result::Ok) return waited;
  session.Read_Block(block, static_cast<std::size_t>(block_size));
  return Query_Result::Ok;
}

// VISA: the trace query with the command preamble, a wait as long as the trace may
// take to compute (the user's Stop ends it sooner), and the block. After a failed
// wait the instrument is cleared.
bool Read_Visa_Trace_Block(Instrument_Session& session, const std::string& command, int block_size,
                           std::vector<std::uint8_t>& block) {
  if (!session.Write(Command_Preamble + command)) return false;
  if (Wait_For_Visa_Reply(session, Visa_Trace_Wait) != Query_Result::Ok) {
    session.Device_Clear();
    return false;
  }
  return session.Read_Block(block, static_cast<std::size_t>(block_size));
}

// The values of a VISA block, at most `capacity` of them; nothing for a block
// without a readable header or cut short.
std::optional<Binary_Block_Header> Visa_Block_Values(const std::vector<std::uint8_t>& block, std::size_t capacity) {
  std::optional<Binary_Block_Header> header = Parse_Binary_Block(block, Visa_Header_Chars);
  if (!header) return std::nullopt;
  if (header->Declared_Count > capacity) {
    Ui().Message_Box("Array Size too small for memory copy", "Quorvel Internal Error", Msg_Buttons::Ok,
                     Msg_Icon::Warning);
    return std::nullopt;
  }
  if (header->Present_Count < header->Declared_Count) return std::nullopt;
  return header;
}

// Values alternate I, Q. Half an odd count rounds to even, so the last point may
// lack its Q (left at 0) or be dropped. Element 0 is unused. Returns the points.
std::size_t Store_Points(std::vector<IQ_Point>& table, std::size_t value_count, const std::uint8_t* data) {
  static_assert(sizeof(IQ_Point) == 2 * sizeof(float), "points are stored as I, Q float pairs");
  const auto points = static_cast<std::size_t>(std::nearbyint(static_cast<double>(value_count) / 2.0));
  // The copy overwrites every value but element 0 and a missing last Q: zeroing the
  // whole table first would touch it twice.
  table.resize(points + 1);
  table.front() = IQ_Point{};
  table.back() = IQ_Point{};
  Wire::Le_Floats(data, std::min(value_count, 2 * points), static_cast<void*>(table.data() + 1));
  return points;
}

void Store_Constellation(std::size_t value_count, const std::uint8_t* data) {
  IQ_Constellation.IQ_Point_Count =
      static_cast<std::int32_t>(Store_Points(IQ_Constellation.IQ_Points, value_count, data));
}

}  // namespace

bool detail::Decode_Constellation_Block(const std::vector<std::uint8_t>& block, std::size_t header_chars) {
  const std::optional<Binary_Block_Header> header = Parse_Binary_Block(block, header_chars);
  if (!header) return false;
  const std::size_t count = std::min(header->Declared_Count, header->Present_Count);
  Store_Constellation(count, block.data() + header->Data_Offset);
  return true;
}

namespace {

// Debug aid kept from the instrument's bring-up: the raw header and every point, as
// the table holds them after `block` (a whole block as read) is decoded. Nothing here
// may disturb the measurement, so write errors are ignored. The file is made fresh
// and renamed into place; a link found under its name is replaced, never followed
// (the save file would write to its target).
void Save_Constellation_Debug_File(const QString& path, const std::vector<std::uint8_t>& block,
                                   std::size_t header_chars) {
  const std::optional<Binary_Block_Header> header = Parse_Binary_Block(block, header_chars);
  if (!header) return;
  std::vector<IQ_Point> points;
  Store_Points(points, std::min(header->Declared_Count, header->Present_Count), block.data() + header->Data_Offset);
  if (QFileInfo(path).isSymLink() && !QFile::remove(path)) return;
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly)) return;
  std::string text;
  // A line is at most an index, two shortest floats and the separators.
  text.reserve(header_chars + 2 + points.size() * 40);
  text.assign(block.begin(), block.begin() + static_cast<long>(std::min(header_chars, block.size())));
  text += ",\n";
  for (std::size_t k = 1; k < points.size(); ++k) {
    Wire::Append_Text(text, static_cast<long long>(k - 1));
    text += ", ";
    Wire::Append_Text(text, points[k].I);
    text += ", ";
    Wire::Append_Text(text, points[k].Q);
    text += '\n';
  }
  file.write(text.data(), static_cast<qint64>(text.size()));
  file.commit();
}

// Formatting a constellation as text takes many times longer than reading it, so the
// file is written beside the measurement, from the block the read hands over. A read that comes while a file is being written replaces any block
// still waiting: the file shows the latest constellation, never holds up a read.
class Debug_File_Writer {
 public:
  ~Debug_File_Writer() { Wait(); }

  void Write(std::vector<std::uint8_t> block, std::size_t header_chars) {
    std::lock_guard lock(mutex_);
    // A block still waiting is replaced unwritten: its storage serves the next read.
    if (waiting_ && spare_.empty()) spare_ = std::move(waiting_->block);
    waiting_ = Job{QString::fromStdString(Constellation_Debug_File()), std::move(block), header_chars};
    if (busy_) return;
    busy_ = true;
    if (thread_) thread_->wait();
    thread_.reset(QThread::create([this] { Run(); }));
    thread_->start();
  }

  // The storage of a block already written, for the next read to receive into, so
  // that a continuous run does not allocate and clear 256 kB per constellation.
  std::vector<std::uint8_t> Spare_Block() {
    std::lock_guard lock(mutex_);
    return std::move(spare_);
  }

  void Wait() {
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [this] { return !busy_; });
    if (thread_) thread_->wait();
  }

 private:
  struct Job {
    QString path;
    std::vector<std::uint8_t> block;
    std::size_t header_chars = 0;
  };

  void Run() {
    for (;;) {
      Job job;
      {
        std::lock_guard lock(mutex_);
        if (!waiting_) {
          busy_ = false;
          idle_.notify_all();
          return;
        }
        job = std::move(*waiting_);
        waiting_.reset();
      }
      Save_Constellation_Debug_File(job.path, job.block, job.header_chars);
      std::lock_guard lock(mutex_);
      if (spare_.empty()) spare_ = std::move(job.block);
    }
  }

  std::mutex mutex_;
  std::condition_variable idle_;
  std::optional<Job> waiting_;
  std::vector<std::uint8_t> spare_;
  bool busy_ = false;
  std::unique_ptr<QThread> thread_;
};

Debug_File_Writer& Debug_Writer() {
  static Debug_File_Writer writer;
  return writer;
}

constexpr const char* Constellation_Query = "MEASCFG? 1,RDPROF,CONSTELLATION,RAW,BINARY";

Query_Result Read_Constellation_Gpib(Instrument_Session& session, std::chrono::seconds timeout) {
  constexpr std::size_t Header_Chars = 60;
  std::vector<std::uint8_t> block = Debug_Writer().Spare_Block();
  // A refused request or receive has been reported already; the table keeps its points.
  if (!Send_Trace_Query(session, Constellation_Query, "Data request")) return Query_Result::Ok;
  const Query_Result received = Receive_Trace_Block(session, timeout, Constellation_Block_Size, block);
  if (received != Query_Result::Ok) return received;
  if (Check_GPIB_Error("Reading IQ Constellation") != 0) return Query_Result::Ok;
  if (!Decode_Constellation_Block(block, Header_Chars)) return Query_Result::Ok;
  Debug_Writer().Write(std::move(block), Header_Chars);
  return Query_Result::Ok;
}

void Read_Constellation_Visa(Instrument_Session& session) {
  // Kept from read to read, so that a continuous run does not allocate and clear
  // 256 kB per constellation.
  static std::vector<std::uint8_t> block;
  if (!Read_Visa_Trace_Block(session, Constellation_Query, Constellation_Block_Size, block)) return;
  // The reader's array holds elements 0..64000, and a block must leave room for element 0.
  const std::optional<Binary_Block_Header> header = Visa_Block_Values(block, Constellation_Capacity - 1);
  if (!header) return;
  Store_Constellation(header->Declared_Count, block.data() + header->Data_Offset);
}

// One ASCII trace query on the current path; the reply's fields, or false.
bool Query_Ascii_Trace(const std::string& command, std::size_t buffer_size, std::chrono::seconds timeout,
                       std::vector<std::string>& fields) {
  std::string reply;
  Instrument_Session* session = Link_Session();
  const bool ok = session->Kind() == Remote_Interface::Gpib
                      ? Query_Block(command, reply, buffer_size, timeout)
                      : session->Write(command) && session->Read(reply, buffer_size);
  if (!ok) return false;
  fields = Wire::Split(reply, ',');
  return true;
}

// Values are fields 7, 8, ...; the table counts from 1.
void Store_Trace(const std::vector<std::string>& fields, int count, std::vector<float>& table) {
  table.assign(static_cast<std::size_t>(std::max(count, 0)) + 1, 0.0f);
  for (std::size_t j = 1; j < table.size() && 6 + j < fields.size(); ++j) {
    table[j] = static_cast<float>(Wire::Number(fields[6 + j]));
  }
}

struct Ascii_Trace {
  const char* command;
  std::vector<float>* table;
  int count;  // -1: the reply's field 6 gives it
};

void Read_Ascii_Traces(std::initializer_list<Ascii_Trace> traces, std::size_t buffer_size,
                       std::chrono::seconds timeout) {
  if (!Link_Session()) return;
  Busy_Cursor_Scope busy(Run.Test_Idle);
  for (const Ascii_Trace& trace : traces) {
    std::vector<std::string> fields;
    if (!Query_Ascii_Trace(trace.command, buffer_size, timeout, fields)) continue;
    int count = trace.count;
    if (count < 0) {
      // The reply announces its own length; believe it only as far as it holds values.
      const long long announced = fields.size() > 6 ? std::llround(Wire::Number(fields[6])) : 0;
      const auto present = static_cast<long long>(fields.size() > 7 ? fields.size() - 7 : 0);
      count = static_cast<int>(std::clamp(announced, 0LL, present));
      Ofdm_Traces.EVM_Symbol_Count = count;
    }
    Store_Trace(fields, count, *trace.table);
  }
}

Query_Result Read_Profile(const std::string& trace_name, const std::string& trace_kind, std::vector<float>& values,
                          int& value_count, std::chrono::seconds timeout) {
  value_count = 0;
  values.clear();
  Instrument_Session* session = Link_Session();
  if (!session) return Query_Result::Failed;
  Busy_Cursor_Scope busy(Run.Test_Idle);
  const std::string command = "MEASCFG? 1,RDPROF," + trace_name + "," + trace_kind + ",BINARY";
  std::vector<std::uint8_t> block;

  if (session->Kind() != Remote_Interface::Gpib) {
    const auto failed = [] { return Link.Abort_Requested ? Query_Result::Aborted : Query_Result::Failed; };
    if (!Read_Visa_Trace_Block(*session, command, Profile_Block_Size, block)) return failed();
    const std::optional<Binary_Block_Header> header = Visa_Block_Values(block, Profile_Block_Size / 4);
    if (!header) return failed();
    values.resize(header->Declared_Count);
    Wire::Le_Floats(block.data() + header->Data_Offset, header->Declared_Count, values.data());
    value_count = static_cast<int>(header->Declared_Count);
    return Query_Result::Ok;
  }

  if (!Send_Trace_Query(*session, command, "Data request ")) return Query_Result::Failed;
  const Query_Result received = Receive_Trace_Block(*session, timeout, Profile_Block_Size, block);
  if (received != Query_Result::Ok) return received;
  if (Check_GPIB_Error("Data request ") != 0) return Query_Result::Failed;
  return Decode_Profile_Block(block, trace_name, trace_kind, values, value_count);
}

}  // namespace

Query_Result Read_Binary_Profile(const std::string& trace_name, const std::string& trace_kind,
                                 std::vector<float>& values, int& value_count, std::chrono::seconds timeout) {
  const Query_Result result = Read_Profile(trace_name, trace_kind, values, value_count, timeout);
  // A lost instrument ends the run as a Stop does; the loss is reported once, above.
  return Link_Loss.Lost ? Query_Result::Aborted : result;
}

Query_Result Read_IQ_Constellation(std::chrono::seconds timeout) {
  Instrument_Session* session = Link_Session();
  if (!session) return Query_Result::Ok;
  Busy_Cursor_Scope busy(Run.Test_Idle);
  if (session->Kind() == Remote_Interface::Gpib) return Read_Constellation_Gpib(*session, timeout);
  Read_Constellation_Visa(*session);
  return Query_Result::Ok;
}

std::string Constellation_Debug_File() { return platform::User_Data_Folder() + "/IQData.csv"; }

void Wait_For_Constellation_Debug_File() { Debug_Writer().Wait(); }

void Read_Flatness_Profiles(std::chrono::seconds timeout) {
  const Ofdm_Trace_Counts counts = Current_Ofdm_Channel_Layout().Trace_Counts();
  Read_Ascii_Traces({{"MEASCFG? 1,RDPROF,FLATNESS,MEAN,ASCII", &Ofdm_Traces.Flatness_Mean, counts.Flatness_Count},
                     {"MEASCFG? 1,RDPROF,FLATNESS,LOW,ASCII", &Ofdm_Traces.Flatness_Low, counts.Sub_Carrier_Count},
                     {"MEASCFG? 1,RDPROF,FLATNESS,HIGH,ASCII", &Ofdm_Traces.Flatness_High, counts.Sub_Carrier_Count}},
                    Ascii_Block_Size, timeout);
}

void Read_EVM_Channel_Profiles(std::chrono::seconds timeout) {
  if (!Link_Session()) return;
  Ofdm_Channel_Layout& layout = Current_Ofdm_Channel_Layout();
  layout.Get_Sig_Type();
  const int count = layout.Trace_Counts().Sub_Carrier_Count;
  Read_Ascii_Traces({{"MEASCFG? 1,RDPROF,EVMCHAN,MEAN,ASCII", &Ofdm_Traces.EVM_Chan_Mean, count},
                     {"MEASCFG? 1,RDPROF,EVMCHAN,HIGH,ASCII", &Ofdm_Traces.EVM_Chan_High, count},
                     {"MEASCFG? 1,RDPROF,EVMCHAN,LOW,ASCII", &Ofdm_Traces.EVM_Chan_Low, count}},
                    Ascii_Block_Size, timeout);
}

void Read_EVM_Time_Profiles(std::chrono::seconds timeout) {
  Read_Ascii_Traces({{"MEASCFG? 1,RDPROF,EVMTIME,MEAN,ASCII", &Ofdm_Traces.EVM_Time_Mean, -1},
                     {"MEASCFG? 1,RDPROF,EVMTIME,HIGH,ASCII", &Ofdm_Traces.EVM_Time_High, -1},
                     {"MEASCFG? 1,RDPROF,EVMTIME,LOW,ASCII", &Ofdm_Traces.EVM_Time_Low, -1}},
                    Evm_Time_Block_Size, timeout);
}

}  // namespace GPIB_utils
