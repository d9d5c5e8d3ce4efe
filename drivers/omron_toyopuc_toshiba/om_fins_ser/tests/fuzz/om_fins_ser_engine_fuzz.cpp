// The driver's receive path as its port drives it: the module in the driver test host with the
// framework's fake port, a CS1 and a C200 with block reads of words, 32-bit values, bits, a
// string, an array and a single item, and a DM bit written by a client (read first), while the
// input plays the line as the controllers (and anyone else on it) would: bytes, time passing,
// a client's write, and the driver's own frames coming back (tests/sim/fuzz_rig.h).
#include <cstddef>
#include <cstdint>

#include "tests/sim/line_fuzz.h"

namespace {

nx::sim::LineFuzz fuzz{{.devices = {{u"CS1", 0, u"0.0.0"}, {u"CV1000", 1, u"1.0.0"}, {u"C200", 2, u"2.1.5"}},
                        .scanned = {{0, u"D100", DATATYPE_WORD},
                                    {0, u"D200", DATATYPE_FLOAT},
                                    {0, u"TS0005", DATATYPE_BOOLEAN},
                                    {0, u"D300.10H", DATATYPE_STRING},
                                    {0, u"D400[2][3]", DATATYPE_WORD_ARRAY},
                                    {0, u"IR05", DATATYPE_LONG},
                                    {1, u"ST5", DATATYPE_WORD},
                                    {2, u"DM0100", DATATYPE_BCD}},
                        .written = {2, u"DM0100.5", DATATYPE_BOOLEAN}}};

}  // namespace

NX_RECEIVE_PATH_FUZZ_TARGET((nx::sim::ReceivePathRig::Options{.module = u"om_fins_ser_fakeport_u.dll",
                                                              .portFactoryExport = "FinsSerSetPortFactory"}),
                            fuzz.SetUp(), fuzz.Write())
