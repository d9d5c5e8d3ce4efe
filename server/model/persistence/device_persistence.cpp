// The device's record in binary project files and memory files (clipboard, undo copies and
// the property sheet's editing). Records of every older version load with the defaults of
// the fields they lack; saving always writes the current version.
#include <array>
#include <cstdint>

#include "common/contract/channel.h"
#include "common/contract/custom_prop.h"
#include "common/contract/device.h"
#include "common/tables/file_string.h"
#include "common/tables/record_fields.h"
#include "server/model/driver_host/driver.h"
#include "server/model/records/record_head.h"
#include "server/model/records/record_lock.h"
#include "server/model/records/record_tags.h"
#include "server/model/records/record_texts.h"
#include "server/model/tags/tag_group_table.h"
#include "server/model/tags/tag_table.h"

namespace model = nx::model;
using nx::tables::records::Read;
using nx::tables::records::Write;

namespace {

// A file object without a system handle lives in memory. The loads below take such a record as an
// edit or a paste rather than as a project being opened.
bool IsMemoryFile(const CFile* file) { return file->m_hFile == CFile::hFileNull; }

// Any nonzero byte counts as true, although Save writes exactly 0 or 1.
bool ReadFlag(CFile* file) { return Read<std::uint8_t>(file) != 0; }

// The defaults of fields that older records lack.
constexpr const WCHAR* kDefaultEncapsulationIP = u"255.255.255.255";
constexpr int kDefaultEncapsulationPort = 2101;
constexpr int kDefaultDemoteAfter = 3;
constexpr int kDefaultDemoteForMs = 10000;

}  // namespace

// Fields are read in the order Save writes them, each guarded by the version that introduced it.
// Nothing here can skip ahead, so one field too many or too few shifts the whole rest of the
// record. A return of 0 leaves the fields read so far in place.
int CDevice::Load(CFile* file, bool settingsOnly) {
  if (!CTableObj::Load(file, settingsOnly)) return 0;
  const int version = GetVersion();
  // The word has to be consumed even though it is unused, or the following fields would be read
  // four bytes too early.
  if (version <= 1) Read<std::uint32_t>(file);  // a word of the first formats, unused
  if (version > 2) {
    const bool enabled = ReadFlag(file);
    {
      // The lock covers just the assignment, so the tag update and the driver call below run with
      // the record unlocked.
      model::RecordLock lock(*this);
      m_enabled = enabled;
    }
    UpdateTag(model::kTagEnabled, model::BoolValue(enabled));
    CChannel* channel = GetChannel();
    // A full load does not notify the driver. In a settings-only load the call comes before the
    // model, ID and timing are read, so at this point the device still holds their former values.
    if (settingsOnly && channel != nullptr && m_driver != nullptr) {
      try {
        m_driver->OnDeviceEnableStateChanged(channel, this, enabled);
      } catch (...) {
        // The driver's answer does not decide the load.
      }
    }
  }
  if (version > 5) {
    const bool simulated = ReadFlag(file);
    {
      model::RecordLock lock(*this);
      m_simulated = simulated;
    }
    UpdateTag(model::kTagSimulated, model::BoolValue(simulated));
  }
  LoadModelName(file);
  LoadIdAndTiming(file, version);
  if (!LoadCustomProperties(file, version)) return 0;
  LoadGenerationAndConnection(file, version);
  if (!settingsOnly) {
    // A memory file's record replaces the tags the device already has, so both tables are emptied
    // first. From other files the loaded items go into the tables as they stand.
    if (IsMemoryFile(file)) {
      m_tags->DeleteAll();
      m_tagGroups->DeleteAll();
    }
    if (!m_tags->Load(file) || !m_tagGroups->Load(file)) return 0;
  }
  return 1;
}

