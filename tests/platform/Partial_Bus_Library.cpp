// A shared library that exports most, but not all, of the NI-488.2 and VISA entry
// points: TestSRQ and viReadSTB are left out on purpose, so the loader must name
// exactly those as missing. ThreadIbsta answers a marker value so a test can tell
// that the table really calls into this library.

#include <cstdint>

#ifdef _WIN32
#define EXPORT extern "C" __declspec(dllexport)
#else
#define EXPORT extern "C" __attribute__((visibility("default")))
#endif

using Addr = unsigned short;

EXPORT void Send(int, Addr, const void*, long, int) {}
EXPORT void Receive(int, Addr, void*, long, int) {}
EXPORT void SendIFC(int) {}
EXPORT void DevClear(int, Addr) {}
EXPORT void FindLstn(int, const Addr*, Addr*, int) {}
EXPORT void ReadStatusByte(int, Addr, short*) {}
EXPORT int ThreadIbsta() { return 0x2100; }
EXPORT int ThreadIberr() { return 0; }
EXPORT int ThreadIbcnt() { return 0; }
EXPORT long ThreadIbcntl() { return 0; }
EXPORT int ibask(int, int, int* value) { return *value = 0; }

EXPORT std::int32_t viOpenDefaultRM(std::uint32_t*) { return 0; }
EXPORT std::int32_t viOpen(std::uint32_t, const char*, std::uint32_t, std::uint32_t, std::uint32_t*) {
  return 0;
}
EXPORT std::int32_t viClose(std::uint32_t) { return 0; }
EXPORT std::int32_t viWrite(std::uint32_t, const unsigned char*, std::uint32_t, std::uint32_t*) { return 0; }
EXPORT std::int32_t viRead(std::uint32_t, unsigned char*, std::uint32_t, std::uint32_t*) { return 0; }
EXPORT std::int32_t viClear(std::uint32_t) { return 0; }
EXPORT std::int32_t viGetAttribute(std::uint32_t, std::uint32_t, void*) { return 0; }
EXPORT std::int32_t viStatusDesc(std::uint32_t, std::int32_t, char*) { return 0; }
