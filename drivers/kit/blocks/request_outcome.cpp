#include "drivers/kit/blocks/request_outcome.h"

#include <algorithm>
#include <cstring>

#include "drivers/vallib_3/scan/scan_tag.h"
#include "drivers/vallib_3/services.h"

namespace nx::kit {

void ServeBlockMember(CScanTag* record, const std::function<void(CScanTag* record)>& decode) {
  if (record->flags.lastReadGood && FwGetTagData(record) != nullptr) {
    decode(record);
    FwTagUpdate(record, false, nullptr, nullptr);
  } else {
    FwTagInvalidate(record, nullptr, nullptr);
  }
}

void CompleteWriteWith(CScanTag* record, std::span<const std::uint8_t> written) {
  if (!record->flags.isArray && !written.empty()) {
    if (auto* target = static_cast<std::uint8_t*>(FwGetTagData(record))) {
      std::memcpy(target, written.data(),
                  std::min<std::size_t>(written.size(), static_cast<std::size_t>(std::max(0, record->dataSize))));
    }
  }
  FwCompleteWrite(record, true, false, kOwnWriteHandles, true);
}

void FailRequest(CScanTag* record) {
  if (record == nullptr) return;
  if (record->flags.writeRequest) {
    FwCompleteWrite(record, false, true, kOwnWriteHandles, true);
  } else {
    FwReadFailed(record, true, true);
  }
}

}  // namespace nx::kit
