// The NI-488.2 half of the stand-ins: board 0 only, the board-level 488.2 routines,
// the per-thread status variables, and the few traditional ib* calls the companion
// programs use on the board descriptor (0).

#include "simulator/standin/Standin.h"
#include "simulator/standin/Standin_Core.h"
#include "simulator/standin/Standin_Entry_Points.h"

#include <algorithm>
#include <array>
#include <optional>
#include <vector>

namespace standin_gpib {

namespace {

using namespace gpib;

// The status of the last call, per thread, and where the thread asked for it to go.
struct Thread_Status {
  unsigned generation = 0;
  int sta = 0;
  int err = 0;
  long cntl = 0;
  int* sta_out = nullptr;
  int* err_out = nullptr;
  int* cnt_out = nullptr;
  long* cntl_out = nullptr;
};
thread_local Thread_Status t_status;

// Board settings, guarded by the core lock.
constexpr int Default_Timeout_Code = 13;  // T10s
struct Board_State {
  unsigned generation = 0;
  bool autopoll = true;
  int timeout_code = Default_Timeout_Code;
  std::vector<int> listeners;  // addressed by SendSetup, written by ibwrt
};
Board_State g_board;

std::atomic<int> g_register_result{0};

// ibtmo codes T10us .. T1000s in milliseconds (the sub-millisecond ones round up).
constexpr std::array<int, 18> Timeout_Ms = {0,    1,     1,     1,      1,      1,
                                            3,    10,    30,    100,    300,    1000,
                                            3000, 10000, 30000, 100000, 300000, 1000000};
// TNONE would wait for ever; every wait here has a bound, the longest the table knows.
constexpr int No_Timeout_Bound_Ms = Timeout_Ms.back();
constexpr int Wait_Poll_Ms = 10;

// The most entries an address list can sensibly hold (every primary address once);
// a longer list is taken as missing its NOADDR end.
constexpr int Max_List = 31;

void Sync_Thread() {
  unsigned generation = Core().generation.load();
  if (t_status.generation == generation) return;
  t_status = Thread_Status();
  t_status.generation = generation;
}

void Publish() {
  if (t_status.sta_out) *t_status.sta_out = t_status.sta;
  if (t_status.err_out) *t_status.err_out = t_status.err;
  if (t_status.cnt_out) *t_status.cnt_out = static_cast<int>(t_status.cntl);
  if (t_status.cntl_out) *t_status.cntl_out = t_status.cntl;
}

std::optional<int> Error_Number(Bus_Error error) {
  switch (error) {
    case Bus_Error::None: return std::nullopt;
    case Bus_Error::No_Listener: return ENOL;
    case Bus_Error::Timeout: return EABO;
    case Bus_Error::Bus_Fault: return EBUS;
    case Bus_Error::Connection_Lost: return EDVR;
  }
  return EDVR;
}

// One library call: holds the core lock, and on the way out leaves its status in the
// thread's variables and in the registered ones.
class Call {
 public:
  Call() : lock_(Core().mutex) {
    Sync_Thread();
    unsigned generation = Core().generation.load();
    if (g_board.generation != generation) {
      g_board = Board_State();
      g_board.generation = generation;
    }
  }
  ~Call() { Publish(); }
  Call(const Call&) = delete;
  Call& operator=(const Call&) = delete;

  // The transport for board 0; nullptr (ENEB recorded) for any other board or none.
  Bus_Transport* Board(int board) {
    if (board != 0 || !Core().transport) {
      Fail(ENEB);
      return nullptr;
    }
    return Core().transport;
  }
  // Traditional calls name the board by its descriptor; device descriptors are not offered.
  Bus_Transport* Board_Descriptor(int ud) {
    if (ud != 0) {
      Fail(EDVR);
      return nullptr;
    }
    return Board(0);
  }

  // Primary address in the low byte, secondary (0x60..0x7E, or 0) in the high byte.
  // The simulated instruments answer at primary addresses only.
  bool Device(Addr address, int* pad) {
    int primary = address & 0xFF;
    int secondary = address >> 8;
    if (address == NOADDR || primary > 30 || (secondary != 0 && (secondary < 0x60 || secondary > 0x7E))) {
      Fail(EARG);
      return false;
    }
    if (secondary != 0) {
      Fail(ENOL);
      return false;
    }
    *pad = primary;
    return true;
  }

