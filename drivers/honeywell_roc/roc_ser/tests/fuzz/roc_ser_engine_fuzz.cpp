// The driver's receive path as its port drives it: the module in the driver test host with the
// framework's fake port, two FloBoss units with block reads of Floats, a Word, a text, a point
// reference and the clock, and a bit of a byte written by a client, while the input plays the
// line as the units (and anyone else on it) would: bytes, time passing, a client's write, and
// the driver's own frames coming back (tests/sim/fuzz_rig.h).
#include <cstddef>
#include <cstdint>

#include "tests/sim/line_fuzz.h"

namespace {

nx::sim::LineFuzz fuzz{{.devices = {{u"FloBoss407", 1}, {u"FloBoss407", 2}},
                        .scanned = {{0, u"1-0.13", DATATYPE_FLOAT},
                                    {0, u"1-0.14", DATATYPE_FLOAT},
                                    {0, u"1-0.12", DATATYPE_WORD},
                                    {0, u"1-0.0", DATATYPE_STRING},
                                    {1, u"0-0.1", DATATYPE_DWORD},
                                    {1, u"12-0.8", DATATYPE_DATE},
                                    {1, u"1-2.3:4", DATATYPE_BOOLEAN}},
                        .written = {0, u"1-0.3:2", DATATYPE_BOOLEAN}}};

}  // namespace

NX_RECEIVE_PATH_FUZZ_TARGET((nx::sim::ReceivePathRig::Options{.module = u"roc_ser_fakeport_u.dll",
                                                              .portFactoryExport = "RocSerialSetPortFactory"}),
                            fuzz.SetUp(), fuzz.Write())
