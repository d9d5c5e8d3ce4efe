// What the driver's receive-path fuzz targets share: the driver module with its fake-port
// export, and as the input's action a client's write of the action's count to the tag the
// target's set-up names (WrittenTag).
#pragma once

#include "tests/sim/fuzz_rig.h"

namespace nx::txndrv::test {

inline driver_test::FakeTag*& WrittenTag() {
  static driver_test::FakeTag* tag = nullptr;
  return tag;
}

inline void QueueWriteOfCount(sim::ReceivePathRig& rig, unsigned count) {
  if (WrittenTag() != nullptr) rig.QueueWrite(*WrittenTag(), static_cast<WORD>(count));
}

}  // namespace nx::txndrv::test

#define TXNDRV_RECEIVE_PATH_FUZZ_TARGET(setUp)                                                              \
  NX_RECEIVE_PATH_FUZZ_TARGET((nx::sim::ReceivePathRig::Options{.module = u"txndrv_fakeport_u.dll",         \
                                                                .portFactoryExport = "TxnSetPortFactory"}), \
                              setUp, nx::txndrv::test::QueueWriteOfCount)
