// The SNPX driver's receive path as its port drives it: the module in the driver test host with
// the framework's fake port, two controllers,
// with block reads of discrete and word memory, an array read in a text buffer, a string, and a
// register written by a client, while the input plays the line as the controllers would: bytes
// (go-aheads and replies that carry their own length), time passing, a client's write,
// and the driver's own frames coming back (tests/sim/fuzz_rig.h).
#include <cstddef>
#include <cstdint>

#include "tests/sim/line_fuzz.h"

namespace {

nx::sim::LineFuzz fuzz{{.devices = {{u"9030 - 341", 0}, {u"9070 - 731", 0}},
                        .scanned = {{0, u"R1", DATATYPE_WORD},
                                    {0, u"R2", DATATYPE_FLOAT},
                                    {0, u"I17", DATATYPE_BOOLEAN},
                                    {0, u"R100 [8]", DATATYPE_WORD_ARRAY},
                                    {1, u"R1-R8 M", DATATYPE_STRING},
                                    {1, u"AI5", DATATYPE_SHORT},
                                    {1, u"M9", DATATYPE_BYTE}},
                        .written = {0, u"R50", DATATYPE_WORD}}};

}  // namespace

NX_RECEIVE_PATH_FUZZ_TARGET((nx::sim::ReceivePathRig::Options{.module = u"drv_ge_snpx_fakeport_u.dll",
                                                              .portFactoryExport = "GeSnpxSetPortFactory"}),
                            fuzz.SetUp(), fuzz.Write())
