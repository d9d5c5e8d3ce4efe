// The driver's receive path as its port drives it: the module in the driver test host with the
// framework's fake port, an NITP and a Transparent Byte device with block reads of words,
// drums, timers and points, an array and a V bit written by a client, while the input plays
// the line as the controllers (and anyone else on it) would: bytes, time passing, a client's
// write, and the driver's own frames coming back (tests/sim/fuzz_rig.h).
#include <cstddef>
#include <cstdint>

#include "tests/sim/line_fuzz.h"

namespace {

nx::sim::LineFuzz fuzz{{.devices = {{u"TI 500/505 - NITP", 0}, {u"TI 500/505 - Transparent Byte", 0}},
                        .scanned = {{0, u"V100", DATATYPE_WORD},
                                    {0, u"V1024", DATATYPE_FLOAT},
                                    {0, u"V1[2][6]", DATATYPE_WORD_ARRAY},
                                    {0, u"DCC3", DATATYPE_WORD},
                                    {0, u"DCP3.10", DATATYPE_WORD},
                                    {1, u"TCC4", DATATYPE_WORD},
                                    {1, u"X17", DATATYPE_BOOLEAN},
                                    {1, u"DSP2", DATATYPE_WORD}},
                        .written = {0, u"V100.5", DATATYPE_BOOLEAN}}};

}  // namespace

NX_RECEIVE_PATH_FUZZ_TARGET((nx::sim::ReceivePathRig::Options{.module = u"cpser_fakeport_u.dll",
                                                              .portFactoryExport = "Ti505SetPortFactory"}),
                            fuzz.SetUp(), fuzz.Write())
