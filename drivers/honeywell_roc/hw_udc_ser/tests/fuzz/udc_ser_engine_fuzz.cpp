// The driver's receive path as a port drives it (the Modbus serial rig on the receive-path
// rig): register and coil blocks, an array and group values of both kinds from two units while
// the input plays the line, and a register bit written as a read and a write.
#include "tests/sim/modbus/serial_receive_fuzz.h"

namespace {

const nx::modbus::fuzz::SerialRigPlan kPlan{
    .module = u"hw_udc_ser_fakeport_u.dll",
    .factoryExport = "UdcSerSetPortFactory",
    .model = u"Honeywell UDC 3000/3300",
    .first = {{u"400001", DATATYPE_WORD},
              {u"400010", DATATYPE_FLOAT},
              {u"000001", DATATYPE_BOOLEAN},
              {u"400020[4]", DATATYPE_FLOAT_ARRAY},
              {u"GR0:5", DATATYPE_FLOAT},
              {u"GR1:130", DATATYPE_SHORT}},
    .second = {{u"300001", DATATYPE_DWORD}, {u"GR2:200", DATATYPE_WORD}},
    .written = {u"400060.3", DATATYPE_BOOLEAN},
};

}  // namespace

NX_MODBUS_SERIAL_FUZZ_TARGET(kPlan)
