#include "drivers/ge/drv_ge_ccm/engine.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "common/contract/device.h"
#include "common/contract/tag.h"
#include "drivers/ge/common/serial/read_completion.h"
#include "drivers/ge/drv_ge_ccm/models.h"
#include "drivers/ge/drv_ge_ccm/strings.h"
#include "drivers/ge/drv_ge_ccm/tag_fields.h"
#include "drivers/ge/drv_ge_ccm/values.h"
#include "drivers/kit/blocks/block_placement.h"
#include "drivers/kit/blocks/request_outcome.h"
#include "drivers/vallib_3/scan/scan_tag.h"
#include "drivers/vallib_3/services.h"

namespace nx::ge::ccm {
namespace {

namespace ge = protocols::ge;

constexpr kit::SerialMasterRules kRules{.quietTimeouts = 0, .lateReplyTimeouts = 1};
constexpr std::uint8_t kReportedInvalid = 1;
constexpr std::uint8_t kReportedFraming = 2;
constexpr std::size_t kRegisterBytes = 2;

bool IsRegisterBitWrite(const CScanTag& record) {
  return record.flags.writeRequest && CcmFieldsOf(record).bitOfRegister;
}

std::u16string StartText(const CScanTag& record) {
  const CcmTagFields& f = CcmFieldsOf(record);
  const char16_t letter = f.memoryType == kCcmI ? u'I' : f.memoryType == kCcmQ ? u'Q' : u'R';
  CString number;
  number.Format(u"%d", static_cast<int>(CcmReadHeader(record).address));
  return std::u16string(1, letter) + static_cast<const WCHAR*>(number);
}

}  // namespace

CCcmChannel::CCcmChannel(kit::ChannelSlot slot) : SerialChannel(std::move(slot), *this, kRules) {}

void CCcmChannel::DecodeTagValue(CScanTag* record) {
  const auto* data = static_cast<const std::uint8_t*>(FwGetTagData(record));
  if (data == nullptr || record->flags.isArray) return;
  DecodeCcmValue(*record, std::span(data, static_cast<std::size_t>(std::max(0, record->dataSize))));
}

// ---- requests ----

kit::SerialClient::Taken CCcmChannel::Serve(CScanTag& record) {
  if (!record.flags.writeRequest && !kit::ReadsFromDevice(record)) {
    kit::ServeBlockMember(&record, [this](CScanTag* r) {
      CcmFieldsOf(*r).reported = 0;
      CcmFieldsOf(*r).valueHeld = true;
      DecodeTagValue(r);
    });
    return Taken::ServedLocally;
  }
  Hold(record);
  m_readFirst = false;
  m_write.reset();
  ge::CcmHeader header = CcmReadHeader(record);
  if (record.flags.writeRequest) {
    CcmTagFields& f = CcmFieldsOf(record);
    const auto* held = static_cast<const std::uint8_t*>(FwGetTagData(&record));
    if (IsRegisterBitWrite(record) && (!f.valueHeld || held == nullptr)) {
      // The register's other bits come from a read of it first.
      m_readFirst = true;
      header = {.command = '0',
                .memoryType = '1',
                .address = static_cast<std::uint16_t>(f.targetAddress),
                .length = kRegisterBytes};
    } else if (!PrepareWrite(held != nullptr ? static_cast<std::uint16_t>(held[0] | held[1] << 8) : 0)) {
      kit::FailRequest(&record);
      End();
      return Taken::ServedLocally;
    }
  }
  m_target = static_cast<std::uint8_t>(record.device->GetIntId());
  if (!m_write) {
    header.targetId = m_target;
    m_header = ge::BuildCcmHeader(header);
  }
  Open();
  SetEnquiry();
  return Taken::Started;
}

// The write's header and data block; false for a write without an encoding.
bool CCcmChannel::PrepareWrite(std::uint16_t registerWord) {
  m_write = CcmWriteOf(*Record(), registerWord);
  if (!m_write) return false;
  m_write->header.targetId = m_target != 0 ? m_target : static_cast<std::uint8_t>(Record()->device->GetIntId());
  m_header = ge::BuildCcmHeader(m_write->header);
  m_dataBlock = ge::BuildCcmDataBlock(m_write->data);
  return true;
}

void CCcmChannel::SetEnquiry() {
  if (Record() == nullptr) return;
  m_step = Step::Enquiry;
  const auto enquiry = ge::BuildCcmEnquiry(m_target);
  Master().SetFrame(enquiry);
}

// ---- replies ----

void CCcmChannel::Listen() { m_before.clear(); }

kit::SerialReceiver::Result CCcmChannel::Feed(std::uint8_t byte, std::size_t) {
  switch (m_step) {
    case Step::Enquiry:
      if (byte == ge::kCcmAck || byte == ge::kCcmNak || byte == ge::kCcmEot) {
        m_linkByte = byte;
        return Result::Frame;
      }
      if (m_before.size() < 16) m_before.push_back(byte);
      return Result::Progress;
    case Step::ReadData: {
      const auto step = m_data->Take(byte);
      return step == ge::CcmDataReceiver::Step::More ? Result::Progress : Result::Frame;
    }
    default:
      m_linkByte = byte;
      return Result::Frame;
  }
}

kit::SerialClient::Verdict CCcmChannel::OnFrame(kit::SerialMaster& master, std::size_t) {
  if (Record() == nullptr) return Verdict::Foreign;
  switch (m_step) {
    case Step::Enquiry:
      if (m_linkByte == ge::kCcmAck && !ge::IsCcmEnquiryAnswer(m_before, m_target)) {
        m_before.clear();
        return Verdict::Foreign;
      }
      if (m_linkByte == ge::kCcmAck) {
        m_step = Step::Header;
        master.SetFrame(m_header);
        return Verdict::Done;
      }
      return OnLinkByte(m_linkByte);
    case Step::Header:
      if (m_linkByte != ge::kCcmAck) return OnLinkByte(m_linkByte);
      if (m_write && !m_readFirst) {
        m_step = Step::WriteData;
        master.SetFrame(m_dataBlock);
        return Verdict::Done;
      }
      m_step = Step::ReadData;
      m_data.emplace(static_cast<std::size_t>(m_readFirst ? kRegisterBytes : std::max(0, Record()->dataSize)));
      return Verdict::Awaiting;
    case Step::ReadData: {
      const std::uint8_t ack[] = {ge::kCcmAck};
      master.SendLinkBytes(ack);
      m_step = Step::ReadEnd;
      return Verdict::Awaiting;
    }
    case Step::ReadEnd:
      return OnReadEnd();
    case Step::WriteData:
      if (m_linkByte != ge::kCcmAck) return OnLinkByte(m_linkByte);
      {
        CScanTag* record = Record();
        const std::uint8_t eot[] = {ge::kCcmEot};
        master.SendLinkBytes(eot);
        CcmFieldsOf(*record).reported = 0;
        if (!m_write->image.empty() && record->flags.active) {
          CcmFieldsOf(*record).registerImage = static_cast<std::uint16_t>(m_write->image[0] | m_write->image[1] << 8);
          if (auto* data = static_cast<std::uint8_t*>(FwGetTagData(record)))
            std::memcpy(data, m_write->image.data(), 2);
        }
        FwCompleteWrite(record, true, false, kOwnWriteHandles, true);
        EndRequest();
        return Verdict::Done;
      }
  }
  return Verdict::Foreign;
}

// NAK uses an attempt and starts over with an enquiry; EOT, or a NAK on the last attempt,
// aborts the request.
kit::SerialClient::Verdict CCcmChannel::OnLinkByte(std::uint8_t byte) {
  if (byte == ge::kCcmNak && !Master().LastAttempt()) return Verdict::Resend;
  if (byte == ge::kCcmNak || byte == ge::kCcmEot) {
    Abort(Outcome::InvalidRequest);
    return Verdict::Done;
  }
  return Verdict::Foreign;
}

// The controller's EOT after the data: the channel's EOT, then the data judged.
kit::SerialClient::Verdict CCcmChannel::OnReadEnd() {
  const std::uint8_t eot[] = {ge::kCcmEot};
  Master().SendLinkBytes(eot);
  const auto data = m_data->Data();
  const std::size_t wanted = m_readFirst ? kRegisterBytes : static_cast<std::size_t>(std::max(0, Record()->dataSize));
  if (data.size() != wanted || !m_data->ChecksumMatches()) {
    Report(Outcome::FramingError);
    if (Record()->flags.writeRequest) {
      FwCompleteWrite(Record(), false, true, kOwnWriteHandles, true);
    } else if (Record()->flags.blockRecord) {
      FwReadFailed(Record(), false, false);
    } else {
      FwTagInvalidate(Record(), nullptr, nullptr);
    }
    EndRequest();
    return Verdict::Done;
  }
  CcmFieldsOf(*Record()).reported = 0;
  if (m_readFirst) {
    // The register read; its bit is written at once, starting with an enquiry.
    m_readFirst = false;
    CcmFieldsOf(*Record()).valueHeld = true;
    if (!PrepareWrite(static_cast<std::uint16_t>(data[0] | data[1] << 8))) {
      kit::FailRequest(Record());
      EndRequest();
      return Verdict::Done;
    }
    SetEnquiry();
    return Verdict::Done;
  }
  CompleteSerialRead(*Record(), data, DecodeCcmValue);
  EndRequest();
  return Verdict::Done;
}

// Once per tag until it succeeds again.
void CCcmChannel::Report(Outcome outcome) {
  CScanTag& record = *Record();
  CcmTagFields& f = CcmFieldsOf(record);
  const std::uint8_t bit = outcome == Outcome::InvalidRequest ? kReportedInvalid : kReportedFraming;
  if ((f.reported & bit) != 0) return;
  f.reported |= bit;
  CString device;
  record.GetDeviceName(device);
  const bool invalid = outcome == Outcome::InvalidRequest;
  if (record.flags.writeRequest) {
    FwLogMessage(invalid ? strings::kWriteInvalid : strings::kWriteFraming, record.tag->GetName(),
                 static_cast<const WCHAR*>(device));
  } else if (record.flags.blockRecord) {
    const std::u16string start = StartText(record);
    FwLogMessage(invalid ? strings::kBlockInvalid : strings::kBlockFraming, record.dataSize, start.c_str(),
                 static_cast<const WCHAR*>(device));
  } else {
    FwLogMessage(invalid ? strings::kReadInvalid : strings::kReadFraming, record.tag->GetName(),
                 static_cast<const WCHAR*>(device));
  }
}

// An EOT, or a NAK with no attempt left: the channel's EOT, and an invalid request reported.
void CCcmChannel::Abort(Outcome outcome) {
  const std::uint8_t eot[] = {ge::kCcmEot};
  Master().SendLinkBytes(eot);
  Report(outcome);
  if (Record()->flags.writeRequest) {
    FwCompleteWrite(Record(), false, true, kOwnWriteHandles, true);
  } else if (Record()->flags.blockRecord) {
    FwReadFailed(Record(), false, false);
  } else {
    FwTagInvalidate(Record(), nullptr, nullptr);
  }
  EndRequest();
}

void CCcmChannel::OnTimedOut(kit::SerialMaster&) {
  kit::FailRequest(Record());
  EndRequest();
}

void CCcmChannel::EndRequest() {
  m_data.reset();
  End();
}

}  // namespace nx::ge::ccm
