// The driver's receive path as its port drives it: the module in the driver test host with the
// framework's fake port and a device of each link (a MicroSmart on the ENQ link, a Fa2 at a
// station and a Fa3s-cp12 on the echo links), with block reads of bits, words, counters, data
// registers and a text and a bit written by a client, while the input plays the line as the
// controllers (and anyone else on it) would: bytes, time passing, a client's write, and the
// driver's own frames coming back (tests/sim/fuzz_rig.h).
#include <cstddef>
#include <cstdint>

#include "tests/sim/line_fuzz.h"

namespace {

nx::sim::LineFuzz fuzz{{.devices = {{u"MicroSmart", 1}, {u"Fa2", 3}, {u"Fa3s-cp12", 0}},
                        .scanned = {{0, u"DW100", DATATYPE_WORD},
                                    {0, u"DW102", DATATYPE_DWORD},
                                    {0, u"M27", DATATYPE_BOOLEAN},
                                    {0, u"MW11", DATATYPE_WORD},
                                    {0, u"HW0", DATATYPE_DWORD, true},
                                    {0, u"DS0.8", DATATYPE_STRING},
                                    {1, u"I5", DATATYPE_BOOLEAN, true},
                                    {1, u"CW3", DATATYPE_WORD, true},
                                    {1, u"TP3", DATATYPE_WORD},
                                    {2, u"DW3000", DATATYPE_WORD},
                                    {2, u"M640", DATATYPE_BOOLEAN}},
                        .written = {1, u"Q27", DATATYPE_BOOLEAN}}};

}  // namespace

NX_RECEIVE_PATH_FUZZ_TARGET((nx::sim::ReceivePathRig::Options{.module = u"drv_idec_serial_fakeport_u.dll",
                                                              .portFactoryExport = "IdecSerialSetPortFactory"}),
                            fuzz.SetUp(), fuzz.Write())
