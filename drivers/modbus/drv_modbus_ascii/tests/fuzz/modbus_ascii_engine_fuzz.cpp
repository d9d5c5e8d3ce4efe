// The ASCII driver's receive path as a port drives it (the Modbus serial rig on the receive-path
// rig): reading register and coil blocks, a coil group, an array and a string from two units, and a
// read-modify-write of a register bit, while the input plays the line.
#include "tests/sim/modbus/serial_receive_fuzz.h"

namespace {

const nx::modbus::fuzz::SerialRigPlan kPlan{
    .module = u"drv_modbus_ascii_fakeport_u.dll",
    .factoryExport = "ModbusAsciiSetPortFactory",
    .model = u"Modbus Ascii",
    .first = {{u"400001", DATATYPE_WORD},
              {u"400010", DATATYPE_FLOAT},
              {u"000001", DATATYPE_BOOLEAN},
              {u"000017#8", DATATYPE_WORD},
              {u"400020[4]", DATATYPE_WORD_ARRAY},
              {u"400040.10H", DATATYPE_STRING}},
    .second = {{u"300001", DATATYPE_WORD}},
    .written = {u"400060.3", DATATYPE_BOOLEAN},
};

}  // namespace

NX_MODBUS_SERIAL_FUZZ_TARGET(kPlan)
