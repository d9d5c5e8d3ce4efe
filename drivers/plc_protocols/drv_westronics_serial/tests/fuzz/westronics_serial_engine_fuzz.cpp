// The driver's receive path as a port drives it (the Modbus serial rig on the receive-path
// rig): register, 32-bit and coil blocks and an array from two units while the input plays the
// line, and a register bit written as a read and a write.
#include "tests/sim/modbus/serial_receive_fuzz.h"

namespace {

const nx::modbus::fuzz::SerialRigPlan kPlan{
    .module = u"drv_westronics_serial_fakeport_u.dll",
    .factoryExport = "WestronicsSerialSetPortFactory",
    .model = u"Series 1200",
    .first = {{u"400001", DATATYPE_WORD},
              {u"408001", DATATYPE_FLOAT},
              {u"000001", DATATYPE_BOOLEAN},
              {u"400020 [4]", DATATYPE_WORD_ARRAY}},
    .second = {{u"305001", DATATYPE_DWORD}, {u"300001", DATATYPE_SHORT}},
    .written = {u"400060.3", DATATYPE_BOOLEAN},
};

}  // namespace

NX_MODBUS_SERIAL_FUZZ_TARGET(kPlan)
