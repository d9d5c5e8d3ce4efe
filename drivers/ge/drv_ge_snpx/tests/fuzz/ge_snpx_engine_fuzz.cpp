// The SNPX driver's receive path as its port drives it: the module in the driver test host with
// the framework's fake port, two controllers,
// with block reads of discrete and word memory, an array read in a text buffer, a string, and a
// register written by a client, while the input plays the line as the controllers would: bytes
// (go-aheads and replies that carry their own length), time passing, a client's write,
// and the driver's own frames coming back (tests/sim/fuzz_rig.h).
#include <cstddef>
#include <cstdint>

#include "drivers/ge/common/serial/tests/serial_line_fuzz.h"

namespace {

nx::sim::LineFuzz fuzz{nx::ge::test::GeSerialFuzzLine()};

}  // namespace

NX_RECEIVE_PATH_FUZZ_TARGET((nx::sim::ReceivePathRig::Options{.module = u"drv_ge_snpx_fakeport_u.dll",
                                                              .portFactoryExport = "GeSnpxSetPortFactory"}),
                            fuzz.SetUp(), fuzz.Write())