  void Fail(int error, long count = 0) { Set(ERR | CMPL | (error == EABO ? TIMO : 0), error, count); }
  void Succeed(long count = 0, int extra_status = 0, int error_value = 0) {
    Set(CMPL | extra_status, error_value, count);
  }
  void Finish(Bus_Error error, long count, bool end = false) {
    if (auto number = Error_Number(error)) Fail(*number, count);
    else Succeed(count, end ? END : 0);
  }

  void Sleep(int ms) {
    lock_.unlock();
    Core().clock.sleep_ms(ms);
    lock_.lock();
  }

 private:
  void Set(int sta, int err, long count) {
    t_status.sta = sta;
    t_status.err = err;
    t_status.cntl = count;
  }
  std::unique_lock<std::mutex> lock_;
};

bool Read_Address_List(Call& call, const Addr* list, std::vector<int>* pads) {
  if (!list) {
    call.Fail(EARG);
    return false;
  }
  for (int i = 0; list[i] != NOADDR; ++i) {
    int pad = 0;
    if (i == Max_List) {
      call.Fail(EARG);
      return false;
    }
    if (!call.Device(list[i], &pad)) return false;
    pads->push_back(pad);
  }
  return true;
}

std::string Bytes(const void* buffer, long count) {
  return count > 0 ? std::string(static_cast<const char*>(buffer), static_cast<std::size_t>(count)) : std::string();
}

}  // namespace

void Send(int board, Addr address, const void* buffer, long count, int eot_mode) {
  Call call;
  Bus_Transport* bus = call.Board(board);
  int pad = 0;
  if (!bus || !call.Device(address, &pad)) return;
  if (count < 0 || (count > 0 && !buffer) || (eot_mode != NULLend && eot_mode != NLend && eot_mode != DABend))
    return call.Fail(EARG);
  std::string bytes = Bytes(buffer, count);
  if (eot_mode == NLend) bytes.push_back('\n');
  Bus_Error error = bus->Write(pad, bytes, eot_mode != NULLend);
  call.Finish(error, error == Bus_Error::None ? static_cast<long>(bytes.size()) : 0);
}

void Receive(int board, Addr address, void* buffer, long count, int termination) {
  Call call;
  Bus_Transport* bus = call.Board(board);
  int pad = 0;
  if (!bus || !call.Device(address, &pad)) return;
  if (count < 0 || (count > 0 && !buffer) || (termination != STOPend && (termination < 0 || termination > 0xFF)))
    return call.Fail(EARG);
  Bus_Message message = Read_Message(*bus, pad, static_cast<std::size_t>(count),
                                     termination == STOPend ? -1 : termination);
  std::copy(message.data.begin(), message.data.end(), static_cast<char*>(buffer));
  call.Finish(message.error, static_cast<long>(message.data.size()), message.end);
}

void SendIFC(int board) {
  Call call;
  Bus_Transport* bus = call.Board(board);
  if (!bus) return;
  g_board.listeners.clear();  // interface clear unaddresses everyone
  call.Finish(bus->Interface_Clear(), 0);
}

void DevClear(int board, Addr address) {
  Call call;
  Bus_Transport* bus = call.Board(board);
  if (!bus) return;
  if (address != NOADDR) {
    int pad = 0;
    if (call.Device(address, &pad)) call.Finish(bus->Device_Clear(pad), 0);
    return;
  }
  // NOADDR clears every device on the bus.
  std::vector<int> all, present;
  for (int pad = 1; pad <= 30; ++pad) all.push_back(pad);
  Bus_Error error = bus->Find_Listeners(all, &present);
  for (auto it = present.begin(); error == Bus_Error::None && it != present.end(); ++it)
    error = bus->Device_Clear(*it);
  call.Finish(error, 0);
}

void FindLstn(int board, const Addr* pad_list, Addr* result_list, int limit) {
  Call call;
  Bus_Transport* bus = call.Board(board);
  std::vector<int> pads, found;
  if (!bus || !Read_Address_List(call, pad_list, &pads)) return;
  if (limit < 0 || (limit > 0 && !result_list)) return call.Fail(EARG);
  if (Bus_Error error = bus->Find_Listeners(pads, &found); error != Bus_Error::None)
    return call.Finish(error, 0);
  std::size_t kept = std::min(found.size(), static_cast<std::size_t>(limit));
  for (std::size_t i = 0; i < kept; ++i) result_list[i] = static_cast<Addr>(found[i]);
  if (found.size() > kept) return call.Fail(ETAB, static_cast<long>(kept));
  call.Succeed(static_cast<long>(kept));
}

void ReadStatusByte(int board, Addr address, short* result) {
  Call call;
  Bus_Transport* bus = call.Board(board);
  int pad = 0;
  if (!bus || !call.Device(address, &pad)) return;
  if (!result) return call.Fail(EARG);
  std::uint8_t status = 0;
  Bus_Error error = bus->Serial_Poll(pad, &status);
  if (error == Bus_Error::None) *result = status;
  call.Finish(error, error == Bus_Error::None ? 1 : 0);
}

void TestSRQ(int board, short* result) {
  Call call;
  Bus_Transport* bus = call.Board(board);
  if (!bus) return;
  if (!result) return call.Fail(EARG);
  bool asserted = false;
  Bus_Error error = bus->Srq_Line(&asserted);
  if (error == Bus_Error::None) *result = asserted ? 1 : 0;
  call.Finish(error, 0);
}

int ThreadIbsta() {
  Sync_Thread();
  return t_status.sta;
}

int ThreadIberr() {
  Sync_Thread();
  return t_status.err;
}

int ThreadIbcnt() {
  Sync_Thread();
  return static_cast<int>(t_status.cntl);
}

long ThreadIbcntl() {
  Sync_Thread();
  return t_status.cntl;
}

int RegisterGpibGlobalsForThread(int* status, int* error, int* count, long* count_long) {
  std::lock_guard lock(Core().mutex);
  Sync_Thread();
  // 1 says "already registered", which callers treat as registered too.
  int result = g_register_result.load();
  if (result == 0 || result == 1) {
    t_status.sta_out = status;
    t_status.err_out = error;
    t_status.cnt_out = count;
    t_status.cntl_out = count_long;
    Publish();
  }
  return result;
}

int UnregisterGpibGlobalsForThread() {
  std::lock_guard lock(Core().mutex);
  Sync_Thread();
  t_status.sta_out = t_status.err_out = t_status.cnt_out = nullptr;
  t_status.cntl_out = nullptr;
  return 0;
}

// The configuration calls leave the previous value in iberr, as the traditional
// interface documents.
int ibask(int ud, int option, int* value) {
  Call call;
  if (!call.Board_Descriptor(ud)) return t_status.sta;
  if (option != IbcAUTOPOLL || !value) {
    call.Fail(EARG);
    return t_status.sta;
  }
  *value = g_board.autopoll ? 1 : 0;
  call.Succeed();
  return t_status.sta;
}

int ibconfig(int ud, int option, int value) {
  Call call;
  if (!call.Board_Descriptor(ud)) return t_status.sta;
  if (option != IbcAUTOPOLL) {
    call.Fail(EARG);
    return t_status.sta;
  }
  int previous = g_board.autopoll ? 1 : 0;
  g_board.autopoll = value != 0;
  call.Succeed(0, 0, previous);
  return t_status.sta;
}

void SendSetup(int board, const Addr* list) {
  Call call;
  Bus_Transport* bus = call.Board(board);
  std::vector<int> pads, present;
  if (!bus || !Read_Address_List(call, list, &pads)) return;
  g_board.listeners.clear();
  if (Bus_Error error = bus->Find_Listeners(pads, &present); error != Bus_Error::None)
    return call.Finish(error, 0);
  if (present.empty()) return call.Fail(ENOL);
  g_board.listeners = present;
  call.Succeed();
}

int ibwrt(int ud, const void* buffer, long count) {
  Call call;
  Bus_Transport* bus = call.Board_Descriptor(ud);
  if (!bus) return t_status.sta;
  if (count < 0 || (count > 0 && !buffer)) {
    call.Fail(EARG);
    return t_status.sta;
  }
  if (g_board.listeners.empty()) {
    call.Fail(ENOL);
    return t_status.sta;
  }
  std::string bytes = Bytes(buffer, count);
  Bus_Error error = Bus_Error::None;
  for (auto it = g_board.listeners.begin(); error == Bus_Error::None && it != g_board.listeners.end(); ++it)
    error = bus->Write(*it, bytes, true);
  // Firmware goes out this way, and the loader reads this call's status to know the
  // block arrived: its outcome cannot wait for the next call.
  if (error == Bus_Error::None) error = bus->Settle_Writes();
  call.Finish(error, error == Bus_Error::None ? count : 0);
  return t_status.sta;
}

int ibtmo(int ud, int timeout_code) {
  Call call;
  if (!call.Board_Descriptor(ud)) return t_status.sta;
  if (timeout_code < 0 || timeout_code >= static_cast<int>(Timeout_Ms.size())) {
    call.Fail(EARG);
    return t_status.sta;
  }
  int previous = g_board.timeout_code;
  g_board.timeout_code = timeout_code;
  call.Succeed(0, 0, previous);
  return t_status.sta;
}

// Board-level wait for SRQ, END of the last transfer, completion, or the board
// time-out. Running out of time is not an error: the status then carries TIMO.
int ibwait(int ud, int mask) {
  constexpr int Known = TIMO | END | SRQI | CMPL;
  Call call;
  if (!call.Board_Descriptor(ud)) return t_status.sta;
  if ((mask & ~Known) != 0) {
    call.Fail(EARG);
    return t_status.sta;
  }
  unsigned generation = Core().generation.load();
  int code = g_board.timeout_code;
  int limit_ms = code == 0 ? No_Timeout_Bound_Ms : Timeout_Ms[static_cast<std::size_t>(code)];
  bool last_end = (t_status.sta & END) != 0;
  long count = t_status.cntl;
  std::int64_t deadline = Core().clock.now_ms() + limit_ms;
  for (;;) {
    bool asserted = false;
    if (Bus_Error error = Core().transport->Srq_Line(&asserted); error != Bus_Error::None) {
      call.Finish(error, count);
      return t_status.sta;
    }
    int status = (asserted ? SRQI : 0) | (last_end ? END : 0);
    bool timed_out = Core().clock.now_ms() >= deadline;
    if (mask == 0 || (mask & (status | CMPL) & ~TIMO) != 0 || timed_out) {
      call.Succeed(count, status | (timed_out && !(mask & status & ~TIMO) ? TIMO : 0), t_status.err);
      return t_status.sta;
    }
    call.Sleep(Wait_Poll_Ms);
    // The transport may have been swapped while the lock was let go.
    if (Core().generation.load() != generation || !Core().transport) {
      call.Fail(ENEB, count);
      return t_status.sta;
    }
  }
}

}  // namespace standin_gpib

Gpib_Api Standin_Gpib_Api() {
  using namespace standin_gpib;
  Gpib_Api api;
  api.Send = &Send;
  api.Receive = &Receive;
  api.SendIFC = &SendIFC;
  api.DevClear = &DevClear;
  api.FindLstn = &FindLstn;
  api.ReadStatusByte = &ReadStatusByte;
  api.TestSRQ = &TestSRQ;
  api.ThreadIbsta = &ThreadIbsta;
  api.ThreadIberr = &ThreadIberr;
  api.ThreadIbcnt = &ThreadIbcnt;
  api.ThreadIbcntl = &ThreadIbcntl;
  api.RegisterGpibGlobalsForThread = &RegisterGpibGlobalsForThread;
  api.UnregisterGpibGlobalsForThread = &UnregisterGpibGlobalsForThread;
  api.ibask = &ibask;
  api.ibconfig = &ibconfig;
  api.SendSetup = &SendSetup;
  api.ibwrt = &ibwrt;
  api.ibtmo = &ibtmo;
  api.ibwait = &ibwait;
  return api;
}

void Standin_Set_Register_Result(int result) { standin_gpib::g_register_result.store(result); }
