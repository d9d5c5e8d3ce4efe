// The driver's receive path as its port drives it: the module in the driver test host with the
// framework's fake port, one controller with block reads of flags and data words, a timer, a
// KG float, a string and an array, and a data-word bit written by a client, while the input
// plays the line as the controller would: handshakes, telegrams, jobs of its own, time
// passing, a client's write, and the driver's own bytes coming back (tests/sim/fuzz_rig.h).
#include <cstddef>
#include <cstdint>

#include "tests/sim/line_fuzz.h"

namespace {

nx::sim::LineFuzz fuzz{{.devices = {{u"3964R", 0}},
                        .scanned = {{0, u"MW10", DATATYPE_WORD},
                                    {0, u"DB3:KH4", DATATYPE_WORD},
                                    {0, u"DB3:KG8", DATATYPE_FLOAT},
                                    {0, u"T3", DATATYPE_LONG},
                                    {0, u"DB5:KS0.20", DATATYPE_STRING},
                                    {0, u"DB2:KT0[4]", DATATYPE_LONG_ARRAY}},
                        .written = {0, u"DB3:KM6.3", DATATYPE_BOOLEAN}}};

}  // namespace

NX_RECEIVE_PATH_FUZZ_TARGET((nx::sim::ReceivePathRig::Options{.module = u"drv_s5_3964r_fakeport_u.dll",
                                                              .portFactoryExport = "S5_3964rSetPortFactory"}),
                            fuzz.SetUp(), fuzz.Write())
