// The driver's receive path as its port drives it: the module in the driver test host with the
// framework's fake port, two controllers on the line with block reads, status bits and an
// operation command written by a client, while the input plays the line
// as the controllers (and anyone else on it) would: bytes, time passing, a client's write, and
// the driver's own frames coming back (tests/sim/fuzz_rig.h).
#include <cstddef>
#include <cstdint>

#include "tests/sim/line_fuzz.h"

namespace {

nx::sim::LineFuzz fuzz{{.devices = {{u"900-TC16 Enhanced", 5}, {u"900-TC8", 6}},
                        .scanned = {{0, u"C1:000E", DATATYPE_FLOAT},
                                    {0, u"C1:000F", DATATYPE_LONG},
                                    {0, u"C0:0001/24", DATATYPE_BOOLEAN},
                                    {0, u"C3:0009", DATATYPE_BOOLEAN},
                                    {1, u"C0:0000", DATATYPE_FLOAT}},
                        .written = {0, u"SV:0006", DATATYPE_BYTE}}};

}  // namespace

NX_RECEIVE_PATH_FUZZ_TARGET((nx::sim::ReceivePathRig::Options{.module = u"tempctl_fakeport_u.dll",
                                                              .portFactoryExport = "TempctlSetPortFactory"}),
                            fuzz.SetUp(), fuzz.Write())
