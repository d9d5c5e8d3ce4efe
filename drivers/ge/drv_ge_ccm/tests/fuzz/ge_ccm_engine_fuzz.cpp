// The CCM driver's receive path as its port drives it: the module in the driver test host with
// the framework's fake port, a "9030 - 341" and a "Series Six" with block reads of registers,
// inputs and group forms, an array, a string, and a register bit written by a client (read
// first), while the input plays the line as the controllers would: bytes, time passing, a
// client's write, and the driver's own frames coming back (tests/sim/fuzz_rig.h).
#include <cstddef>
#include <cstdint>

#include "tests/sim/line_fuzz.h"

namespace {

nx::sim::LineFuzz fuzz{{.devices = {{u"9030 - 341", 1}, {u"Series Six", 2}},
                        .scanned = {{0, u"R1", DATATYPE_WORD},
                                    {0, u"R2", DATATYPE_FLOAT},
                                    {0, u"I17", DATATYPE_BOOLEAN},
                                    {0, u"R100 [8]", DATATYPE_WORD_ARRAY},
                                    {0, u"R1-R8 M", DATATYPE_STRING},
                                    {1, u"I1025", DATATYPE_WORD},
                                    {1, u"I0+1", DATATYPE_BOOLEAN}},
                        .written = {0, u"R50.3", DATATYPE_BOOLEAN}}};

}  // namespace

NX_RECEIVE_PATH_FUZZ_TARGET((nx::sim::ReceivePathRig::Options{.module = u"drv_ge_ccm_fakeport_u.dll",
                                                              .portFactoryExport = "GeCcmSetPortFactory"}),
                            fuzz.SetUp(), fuzz.Write())
