// The serial driver's receive path as a port drives it (the Modbus serial rig on the receive-path
// rig): reading blocks, coils, an array and a string from two units while the input plays the line.
#include "tests/sim/modbus/serial_receive_fuzz.h"

namespace {

const nx::modbus::fuzz::SerialRigPlan kPlan{
    .module = u"drv_modbus_rtu_fakeport_u.dll",
    .factoryExport = "ModbusRtuSetPortFactory",
    .model = u"Modbus",
    .first = {{u"400001", DATATYPE_WORD},
              {u"400010", DATATYPE_FLOAT},
              {u"000001", DATATYPE_BOOLEAN},
              {u"000017#8", DATATYPE_WORD},
              {u"400020 [4]", DATATYPE_FLOAT_ARRAY},
              {u"400040.10H", DATATYPE_STRING}},
    .second = {{u"300001", DATATYPE_DOUBLE}},
    .written = {u"400060.3", DATATYPE_BOOLEAN},
};

}  // namespace

NX_MODBUS_SERIAL_FUZZ_TARGET(kPlan)
