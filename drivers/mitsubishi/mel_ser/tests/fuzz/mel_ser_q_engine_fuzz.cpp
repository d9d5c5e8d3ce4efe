// The driver's receive path of the Q Series as its port drives it: the module in the driver test
// host with the framework's fake port, two stations with block reads of registers, relays,
// contacts and a text, an array and a bit of a register written by a client, while the input
// plays the line as the PLCs (and anyone else on it) would: bytes, time passing, a client's
// write, and the driver's own frames coming back (tests/sim/fuzz_rig.h).
#include <cstddef>
#include <cstdint>

#include "tests/sim/line_fuzz.h"

namespace {

nx::sim::LineFuzz fuzz{{.devices = {{u"Q Series", 1}, {u"Q Series", 2}},
                        .scanned = {{0, u"D100", DATATYPE_WORD},
                                    {0, u"D1020", DATATYPE_LONG},
                                    {0, u"D0[2][3]", DATATYPE_SHORT_ARRAY},
                                    {0, u"DSH200.8", DATATYPE_STRING},
                                    {1, u"M17", DATATYPE_BOOLEAN},
                                    {1, u"TS100", DATATYPE_BOOLEAN},
                                    {1, u"X10", DATATYPE_WORD}},
                        .written = {0, u"D100.5", DATATYPE_BOOLEAN}}};

}  // namespace

NX_RECEIVE_PATH_FUZZ_TARGET((nx::sim::ReceivePathRig::Options{.module = u"mel_ser_fakeport_u.dll",
                                                              .portFactoryExport = "MelSerialSetPortFactory"}),
                            fuzz.SetUp(), fuzz.Write())
