// The driver's receive path as its port drives it: the module in the driver test host with the
// framework's fake port, two stations on the line with block reads of V-memory and bits, an
// array and a V bit written by a client, while the input plays the line as the stations (and
// anyone else on it) would: bytes, time passing, a client's write, and the driver's own frames
// coming back (tests/sim/fuzz_rig.h).
#include <cstddef>
#include <cstdint>

#include "tests/sim/line_fuzz.h"

namespace {

nx::sim::LineFuzz fuzz{{.devices = {{u"DL-06", 1}, {u"DL-240", 2}},
                        .scanned = {{0, u"V2000", DATATYPE_WORD},
                                    {0, u"V2001", DATATYPE_FLOAT},
                                    {0, u"V2010", DATATYPE_LBCD},
                                    {0, u"V3000 [4]", DATATYPE_WORD_ARRAY},
                                    {0, u"X20", DATATYPE_BOOLEAN},
                                    {1, u"C5", DATATYPE_BOOLEAN},
                                    {1, u"V40400", DATATYPE_BCD}},
                        .written = {0, u"V2000.5", DATATYPE_BOOLEAN}}};

}  // namespace

NX_RECEIVE_PATH_FUZZ_TARGET((nx::sim::ReceivePathRig::Options{.module = u"drv_k_seq_serial_fakeport_u.dll",
                                                              .portFactoryExport = "KSequenceSetPortFactory"}),
                            fuzz.SetUp(), fuzz.Write())
