// The driver's receive path as its port drives it: the module in the driver test host with the
// framework's fake port, two stations with block reads of registers and 32-bit counters in word
// units, contacts in bit units packed sixteen to a word, relays one character a point, and a
// relay written by a client, while the input plays the line as the PLCs (and anyone else on it)
// would: bytes, time passing, a client's write, and the driver's own frames coming back
// (tests/sim/fuzz_rig.h).
#include <cstddef>
#include <cstdint>

#include "tests/sim/line_fuzz.h"

namespace {

nx::sim::LineFuzz fuzz{{.devices = {{u"FX2N", 1}, {u"FX0N", 10}},
                        .scanned = {{0, u"D100", DATATYPE_WORD},
                                    {0, u"D110", DATATYPE_FLOAT},
                                    {0, u"C200", DATATYPE_DWORD},
                                    {0, u"TS5", DATATYPE_BOOLEAN, true},
                                    {0, u"S995", DATATYPE_BOOLEAN},
                                    {1, u"M8230", DATATYPE_BOOLEAN},
                                    {1, u"CS240", DATATYPE_BOOLEAN, true},
                                    {1, u"X10", DATATYPE_BOOLEAN, true}},
                        .written = {0, u"M17", DATATYPE_BOOLEAN}}};

}  // namespace

NX_RECEIVE_PATH_FUZZ_TARGET((nx::sim::ReceivePathRig::Options{.module = u"mel_fxnet_ser_fakeport_u.dll",
                                                              .portFactoryExport = "FxNetSetPortFactory"}),
                            fuzz.SetUp(), fuzz.Write())
