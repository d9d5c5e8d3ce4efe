// The driver's receive path as its port drives it: the module in the driver test host with the
// framework's fake port, an E5CN_TC and an E5AX_PRR with the process value, real and integer
// parameters, settings and status bits and the initial status read, and the set value written
// by a client, while the input plays the line as the controllers (and anyone else on it) would:
// bytes, time passing, a client's write, and the driver's own frames coming back
// (tests/sim/fuzz_rig.h).
#include <cstddef>
#include <cstdint>

#include "tests/sim/line_fuzz.h"

namespace {

nx::sim::LineFuzz fuzz{{.devices = {{u"E5CN_TC", 0, u"1"}, {u"E5AX_PRR", 1, u"2"}},
                        .scanned = {{0, u"PV", DATATYPE_FLOAT},
                                    {0, u"SV", DATATYPE_FLOAT},
                                    {0, u"I", DATATYPE_SHORT},
                                    {0, u"SL-H", DATATYPE_FLOAT},
                                    {0, u"CTR-MD", DATATYPE_BOOLEAN},
                                    {0, u"INITIALSTATUS", DATATYPE_SHORT},
                                    {1, u"O-MD-S", DATATYPE_BOOLEAN},
                                    {1, u"AL-2-MD", DATATYPE_SHORT}},
                        .written = {0, u"SV", DATATYPE_FLOAT}}};

}  // namespace

NX_RECEIVE_PATH_FUZZ_TARGET((nx::sim::ReceivePathRig::Options{.module = u"om_e5_ser_fakeport_u.dll",
                                                              .portFactoryExport = "E5SetPortFactory"}),
                            fuzz.SetUp(), fuzz.Write())
