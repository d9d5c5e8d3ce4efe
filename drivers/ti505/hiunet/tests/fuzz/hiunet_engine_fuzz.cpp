// The driver's receive path as its port drives it: the module in the driver test host with the
// framework's fake port, two secondaries behind an MHIU host adapter with block reads of words,
// a float, an array, points and the secondary log, and a V bit written by a client, while the
// input plays the line as the adapter (and anything else on it) would: bytes, time passing, a
// client's write, and the driver's own frames coming back (tests/sim/fuzz_rig.h). The adapter's
// set-up steps, connects, resets and error replies are all reached from the bytes.
#include <cstddef>
#include <cstdint>

#include "tests/sim/line_fuzz.h"

namespace {

nx::sim::LineFuzz fuzz{{.devices = {{u"TIWAY Secondary", 5}, {u"TIWAY Secondary", 7}},
                        .scanned = {{0, u"V100", DATATYPE_WORD},
                                    {0, u"V1024", DATATYPE_FLOAT},
                                    {0, u"V1[2][6]", DATATYPE_WORD_ARRAY},
                                    {0, u"_SecLog7", DATATYPE_BOOLEAN},
                                    {1, u"X17", DATATYPE_BOOLEAN},
                                    {1, u"LKC3", DATATYPE_FLOAT},
                                    {1, u"ASPH2", DATATYPE_FLOAT},
                                    {1, u"DSP2", DATATYPE_BYTE}},
                        .written = {0, u"V100.5", DATATYPE_BOOLEAN}}};

}  // namespace

NX_RECEIVE_PATH_FUZZ_TARGET((nx::sim::ReceivePathRig::Options{.module = u"hiunet_fakeport_u.dll",
                                                              .portFactoryExport = "TiwaySetPortFactory"}),
                            fuzz.SetUp(), fuzz.Write())
