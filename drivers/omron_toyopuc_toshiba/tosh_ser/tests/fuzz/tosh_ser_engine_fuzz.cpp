// The driver's receive path as its port drives it: the module in the driver test host with the
// framework's fake port, a T3 and an EX200 station with block reads of words, a contact, a
// 32-bit value and a string, and a word written by a client, while the input plays the line as
// the controllers (and anyone else on it) would: bytes, time passing, a client's write, and the
// driver's own frames coming back (tests/sim/fuzz_rig.h).
#include <cstddef>
#include <cstdint>

#include "tests/sim/line_fuzz.h"

namespace {

nx::sim::LineFuzz fuzz{{.devices = {{u"T3, T3H", 1, u"1"}, {u"EX200", 5, u"5"}},
                        .scanned = {{0, u"D100", DATATYPE_WORD},
                                    {0, u"T.3", DATATYPE_BOOLEAN},
                                    {0, u"D10", DATATYPE_FLOAT},
                                    {0, u"D20.6H", DATATYPE_STRING},
                                    {1, u"D100", DATATYPE_DWORD},
                                    {1, u"X3 1", DATATYPE_BOOLEAN}},
                        .written = {1, u"D5", DATATYPE_WORD}}};

}  // namespace

NX_RECEIVE_PATH_FUZZ_TARGET((nx::sim::ReceivePathRig::Options{.module = u"tosh_ser_fakeport_u.dll",
                                                              .portFactoryExport = "ToshibaSerialSetPortFactory"}),
                            fuzz.SetUp(), fuzz.Write())
