// The serial driver's receive path on an RTU line as a port drives it (the Modbus serial rig on
// the receive-path rig): register, coil and 32-bit counter blocks, an array and a string
// from two stations, and a bit of a timer value written, while the input plays the line.
#include "tests/sim/modbus/serial_receive_fuzz.h"

namespace {

const nx::modbus::fuzz::SerialRigPlan kPlan{
    .module = u"drv_virel_serial_fakeport_u.dll",
    .factoryExport = "VirelSerialSetPortFactory",
    .model = u"R1 Series",
    .first = {{u"D100", DATATYPE_WORD},
              {u"D102", DATATYPE_FLOAT},
              {u"Y1", DATATYPE_BOOLEAN},
              {u"S7", DATATYPE_BOOLEAN},
              {u"C210", DATATYPE_DWORD},
              {u"D120[4]", DATATYPE_WORD_ARRAY},
              {u"D140.10H", DATATYPE_STRING}},
    .second = {{u"T5", DATATYPE_WORD}},
    .written = {u"T6.3", DATATYPE_BOOLEAN},
    // The channel's protocol: RTU (a base part, then 1).
    .channelRecord = {0, 0, 0, 0, 1, 0, 0, 0},
};

}  // namespace

NX_MODBUS_SERIAL_FUZZ_TARGET(kPlan)
