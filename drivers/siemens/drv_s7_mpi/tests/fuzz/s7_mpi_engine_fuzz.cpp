// The driver's receive path as its port drives it: the module in the driver test host with the
// framework's fake port, two controllers behind the adapter with a block of a data block, a
// flag bit, a timer, a counter, an S7 string and an array, and a bit written by a client,
// while the input plays the line as the adapter (and anyone else on it) would: bytes, time
// passing, a client's write, and the driver's own frames coming back (tests/sim/fuzz_rig.h).
#include <cstddef>
#include <cstdint>

#include "tests/sim/line_fuzz.h"

namespace {

nx::sim::LineFuzz fuzz{{.devices = {{u"Siemens S7-300/400 family", 2}, {u"Siemens S7-300/400 family", 3}},
                        .scanned = {{0, u"DB5.DBW0", DATATYPE_WORD},
                                    {0, u"DB5.DBD2,REAL", DATATYPE_FLOAT},
                                    {0, u"M2.3", DATATYPE_BOOLEAN},
                                    {0, u"T5", DATATYPE_DWORD},
                                    {1, u"Z2", DATATYPE_BCD},
                                    {1, u"DB2.STRING0.20", DATATYPE_STRING},
                                    {1, u"MW10[4]", DATATYPE_WORD_ARRAY}},
                        .written = {0, u"M4.1", DATATYPE_BOOLEAN}}};

}  // namespace

NX_RECEIVE_PATH_FUZZ_TARGET((nx::sim::ReceivePathRig::Options{.module = u"drv_s7_mpi_fakeport_u.dll",
                                                              .portFactoryExport = "S7MpiSetPortFactory"}),
                            fuzz.SetUp(), fuzz.Write())
