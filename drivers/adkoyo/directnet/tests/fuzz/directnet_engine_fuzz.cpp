// The driver's receive path as its port drives it: the module in the driver test host with the
// framework's fake port, two stations on the line with block reads of V-memory and bits, an
// array and a bit written by a client, while the input plays the line as the stations (and
// anyone else on it) would: bytes, time passing, a client's write, and the driver's own frames
// coming back (tests/sim/fuzz_rig.h).
#include <cstddef>
#include <cstdint>

#include "tests/sim/line_fuzz.h"

namespace {

nx::sim::LineFuzz fuzz{{.devices = {{u"DL-06", 1}, {u"DL-330", 2}},
                        .scanned = {{0, u"V2000", DATATYPE_WORD},
                                    {0, u"V2001", DATATYPE_FLOAT},
                                    {0, u"V2010", DATATYPE_LBCD},
                                    {0, u"V3000[4]", DATATYPE_BCD_ARRAY},
                                    {0, u"X20", DATATYPE_BOOLEAN},
                                    {1, u"R401", DATATYPE_SHORT},
                                    {1, u"R3", DATATYPE_BYTE}},
                        .written = {0, u"C5", DATATYPE_BOOLEAN}}};

}  // namespace

NX_RECEIVE_PATH_FUZZ_TARGET((nx::sim::ReceivePathRig::Options{.module = u"drv_directnet_serial_fakeport_u.dll",
                                                              .portFactoryExport = "DirectNetSetPortFactory"}),
                            fuzz.SetUp(), fuzz.Write())
