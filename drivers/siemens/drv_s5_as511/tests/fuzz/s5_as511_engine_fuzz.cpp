// The driver's receive path as its port drives it: the module in the driver test host with the
// framework's fake port, one controller with block reads of inputs, flags, counters, timers and
// data words, a string, and a flag bit written by a client (a read of its byte, then the
// write), while the input plays the line as the controller would: the handshake characters,
// the start-up replies, read data with doubled DLEs, time passing, a client's write, and the
// driver's own bytes coming back (tests/sim/fuzz_rig.h).
#include <cstddef>
#include <cstdint>

#include "tests/sim/line_fuzz.h"

namespace {

nx::sim::LineFuzz fuzz{{.devices = {{u"135U - 928", 0}},
                        .scanned = {{0, u"IB3", DATATYPE_BYTE},
                                    {0, u"MW10", DATATYPE_WORD},
                                    {0, u"C5", DATATYPE_WORD},
                                    {0, u"T3", DATATYPE_LONG},
                                    {0, u"DB3:KG8", DATATYPE_FLOAT},
                                    {0, u"DB5:KS0.20", DATATYPE_STRING}},
                        .written = {0, u"M6.3", DATATYPE_BOOLEAN}}};

}  // namespace

NX_RECEIVE_PATH_FUZZ_TARGET((nx::sim::ReceivePathRig::Options{.module = u"drv_s5_as511_fakeport_u.dll",
                                                              .portFactoryExport = "S5As511SetPortFactory"}),
                            fuzz.SetUp(), fuzz.Write())
