// What the driver's receive-path fuzz targets share: the driver module with its fake-port
// export; the profile the devices run, which each input carries at its start; and as the
// input's action a client's write of the action's count to the tag the target's set-up names
// (WrittenTag).
//
// An input begins with a profile in its file form behind its 16-bit little-endian length, so
// that the corpus holds the profiles the line is played against and mutations reach their
// transactions and steps. A length of 0, or a profile that does not load, gives the devices
// the target's standard profile: what an input does never depends on the inputs before it.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "drivers/usercfg/txndrv/tests/modbus_profile.h"
#include "platform/files/memory_file.h"
#include "tests/sim/fuzz_rig.h"
#include "tools/txnedit/model/device_profile.h"

namespace nx::txndrv::test {

inline driver_test::FakeTag*& WrittenTag() {
  static driver_test::FakeTag* tag = nullptr;
  return tag;
}

inline void QueueWriteOfCount(sim::ReceivePathRig& rig, unsigned count) {
  if (WrittenTag() != nullptr) rig.QueueWrite(*WrittenTag(), static_cast<WORD>(count));
}

// Gives the rig's devices the profile an input starts with; the devices keep a profile
// between inputs that start with the same one.
class ProfileFeed {
 public:
  using MakeProfile = std::function<std::shared_ptr<txn::CTxnDeviceProfile>()>;
  explicit ProfileFeed(MakeProfile standard) : m_standard(std::move(standard)) {}

  // Returns the bytes of the input the profile took.
  std::size_t Take(sim::ReceivePathRig& rig, std::span<const std::uint8_t> input) {
    const std::size_t length = input.size() < 2 ? 0 : std::size_t(input[0] | input[1] << 8);
    const std::size_t taken = std::min(input.size(), 2 + length);
    const std::vector<std::uint8_t> wanted(input.begin() + std::min<std::size_t>(2, taken), input.begin() + taken);
    if (m_given && wanted == *m_given) return taken;
    std::shared_ptr<txn::CTxnDeviceProfile> profile = wanted.empty() ? nullptr : Loaded(wanted);
    if (profile == nullptr) profile = m_standard();
    // Each device's settings object loads a copy of its own from the settings record.
    for (driver_test::FakeDevice* device : rig.Devices()) GiveProfile(*device, profile);
    m_given = wanted;
    return taken;
  }

 private:
  static std::shared_ptr<txn::CTxnDeviceProfile> Loaded(std::vector<std::uint8_t> bytes) {
    CMemFile file;
    file.Attach(bytes.data(), static_cast<UINT>(bytes.size()));
    auto profile = std::make_shared<txn::CTxnDeviceProfile>();
    try {
      if (profile->LoadWithHeader(&file, txn::ProfileVersions::kAny)) return profile;
    } catch (int) {
    }
    return nullptr;
  }

  const MakeProfile m_standard;
  std::optional<std::vector<std::uint8_t>> m_given;  // none before the first input
};

}  // namespace nx::txndrv::test

// A target on the driver's module whose inputs start with the profile its devices run;
// `standardProfile` makes the profile of an input that carries none.
#define TXNDRV_RECEIVE_PATH_FUZZ_TARGET(setUp, standardProfile)                                \
  namespace {                                                                                  \
  std::size_t TakeProfile(nx::sim::ReceivePathRig& rig, std::span<const std::uint8_t> input) { \
    static nx::txndrv::test::ProfileFeed feed(standardProfile);                                \
    return feed.Take(rig, input);                                                              \
  }                                                                                            \
  }                                                                                            \
  NX_RECEIVE_PATH_FUZZ_TARGET_WITH_PRELUDE(                                                    \
      (nx::sim::ReceivePathRig::Options{.module = u"txndrv_fakeport_u.dll",                    \
                                        .portFactoryExport = "TxnSetPortFactory"}),            \
      setUp, nx::txndrv::test::QueueWriteOfCount, TakeProfile)
