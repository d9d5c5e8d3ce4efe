// The driver's receive path as its port drives it: the module in the driver test host with the
// framework's fake port, a C200H and a CQM1 with block reads of words, 32-bit values, bits,
// completion flags, present values, a string and an array, and an HR bit written by a client
// (its word read first), while the input plays the line as the controllers (and anyone else on
// it) would: bytes, time passing, a client's write, and the driver's own frames coming back
// (tests/sim/fuzz_rig.h).
#include <cstddef>
#include <cstdint>

#include "tests/sim/line_fuzz.h"

namespace {

nx::sim::LineFuzz fuzz{{.devices = {{u"C200H", 0, u"0"}, {u"CQM1", 1, u"5"}},
                        .scanned = {{0, u"DM100", DATATYPE_WORD},
                                    {0, u"DM102", DATATYPE_FLOAT},
                                    {0, u"IR010.03", DATATYPE_BOOLEAN},
                                    {0, u"TC005", DATATYPE_BOOLEAN},
                                    {0, u"RC007", DATATYPE_BCD},
                                    {0, u"DM300.10L", DATATYPE_STRING},
                                    {0, u"DM400[2][3]", DATATYPE_WORD_ARRAY},
                                    {1, u"HR023", DATATYPE_LONG}},
                        .written = {1, u"HR010.03", DATATYPE_BOOLEAN}}};

}  // namespace

NX_RECEIVE_PATH_FUZZ_TARGET((nx::sim::ReceivePathRig::Options{.module = u"om_hostlink_ser_fakeport_u.dll",
                                                              .portFactoryExport = "HostLinkSetPortFactory"}),
                            fuzz.SetUp(), fuzz.Write())
