#pragma once
// The stand-in entry points under their published names, inside namespaces so that
// programs linking them in-process get no global C symbols. The shared libraries
// export C-linkage forwarders to these.

#include "platform/Gpib_Api.h"
#include "platform/Visa_Api.h"

namespace standin_gpib {

using Addr = gpib::Addr4882_t;

// eot_mode must be NULLend, NLend (a line feed is appended) or DABend; any other value fails with
// EARG.
void Send(int board, Addr address, const void* buffer, long count, int eot_mode);
// termination is STOPend or a byte value 0..255 that ends the read.
void Receive(int board, Addr address, void* buffer, long count, int termination);
void SendIFC(int board);
void DevClear(int board, Addr address);
// At most `limit` addresses are stored; if more are found, the call fails with ETAB and the count
// holds the number stored.
void FindLstn(int board, const Addr* pad_list, Addr* result_list, int limit);
void ReadStatusByte(int board, Addr address, short* result);
void TestSRQ(int board, short* result);
int ThreadIbsta();
int ThreadIberr();
int ThreadIbcnt();
long ThreadIbcntl();
int RegisterGpibGlobalsForThread(int* status, int* error, int* count, long* count_long);
int UnregisterGpibGlobalsForThread();
// Only descriptor 0 and the IbcAUTOPOLL option are accepted.
int ibask(int ud, int option, int* value);
int ibconfig(int ud, int option, int value);
void SendSetup(int board, const Addr* list);
int ibwrt(int ud, const void* buffer, long count);
int ibtmo(int ud, int timeout_code);
// mask may hold only TIMO, END, SRQI and CMPL. The wait polls the SRQ line every 10 ms until a bit
// in the mask is met or the ibtmo limit passes.
int ibwait(int ud, int mask);

}  // namespace standin_gpib

namespace standin_visa {

using namespace visa;

ViStatus viOpenDefaultRM(ViSession* rm);
ViStatus viOpen(ViSession rm, const char* resource, ViAccessMode mode, ViUInt32 open_timeout_ms,
                ViSession* session);
ViStatus viClose(ViObject object);
ViStatus viWrite(ViSession session, const unsigned char* buffer, ViUInt32 count, ViUInt32* written);
ViStatus viRead(ViSession session, unsigned char* buffer, ViUInt32 count, ViUInt32* received);
ViStatus viReadSTB(ViSession session, ViUInt16* status);
ViStatus viClear(ViSession session);
ViStatus viGetAttribute(ViObject object, ViAttr attribute, void* value);
ViStatus viStatusDesc(ViObject object, ViStatus status, char description[256]);

}  // namespace standin_visa
