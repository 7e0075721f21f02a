// The VISA names exported with C linkage by libkr2270x_standin_visa.so. Each
// forwarder makes sure the simulator link exists before the call.

#include "simulator/standin/Standin.h"
#include "simulator/standin/Standin_Entry_Points.h"

using namespace visa;

// Works like the GPIB forwarder, but every entry here returns ViStatus, so the result type is
// fixed in the macro and not passed in.
#define QV_FORWARD(name, parameters, arguments)                                  \
  extern "C" __attribute__((visibility("default"))) ViStatus name parameters { \
    Standin_Use_Simulator_Once();                                               \
    return standin_visa::name arguments;                                        \
  }

// viOpenDefaultRM also goes through the macro, so a program's first VISA call already sets up the
// simulator link. In viStatusDesc below, the array parameter decays to a pointer, so the 256 only
// documents the size of the caller's buffer.
QV_FORWARD(viOpenDefaultRM, (ViSession* rm), (rm))
QV_FORWARD(viOpen,
           (ViSession rm, const char* resource, ViAccessMode mode, ViUInt32 open_timeout_ms, ViSession* session),
           (rm, resource, mode, open_timeout_ms, session))
QV_FORWARD(viClose, (ViObject object), (object))
QV_FORWARD(viWrite, (ViSession session, const unsigned char* buffer, ViUInt32 count, ViUInt32* written),
           (session, buffer, count, written))
QV_FORWARD(viRead, (ViSession session, unsigned char* buffer, ViUInt32 count, ViUInt32* received),
           (session, buffer, count, received))
QV_FORWARD(viReadSTB, (ViSession session, ViUInt16* status), (session, status))
QV_FORWARD(viClear, (ViSession session), (session))
QV_FORWARD(viGetAttribute, (ViObject object, ViAttr attribute, void* value), (object, attribute, value))
QV_FORWARD(viStatusDesc, (ViObject object, ViStatus status, char description[256]),
           (object, status, description))
