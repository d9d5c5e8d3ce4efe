// The driver's receive path as its port drives it: the module in the driver test host with the
// framework's fake port, two PC2-series stations with block reads of words, a Boolean, a byte, a
// 32-bit BCD value, "#" tags read with the multi-point commands and a statistics tag, and a word
// written by a client, while the input plays the line as the controllers (and anyone else on it)
// would: bytes, time passing, a client's write, and the driver's own frames coming back
// (tests/sim/fuzz_rig.h).
#include <cstddef>
#include <cstdint>

#include "tests/sim/line_fuzz.h"

namespace {

nx::sim::LineFuzz fuzz{{.devices = {{u"PC2 Series", 1, u"1"}, {u"PC2 Series", 9, u"9"}},
                        .scanned = {{0, u"D0100", DATATYPE_WORD},
                                    {0, u"X0013", DATATYPE_BOOLEAN},
                                    {0, u"D0102H", DATATYPE_BYTE},
                                    {0, u"R0010", DATATYPE_LBCD},
                                    {0, u"#D0200", DATATYPE_WORD},
                                    {0, u"#R0020", DATATYPE_DWORD},
                                    {0, u"_DeviceReadsPerformed", DATATYPE_LONG},
                                    {1, u"B0001", DATATYPE_SHORT}},
                        .written = {1, u"D0005", DATATYPE_WORD}}};

}  // namespace

NX_RECEIVE_PATH_FUZZ_TARGET((nx::sim::ReceivePathRig::Options{.module = u"toyo_ser_fakeport_u.dll",
                                                              .portFactoryExport = "ToyopucSerialSetPortFactory"}),
                            fuzz.SetUp(), fuzz.Write())
