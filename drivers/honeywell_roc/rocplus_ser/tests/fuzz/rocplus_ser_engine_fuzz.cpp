// The driver's receive path as its port drives it: the module in the driver test host with the
// framework's fake port, a ROC809 and a ROC827 unit with block reads of the clock's Bytes, Word,
// Date and DWord and of the system's texts and bytes, and a Byte written by a client, while the
// input plays the line as the units (and anyone else on it) would: bytes, time passing, a
// client's write, and the driver's own frames coming back (tests/sim/fuzz_rig.h). The four
// initialisation steps, the version text and the I/O map of every length go the same way.
#include <cstddef>
#include <cstdint>

#include "tests/sim/line_fuzz.h"

namespace {

nx::sim::LineFuzz fuzz{{.devices = {{u"ROC809", 1}, {u"ROC827", 2}},
                        .scanned = {{0, u"136-0.0", DATATYPE_BYTE},
                                    {0, u"136-0.5", DATATYPE_WORD},
                                    {0, u"136-0.7", DATATYPE_DATE},
                                    {0, u"136-0.9", DATATYPE_DWORD},
                                    {1, u"91-0.2", DATATYPE_STRING},
                                    {1, u"91-0.0", DATATYPE_BYTE},
                                    {1, u"91-3.7", DATATYPE_DWORD}},
                        .written = {0, u"136-0.8", DATATYPE_BYTE}}};

}  // namespace

NX_RECEIVE_PATH_FUZZ_TARGET((nx::sim::ReceivePathRig::Options{.module = u"rocplus_ser_fakeport_u.dll",
                                                              .portFactoryExport = "RocPlusSerialSetPortFactory"}),
                            fuzz.SetUp(), fuzz.Write())
