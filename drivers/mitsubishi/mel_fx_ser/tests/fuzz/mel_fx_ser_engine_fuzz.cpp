// The driver's receive path as its port drives it: the module in the driver test host with the
// framework's fake port, an FX2N and an FX0N with block reads of registers, relays, contacts,
// a 32-bit counter and a text, and a bit forced by a client, while the input plays the line as
// the PLCs (and anyone else on it) would: bytes, time passing, a client's write, and the
// driver's own frames coming back (tests/sim/fuzz_rig.h).
#include <cstddef>
#include <cstdint>

#include "tests/sim/line_fuzz.h"

namespace {

nx::sim::LineFuzz fuzz{{.devices = {{u"FX2N", 1}, {u"FX0N", 1}},
                        .scanned = {{0, u"D100", DATATYPE_WORD},
                                    {0, u"D120", DATATYPE_FLOAT},
                                    {0, u"C200", DATATYPE_DWORD},
                                    {0, u"DSH200.8", DATATYPE_STRING},
                                    {1, u"M17", DATATYPE_BOOLEAN},
                                    {1, u"TS10", DATATYPE_BOOLEAN},
                                    {1, u"D8000", DATATYPE_SHORT}},
                        .written = {0, u"Y10", DATATYPE_BOOLEAN}}};

}  // namespace

NX_RECEIVE_PATH_FUZZ_TARGET((nx::sim::ReceivePathRig::Options{.module = u"mel_fx_ser_fakeport_u.dll",
                                                              .portFactoryExport = "MelFxSerialSetPortFactory"}),
                            fuzz.SetUp(), fuzz.Write())
