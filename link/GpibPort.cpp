#include "link/GpibPort.h"

#include "link/Link_State.h"
#include "link/Ui_Services.h"

#include <algorithm>

Gpib_State Gpib;

namespace GpibPort {

namespace {

const Gpib_Api* api_table = nullptr;

// The variables the library writes after each call once they are registered. They
// must keep their addresses for the whole run, so they are not part of Gpib_State
// (which tests reset by assignment).
struct Thread_Variables {
  int status = 0;
  int error = 0;
  int count = 0;
  long count_long = 0;
};
Thread_Variables thread_variables;
int registration_result = 0;

void Set_Copies(int status, int error, long count_long) {
  Gpib.Gpib_Status = static_cast<std::uint16_t>(status & 0xFFFF);
  Gpib.Gpib_Error = error;
  Gpib.Gpib_Count_Long = static_cast<std::int32_t>(static_cast<std::uint32_t>(count_long));
  Gpib.Gpib_Count = static_cast<std::uint16_t>(count_long & 0xFFFF);
}

void Refresh_Copies(bool call_made, int missing_error) {
  if (!call_made) {
    Set_Copies(gpib::ERR, missing_error, 0);
  } else if (api_table->RegisterGpibGlobalsForThread) {
    Set_Copies(thread_variables.status, thread_variables.error, thread_variables.count_long);
  } else if (api_table->ThreadIbsta && api_table->ThreadIberr && api_table->ThreadIbcntl) {
    Set_Copies(api_table->ThreadIbsta(), api_table->ThreadIberr(), api_table->ThreadIbcntl());
  } else {
    Set_Copies(gpib::ERR, gpib::ECAP, 0);
  }
}

void Mark_Registration_Failed() {
  thread_variables.status = gpib::ERR;
  thread_variables.error = 0;
  thread_variables.count_long = static_cast<long>(Registration_Failed_Count);
  Gpib.Gpib_Registered = false;
}

int Register_Once() {
  return api_table->RegisterGpibGlobalsForThread(&thread_variables.status, &thread_variables.error,
                                                 &thread_variables.count, &thread_variables.count_long);
}

void Unregister_Once() {
  if (api_table && api_table->UnregisterGpibGlobalsForThread) api_table->UnregisterGpibGlobalsForThread();
}

// The one call mechanism behind every wrapper. `Entry` names the table member.
template <auto Entry, class... Args>
bool Call(Args... args) {
  if (!Gpib.Gpib_Registered) Gpib_Register_Globals();
  const auto entry = api_table ? api_table->*Entry : nullptr;
  if (entry) entry(args...);
  Refresh_Copies(entry != nullptr, api_table ? gpib::ECAP : gpib::ENEB);
  if (Link.Remote_Interface == Remote_Interface::Visa_Gpib) {
    Ui().Message_Box("Invalid GPIB 488.2 Communication with selected Cotrol Interface",
                     "Quorvel Internal Error", Msg_Buttons::Ok, Msg_Icon::Information);
  }
  if (Link.Gpib_Delay_Enabled && Link.Gpib_Delay_Ms > 0) Ui().Sleep_Ms(Link.Gpib_Delay_Ms);
  return !Last_Call_Failed();
}

gpib::Addr4882_t Bus_Address(int address) { return static_cast<gpib::Addr4882_t>(address); }

}  // namespace

void Use_Api(const Gpib_Api* api) {
  api_table = api;
  Gpib.Gpib_Registered = false;
}

bool Last_Call_Failed() { return (Gpib.Gpib_Status & gpib::ERR) != 0; }

bool Gpib_Register_Globals() {
  if (!api_table) return false;
  if (!api_table->RegisterGpibGlobalsForThread) {
    Gpib.Gpib_Registered = true;
    return true;
  }
  registration_result = Register_Once();
  switch (registration_result) {
    case 0:
      Gpib.Gpib_Registered = true;
      break;
    case 1:
      // Already registered with other variables: take them over.
      Unregister_Once();
      Register_Once();
      Gpib.Gpib_Registered = true;
      break;
    case 2:
    case 3:
      Unregister_Once();
      Mark_Registration_Failed();
      break;
    default:
      Mark_Registration_Failed();
      break;
  }
  return Gpib.Gpib_Registered;
}

int Last_Registration_Result() { return registration_result; }

void Gpib_Unregister_Globals() {
  Unregister_Once();
  Gpib.Gpib_Registered = false;
}

bool Gpib_Send(int board, int address, const std::string& text, int eot_mode) {
  if (address == -1) return false;
  return Call<&Gpib_Api::Send>(board, Bus_Address(address), static_cast<const void*>(text.data()),
                               static_cast<long>(text.size()), eot_mode);
}

bool Gpib_Receive(int board, int address, std::string& reply, std::size_t max_bytes, int termination) {
  reply.assign(max_bytes, '\0');
  const bool ok = Call<&Gpib_Api::Receive>(board, Bus_Address(address), static_cast<void*>(reply.data()),
                                           static_cast<long>(max_bytes), termination);
  reply.resize(std::clamp<std::size_t>(std::max<std::int32_t>(Gpib.Gpib_Count_Long, 0), 0, max_bytes));
  return ok;
}

bool Gpib_Receive_Bytes(int board, int address, std::vector<std::uint8_t>& reply, std::size_t max_bytes,
                        int termination) {
  reply.assign(max_bytes, 0);
  const bool ok = Call<&Gpib_Api::Receive>(board, Bus_Address(address), static_cast<void*>(reply.data()),
                                           static_cast<long>(max_bytes), termination);
  reply.resize(std::clamp<std::size_t>(std::max<std::int32_t>(Gpib.Gpib_Count_Long, 0), 0, max_bytes));
  return ok;
}

bool Gpib_Device_Clear(int board, int address) {
  return Call<&Gpib_Api::DevClear>(board, Bus_Address(address));
}

bool Gpib_Interface_Clear(int board) { return Call<&Gpib_Api::SendIFC>(board); }

bool Gpib_Test_SRQ(int board) {
  short asserted = 0;
  const bool ok = Call<&Gpib_Api::TestSRQ>(board, &asserted);
  return ok && asserted != 0;
}

bool Gpib_Read_Status_Byte(int board, int address, short& status_byte) {
  status_byte = 0;
  return Call<&Gpib_Api::ReadStatusByte>(board, Bus_Address(address), &status_byte);
}

bool Gpib_Find_Listeners(int board, const std::vector<gpib::Addr4882_t>& addresses,
                         std::vector<gpib::Addr4882_t>& found, int limit) {
  found.assign(static_cast<std::size_t>(std::max(limit, 0)), gpib::NOADDR);
  const bool ok = Call<&Gpib_Api::FindLstn>(board, addresses.data(), found.data(), limit);
  found.resize(ok ? std::clamp<std::size_t>(std::max<std::int32_t>(Gpib.Gpib_Count_Long, 0), 0, found.size())
                  : 0);
  return ok;
}

bool Gpib_Ask(int board, int option, int& value) {
  value = 0;
  return Call<&Gpib_Api::ibask>(board, option, &value);
}

bool Gpib_Config(int board, int option, int value) { return Call<&Gpib_Api::ibconfig>(board, option, value); }

bool Gpib_Send_Setup(int board, const std::vector<gpib::Addr4882_t>& addresses) {
  return Call<&Gpib_Api::SendSetup>(board, addresses.data());
}

bool Gpib_Write(int board, const std::string& bytes) {
  return Call<&Gpib_Api::ibwrt>(board, static_cast<const void*>(bytes.data()), static_cast<long>(bytes.size()));
}

bool Gpib_Timeout(int board, int timeout_code) { return Call<&Gpib_Api::ibtmo>(board, timeout_code); }

int Gpib_Wait(int board, int mask) {
  Call<&Gpib_Api::ibwait>(board, mask);
  return Gpib.Gpib_Status;
}

}  // namespace GpibPort