void CDevice::LoadModelName(CFile* file) {
  CString name;
  ReadArchiveString(file, name);
  if (IsMemoryFile(file)) {
    // An edited or pasted device changes its model as the user would.
    SetModel(name);
    return;
  }
  if (m_driver != nullptr) {
    CModelInfo* found = m_driver->FindModel(name);
    // The driver may find a model under a name other than the stored one, and then its new name is
    // taken. A name the driver does not know is kept as stored.
    if (found != nullptr && name != found->GetName()) name = m_driver->GetNewModelName(name);
  }
  model::RecordLock lock(*this);
  m_model = name;
}

void CDevice::LoadIdAndTiming(CFile* file, int version) {
  {
    model::RecordLock lock(*this);
    m_numericId = Read<std::int32_t>(file);
    ReadArchiveString(file, m_idText);
    m_attempts = Read<std::int32_t>(file);
    m_requestTimeout = Read<std::int32_t>(file);
    m_connectTimeout = Read<std::int32_t>(file);
    // Version 4 introduced the format. An older record gets kNoIdFormat, which the XML save
    // replaces with the first model's format when it writes a numeric ID.
    m_idFormat = version > 3 ? Read<std::int32_t>(file) : kNoIdFormat;
  }
  UpdateTag(model::kTagAttempts, model::LongValue(m_attempts));
  UpdateTag(model::kTagRequestTimeout, model::LongValue(m_requestTimeout));
  UpdateTag(model::kTagConnectTimeout, model::LongValue(m_connectTimeout));
  RefreshIdTag();
}

// The tag shows the text ID when there is one, otherwise the number in decimal whatever m_idFormat
// says: number 31 with a hexadecimal format shows as "31".
void CDevice::RefreshIdTag() {
  CString text;
  {
    // The text is copied under the lock so that UpdateTag can run after its release.
    model::RecordLock lock(*this);
    text = m_idText;
    if (text.IsEmpty()) text.Format(u"%d", m_numericId);
  }
  UpdateTag(model::kTagDeviceId, model::TextValue(text));
}

bool CDevice::LoadCustomProperties(CFile* file, int version) {
  if (version == 0) {
    std::array<BYTE, CCustomProp::kSettingsRecordSize> block{};
    // A short block ends the load with the exception -1 instead of a return of 0.
    if (file->Read(block.data(), static_cast<UINT>(block.size())) != block.size()) throw -1;
    // The block has been consumed even when the device has no custom properties, which keeps the
    // fields after it aligned.
    if (m_customProp != nullptr) m_customProp->ApplySettingsRecord(nx::bytes::ByteReader(block.data(), block.size()));
    return true;
  }
  // Without custom properties nothing is read, matching Save, which then writes nothing.
  return m_customProp == nullptr || m_customProp->Load(file) != 0;
}

// Each group of fields is read or defaulted by itself. A version 7 record, for example, supplies
// the tag generation and encapsulation fields, while subgroups become 1, demotion is off with 3
// and 10000, and the delay is 0.
void CDevice::LoadGenerationAndConnection(CFile* file, int version) {
  {
    model::RecordLock lock(*this);
    if (version > 4) {
      m_autoTagStartup = static_cast<_tagAUTODBSTARTUP>(Read<std::int32_t>(file));
      m_autoTagAction = static_cast<_tagAUTODBACTION>(Read<std::int32_t>(file));
      ReadArchiveString(file, m_autoTagGroupName);
    } else {
      m_autoTagStartup = AUTODB_STARTUP_NEVER;
      m_autoTagAction = m_driver != nullptr ? m_driver->GetDriverInfo().DefaultAutoDBAction : AUTODB_DELETE_ON_CREATE;
      m_autoTagGroupName.Empty();
    }
    // This field is newer than the encapsulation fields yet is stored ahead of them, so the checks
    // follow the order in the file and not the order of versions.
    m_autoTagAllowSubgroups = version > 7 ? Read<std::int32_t>(file) : 1;
    if (version > 6) {
      ReadArchiveString(file, m_encapsulationIP);
      m_encapsulationPort = Read<std::int32_t>(file);
      m_encapsulationProtocol = static_cast<ETHERNET_PROTOCOL>(Read<std::int32_t>(file));
    } else {
      m_encapsulationIP = kDefaultEncapsulationIP;
      m_encapsulationPort = kDefaultEncapsulationPort;
      m_encapsulationProtocol = ETHERNET_PROTOCOL_TCPIP;
    }
    if (version > 8) {
      m_demotionEnabled = ReadFlag(file);
      m_demoteAfter = Read<std::int32_t>(file);
      m_demoteForMs = Read<std::int32_t>(file);
      m_discardWrites = ReadFlag(file);
    } else {
      m_demotionEnabled = false;
      m_demoteAfter = kDefaultDemoteAfter;
      m_demoteForMs = kDefaultDemoteForMs;
      m_discardWrites = false;
    }
    m_interRequestDelay = version > 9 ? Read<std::int32_t>(file) : 0;
  }
  RefreshConnectionTags();
}

