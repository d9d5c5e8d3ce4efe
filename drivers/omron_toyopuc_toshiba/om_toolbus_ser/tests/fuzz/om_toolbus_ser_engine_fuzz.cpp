// The driver's receive path as its port drives it: the module in the driver test host with the
// framework's fake port, a CS1 and a CJ1 with block reads of words, 32-bit values, bits, a
// string and an array, and a D bit written by a client, while the input plays the line as
// the controllers (and anyone else on it) would: bytes, time passing, a client's write, and
// the driver's own frames coming back (tests/sim/fuzz_rig.h).
#include <cstddef>
#include <cstdint>

#include "tests/sim/line_fuzz.h"

namespace {

nx::sim::LineFuzz fuzz{{.devices = {{u"CS1", 0, u"0.0.0"}, {u"CJ1", 1, u"1.0.3"}},
                        .scanned = {{0, u"D100", DATATYPE_WORD},
                                    {0, u"D200", DATATYPE_FLOAT},
                                    {0, u"TS0005", DATATYPE_BOOLEAN},
                                    {0, u"D300.10H", DATATYPE_STRING},
                                    {1, u"D400[2][3]", DATATYPE_WORD_ARRAY},
                                    {1, u"IR05", DATATYPE_LONG},
                                    {1, u"E3:100", DATATYPE_WORD}},
                        .written = {0, u"D101.5", DATATYPE_BOOLEAN}}};

}  // namespace

NX_RECEIVE_PATH_FUZZ_TARGET((nx::sim::ReceivePathRig::Options{.module = u"om_toolbus_ser_fakeport_u.dll",
                                                              .portFactoryExport = "ToolbusSetPortFactory"}),
                            fuzz.SetUp(), fuzz.Write())
