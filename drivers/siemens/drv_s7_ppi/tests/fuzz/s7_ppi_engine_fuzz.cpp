// The driver's receive path as its port drives it: the module in the driver test host with the
// framework's fake port, an S7-200 and a PPM station on the line with block reads of V memory,
// a timer, a string and an array, and a bit written by a client, while the input plays the line
// as the stations (and anyone else on it) would: bytes, time passing, a client's write, and the
// driver's own frames coming back (tests/sim/fuzz_rig.h).
#include <cstddef>
#include <cstdint>

#include "tests/sim/line_fuzz.h"

namespace {

nx::sim::LineFuzz fuzz{{.devices = {{u"S7-200", 2}, {u"S7-200 PPM", 3}},
                        .scanned = {{0, u"V0", DATATYPE_WORD},
                                    {0, u"V2.3", DATATYPE_BOOLEAN},
                                    {0, u"T5", DATATYPE_DWORD},
                                    {0, u"C2", DATATYPE_BOOLEAN},
                                    {0, u"V100.20", DATATYPE_STRING},
                                    {1, u"V10[4]", DATATYPE_WORD_ARRAY},
                                    {1, u"AI4", DATATYPE_WORD}},
                        .written = {0, u"V4.1", DATATYPE_BOOLEAN}}};

}  // namespace

NX_RECEIVE_PATH_FUZZ_TARGET((nx::sim::ReceivePathRig::Options{.module = u"drv_s7_ppi_fakeport_u.dll",
                                                              .portFactoryExport = "S7PpiSetPortFactory"}),
                            fuzz.SetUp(), fuzz.Write())
