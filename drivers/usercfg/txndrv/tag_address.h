// The addresses of the driver's tags: the path of a profile tag below its device, up to three
// groups or a block and the tag's name joined with '.' ("Group1.Block1.Tag1", "Tag1"), each
// part 1 to 31 characters; or the system tag "_UnsolPcktRcvdOnTime".
#pragma once

#include <array>

#include "platform/mfc/cstring.h"
#include "tools/txnedit/model/device_profile.h"
#include "tools/txnedit/model/tag.h"

namespace nx::txndrv {

inline constexpr WCHAR kPacketOnTimeTag[] = u"_UnsolPcktRcvdOnTime";
inline constexpr int kPacketOnTimeTagId = 1;

struct TxnTagAddress {
  static constexpr int kMaxPathParts = 3;
  static constexpr int kLongestPart = 31;

  std::array<CString, kMaxPathParts> path;
  int pathParts = 0;
  CString tagName;
  int systemTagId = 0;  // 0: a profile tag
};

// False for a syntax error. The system tag is known in any case and with any blanks.
bool ParseTagAddress(const WCHAR* text, TxnTagAddress& address);
// The profile tag the address names, or null.
txn::CTxnTag* ResolveTag(txn::CTxnDeviceProfile& profile, const TxnTagAddress& address);
// The tag block a tag lies in, or null.
txn::CTxnTagBlock* BlockOf(txn::CTxnTag& tag);
// The block's number in its profile, from 1: the profile's own blocks, then each group's and
// its sub-groups' in turn; 0 when the profile has no such block. Equal profiles number their
// blocks alike.
DWORD BlockNumber(txn::CTxnDeviceProfile& profile, const txn::CTxnTagBlock& block);

}  // namespace nx::txndrv
