#include "simulator/standin/Standin.h"
#include "simulator/standin/Tcp_Bus_Transport.h"

#include <cstdio>
#include <memory>
#include <mutex>

void Standin_Use_Simulator_Once() {
  static std::once_flag once;
  // Lives as long as the library; the stand-ins hold only a plain pointer to it.
  static std::unique_ptr<Tcp_Bus_Transport> transport;
  std::call_once(once, [] {
    std::string error;
    transport = Tcp_Bus_Transport::From_Environment(&error);
    if (!transport) std::fprintf(stderr, "KR2270x stand-in library: %s\n", error.c_str());
    Standin_Use_Transport(transport.get());
  });
}
