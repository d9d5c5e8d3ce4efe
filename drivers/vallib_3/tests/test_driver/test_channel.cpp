#include "drivers/vallib_3/tests/test_driver/test_channel.h"

#include <algorithm>
#include <cstring>

#include "common/contract/device.h"
#include "common/contract/tag_database_container.h"
#include "drivers/vallib_3/scan/scan_tag.h"
#include "drivers/vallib_3/services.h"
#include "drivers/vallib_3/tag_fields.h"

namespace test_driver {
namespace {

BYTE UnitOf(CDevice* device) { return static_cast<BYTE>(device->GetIntId()); }

// The register a scan record stands for: a block's first register, or the tag's own.
WORD FirstRegister(const CScanTag& record) {
  if (record.flags.blockRecord) {
    return static_cast<WORD>(record.blockKey2 * kRegistersPerBlock + static_cast<DWORD>(record.offset) / 2);
  }
  return TagFields<WORD>(record);
}

Request RequestFor(const CScanTag& record) {
  Request request;
  request.unit = UnitOf(record.device);
  request.address = FirstRegister(record);
  if (record.flags.writeRequest) {
    request.function = kWriteRequest;
    request.value = record.writeValue.GetWord();
  } else {
    request.function = kReadRequest;
    request.count = static_cast<BYTE>(record.flags.blockRecord ? record.dataSize / 2 : 1);
  }
  return request;
}

}  // namespace

CTestChannel::CTestChannel(CChannelContext* context, CChannel*) : m_context(context) {}

void CTestChannel::Tick(DWORD elapsedMs) {
  if (m_generateFor != nullptr) GenerateTags();
  if (m_record != nullptr) {
    if (elapsedMs < m_timeLeftMs) {
      m_timeLeftMs -= elapsedMs;
    } else if (--m_attemptsLeft > 0) {
      Send();
    } else {
      Fail();
    }
    return;
  }
  if (CScanTag* record = FwGetNextRequest(m_context, 0)) Begin(record);
}

void CTestChannel::Begin(CScanTag* record) {
  m_record = record;
  m_request = RequestFor(*record);
  m_attemptsLeft = std::max(1, record->device->GetAttempts());
  Send();
}

void CTestChannel::Send() {
  m_received = 0;
  m_timeLeftMs = static_cast<DWORD>(std::max(1, m_record->device->GetRequestTimeout()));
  const Frame frame = EncodeRequest(m_request);
  if (FwSendData(m_context, frame.data(), static_cast<DWORD>(frame.size()), false, m_record->device) == 0) Fail();
}

void CTestChannel::ReceiveByte(BYTE byte, DWORD) {
  if (m_record == nullptr) return;  // nothing asked: stray byte
  m_reply[m_received++] = byte;
  const int length = ReplyLength({m_reply.data(), m_received});
  if (length < 0) {
    m_received = 0;  // no reply starts with this byte: look for the next one
    return;
  }
  if (length == 0 || m_received < static_cast<std::size_t>(length)) return;
  Complete({m_reply.data(), m_received});
  m_received = 0;
}

void CTestChannel::Complete(std::span<const BYTE> reply) {
  CScanTag* const record = m_record;
  const ReplyCheck check = CheckReply(reply, m_request);
  if (check != ReplyCheck::Ok && check != ReplyCheck::Refused) return;  // not ours: wait on
  m_record = nullptr;
  if (record->flags.writeRequest) {
    FwCompleteWrite(record, check == ReplyCheck::Ok, check != ReplyCheck::Ok, kOwnWriteHandles, true);
  } else if (check == ReplyCheck::Refused) {
    FwIllegalAddress(record);
  } else if (record->flags.blockRecord) {
    if (auto* data = static_cast<BYTE*>(FwGetTagData(record))) std::memcpy(data, reply.data() + 3, reply.size() - 3);
    FwReadSucceeded(record, true);
  } else {
    record->value.SetWord(ReplyValue(reply, 0));
    FwReadSucceeded(record, true);
  }
}

void CTestChannel::Fail() {
  CScanTag* const record = m_record;
  m_record = nullptr;
  if (record->flags.writeRequest) {
    FwCompleteWrite(record, false, true, kOwnWriteHandles, true);
  } else {
    FwReadFailed(record, true, true);
  }
}

void CTestChannel::DecodeTagValue(CScanTag* record) {
  const auto* data = static_cast<const BYTE*>(FwGetTagData(record));
  if (data == nullptr) return;
  record->value.SetWord(static_cast<WORD>(data[0] | (data[1] << 8)));
}

void CTestChannel::AutoGenerateTagDatabase(CDevice* device) { m_generateFor = device; }

// Every device offers its first two registers.
void CTestChannel::GenerateTags() {
  CTagDatabaseContainer tags(1);
  tags.SetDevice(m_generateFor);
  for (const char16_t* address : {u"R0", u"R1"}) {
    GeneratedTagEntry entry;
    entry.name = address;
    entry.address = address;
    entry.dataType = DATATYPE_WORD;
    entry.scanRate = 100;
    entry.access = 1;
    tags.AddTag(entry);
  }
  m_generateFor = nullptr;
  FwAddGeneratedTags(m_context, &tags);
}

}  // namespace test_driver