// Shared by the binary and the XML load. It publishes what the fields hold at the time of the
// call, so it has to come after they are assigned.
void CDevice::RefreshConnectionTags() {
  UpdateTag(model::kTagEncapsulationIP, model::TextValue(m_encapsulationIP));
  UpdateTag(model::kTagEncapsulationPort, model::LongValue(m_encapsulationPort));
  UpdateTag(model::kTagEncapsulationProtocol, model::ProtocolValue(m_encapsulationProtocol));
  UpdateTag(model::kTagAutoDemotionEnabled, model::BoolValue(m_demotionEnabled));
  UpdateTag(model::kTagDemoteAfter, model::LongValue(m_demoteAfter));
  UpdateTag(model::kTagDemoteFor, model::LongValue(m_demoteForMs));
  UpdateTag(model::kTagDiscardWrites, model::BoolValue(m_discardWrites));
  UpdateTag(model::kTagInterRequestDelay, model::LongValue(m_interRequestDelay));
}

int CDevice::Save(CFile* file, bool settingsOnly) {
  // The head carries the current version, so no field below is conditional. A change to the
  // sequence needs its counterpart in the load functions, under a new version number.
  model::SaveRecordHead(*this, file, settingsOnly, kDeviceRecordVersion);
  {
    model::RecordLock lock(*this);
    Write<std::uint8_t>(file, m_enabled ? 1 : 0);
    Write<std::uint8_t>(file, m_simulated ? 1 : 0);
    WriteArchiveString(file, m_model);
    Write<std::int32_t>(file, m_numericId);
    WriteArchiveString(file, m_idText);
    Write<std::int32_t>(file, m_attempts);
    Write<std::int32_t>(file, m_requestTimeout);
    Write<std::int32_t>(file, m_connectTimeout);
    Write<std::int32_t>(file, m_idFormat);
  }
  // The record lock is released around this call because the custom properties' lock comes before
  // the record's; taking them the other way round could deadlock with a save that follows the
  // order.
  if (m_customProp != nullptr) m_customProp->Save(file);
  {
    model::RecordLock lock(*this);
    Write<std::int32_t>(file, m_autoTagStartup);
    Write<std::int32_t>(file, m_autoTagAction);
    WriteArchiveString(file, m_autoTagGroupName);
    Write<std::int32_t>(file, m_autoTagAllowSubgroups);
    WriteArchiveString(file, m_encapsulationIP);
    Write<std::int32_t>(file, m_encapsulationPort);
    Write<std::int32_t>(file, m_encapsulationProtocol);
    Write<std::uint8_t>(file, m_demotionEnabled ? 1 : 0);
    Write<std::int32_t>(file, m_demoteAfter);
    Write<std::int32_t>(file, m_demoteForMs);
    Write<std::uint8_t>(file, m_discardWrites ? 1 : 0);
    Write<std::int32_t>(file, m_interRequestDelay);
  }
  if (!settingsOnly) {
    m_tags->Save(file);
    m_tagGroups->Save(file);
  }
  return 1;
}
