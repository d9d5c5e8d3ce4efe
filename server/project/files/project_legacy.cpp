// The legacy project (".kdp"): the archive with the channel list, then the driver files that
// bind each channel to its driver with its serial settings and each device to its ID and
// model, and the modem file with the channels' line configurations.
#include <cstdint>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "common/contract/channel.h"
#include "common/contract/custom_prop.h"
#include "common/contract/device.h"
#include "common/contract/modem_config.h"
#include "platform/bytes/byte_reader.h"
#include "platform/files/archive_string.h"
#include "platform/files/file.h"
#include "platform/files/file_exception.h"
#include "platform/paths/paths.h"
#include "platform/text/compare.h"
#include "server/computed/alias.h"
#include "server/model/devices/device_table.h"
#include "server/model/driver_host/driver.h"
#include "server/model/driver_host/driver_table.h"
#include "server/model/driver_host/runtime_services.h"
#include "server/model/modem/tapi_manager.h"
#include "server/model/tags/tag_group_table.h"
#include "server/model/tags/tag_table.h"
#include "server/project/files/file_texts.h"
#include "server/project/files/legacy_records.h"
#include "server/project/project.h"
#include "server/project/project_lock.h"

namespace {

namespace files = nx::project::files;

// Set in the first word of an archive that has a versioned header. Without it, that word is
// already the channel count and the version is 1.
constexpr std::uint32_t kVersionBit = 0x80000000u;
// The first archive version whose header holds a string after the version.
constexpr std::uint32_t kFirstVersionWithHeaderText = 6;

// The whole file from its start; nothing when it cannot be read whole.
std::vector<std::uint8_t> ReadWhole(CFile& file) {
  const auto length = file.GetLength();
  // Read takes its length as a UINT, so a larger file is refused before the cast below could cut
  // the number.
  if (length > std::numeric_limits<UINT>::max()) throw -1;
  std::vector<std::uint8_t> bytes(length);
  file.SeekToBegin();
  if (length > 0 && file.Read(bytes.data(), static_cast<UINT>(length)) != length) throw -1;
  return bytes;
}

// The CFile constructor throws CFileException when the open fails, whereas the overload above
// throws an int for a bad length or a short read. Callers have to expect both.
std::vector<std::uint8_t> ReadWhole(const std::u16string& path) {
  CFile file(path.c_str(), CFile::modeRead | CFile::shareDenyWrite);
  return ReadWhole(file);
}

// The project's base name: the file name without folder and extension.
std::u16string BaseName(const CString& path) {
  // "C:/p/line1.kdp" gives "line1", the prefix shared by the driver files and the modem file.
  return std::u16string(nx::paths::WithoutExtension(nx::paths::FileName(static_cast<const WCHAR*>(path))));
}

// The driver a driver file's name names, with the unsolicited mark; empty when it names none.
std::u16string DriverOfFileName(const WCHAR* path, const WCHAR* baseName, bool& unsolicited) {
  const std::u16string_view name = nx::paths::FileName(path);
  const std::u16string_view base(baseName);
  constexpr std::u16string_view kExtension = u".dev";
  // The name must be the base, some driver text and the extension. With base "line1",
  // "line1Abc.dev" leaves "Abc", while "line1.dev" is exactly 5 + 4 characters long and is refused
  // because nothing is left between. The base must match exactly; the extension may be in any
  // case.
  if (name.size() <= base.size() + kExtension.size() || name.substr(0, base.size()) != base ||
      !nx::paths::SameFileName(name.substr(name.size() - kExtension.size()), kExtension, nx::paths::Case::Insensitive))
    return {};
  return files::LegacyDriverName(name.substr(base.size(), name.size() - base.size() - kExtension.size()), unsolicited);
}

CDriver* FindDriver(const std::u16string& name) {
  const CDriverTable* drivers = nx::model::host::App().GetDriverTable();
  // Null stands for both an unknown name and a host without a driver table, so callers need a
  // single check.
  return drivers != nullptr ? drivers->FindDriver(name.c_str()) : nullptr;
}

// Channel names compare without regard to case.
std::u16string ChannelKey(std::u16string name) {
  nx::text::MakeUpper(name);
  return name;
}

// Turns both kinds of exception from ReadWhole into an empty optional, so that callers can log the
// file's name. A file that was read but holds no records is a present, empty vector, which is not
// a failure.
std::optional<std::vector<files::LegacyChannel>> ReadDriverFile(const std::u16string& path) {
  try {
    const auto bytes = ReadWhole(path);
    return files::ReadLegacyDriverFile(nx::bytes::ByteReader(bytes));
  } catch (const CFileException&) {
    return std::nullopt;
  } catch (int) {
    return std::nullopt;
  }
}

// The driver of every channel the driver files name (by upper-cased name); nothing, with the
// event logged, when a file cannot be read or names an unknown driver.
std::optional<std::map<std::u16string, CDriver*>> ChannelDrivers(const std::vector<std::u16string>& driverFiles) {
  std::map<std::u16string, CDriver*> drivers;
  for (const auto& path : driverFiles) {
    const auto records = ReadDriverFile(path);
    if (!records) {
      files::LogFileEvent(files::kEvtLegacyDriverFileFailed, path.c_str());
      return std::nullopt;
    }
    for (const auto& record : *records) {
      bool unsolicited = false;
      // The unsolicited mark is not needed for binding; LoadLegacyDriverFile works it out again
      // when it applies the settings.
      CDriver* driver = FindDriver(files::LegacyDriverName(record.driver, unsolicited));
      if (driver == nullptr) {
        files::LogFileEvent(files::kEvtLegacyDriverFileFailed, path.c_str());
        return std::nullopt;
      }
      // The first entry wins: when two records name the same channel, emplace leaves the earlier
      // driver in the map.
      drivers.emplace(ChannelKey(record.name), driver);
    }
  }
  return drivers;
}

// Applies only the settings the record holds; an absent optional leaves the channel's present
// value. The driver is set first, ahead of the settings and the custom properties that belong to
// it.
void ApplyChannel(CChannel& channel, CDriver& driver, const files::LegacyChannel& record) {
  channel.SetDriver(&driver);
  if (record.serial) channel.SetCommParams(*record.serial);
  if (record.rtsRaise) channel.SetRTSRaise(*record.rtsRaise);
  if (record.rtsDrop) channel.SetRTSDrop(*record.rtsDrop);
  if (record.rtsWait) channel.SetRTSWait(*record.rtsWait);
  // The custom bytes are applied only when the driver declares channel properties and the channel
  // really has a property object to receive them.
  if ((driver.GetFlags() & kDriverFlagChannelProperties) != 0 && channel.GetCustomProp() != nullptr)
    channel.GetCustomProp()->ApplySettingsRecord(nx::bytes::ByteReader(record.custom));
}

void ApplyDevice(CDevice& device, CDriver& driver, const files::LegacyDevice& record, bool unsolicited) {
  // The record holds the ID either as text or as a number, and the flag tells which of the two
  // fields counts.
  if (record.textId)
    device.SetId(record.textIdValue.c_str());
  else
    device.SetId(static_cast<int>(record.numericId));
  if ((driver.GetFlags() & kDriverFlagDeviceProperties) != 0) {
    // The property object is filled before the device receives it. A driver may return none, and
    // the device then keeps what it has.
    if (CCustomProp* prop = driver.CreateCustomProp(&device, nullptr)) {
      prop->ApplySettingsRecord(nx::bytes::ByteReader(record.custom));
      device.SetCustomProp(prop);
    }
  }
  // A model the driver does not know is passed over, and the device keeps its present model.
  if (const CModelInfo* model = driver.FindModel(record.model.c_str())) device.SetModel(model->GetName());
  // Validation comes after the ID, the properties and the model, so that the tags are checked
  // against the device as configured.
  device.GetTagTable()->ValidateTags();
  device.GetTagGroupTable()->ValidateTags();
  if (unsolicited) {
    // For an unsolicited driver the first four bytes of the custom record are the request timeout
    // in milliseconds, low byte first: E8 03 00 00 is 1000. A reader of its own starts at the
    // beginning again, whatever the property object has read.
    nx::bytes::ByteReader timeout(record.custom);
    std::uint32_t ms = 0;
    timeout.u32le(ms);
    device.SetRequestTimeout(static_cast<int>(ms));
  }
}

}  // namespace

// Loads in passes that depend on each other: the header, the map from channel to driver, the
// channels with their devices, the driver settings, the modem lines and last the aliases. The
// project's path must already be set, because the companion files are looked up by its folder and
// base name. Any failure but one in opening or reading the modem file throws, and channels already
// added stay in the table for the caller to clear.
void CProject::LoadLegacy(CFile& file) {
  const std::vector<std::uint8_t> bytes = ReadWhole(file);
  nx::bytes::ByteReader archive(bytes);
  std::uint32_t head = 0;
  if (!archive.u32le(head)) throw -1;
  std::uint32_t version = 1;
  std::uint32_t count = head;
  // A first word of 0x80000006 means version 6, followed by a string that is skipped and then the
  // count. A first word of 3 means version 1 with three channels and no further header.
  if (head & kVersionBit) {
    version = head & ~kVersionBit;
    std::u16string ignored;
    if (version >= kFirstVersionWithHeaderText &&
        nx::archive::ReadString(archive, ignored) != nx::archive::StringStatus::Ok)
      throw -1;
    if (!archive.u32le(count)) throw -1;
  }
  // Every channel takes at least its name's length byte.
  if (count > archive.remaining()) throw -1;
  // An archive without channels is accepted here, before any driver file is required.
  if (count == 0) return;

  const CString path = GetPath();
  const std::u16string folder(nx::paths::Folder(static_cast<const WCHAR*>(path)));
  const std::u16string base = BaseName(path);
  std::vector<std::u16string> driverFiles;
  for (const auto& name : nx::paths::ListFiles(folder, base + u"*.dev"))
    driverFiles.push_back(nx::paths::Join(folder, name));
  if (driverFiles.empty()) {
    files::LogFileEvent(files::kEvtLegacyNoDriverFile, static_cast<const WCHAR*>(path));
    throw -1;
  }
  // The file pattern also catches driver files of projects whose names merely begin alike: for
  // base "line", the file "line1Abc.dev" leaves "1Abc", which is dropped unless a driver has that
  // name. Should no file remain, the first channel fails its lookup below.
  std::erase_if(driverFiles, [&](const std::u16string& driverFile) {
    return !IsLegacyDriverFile(driverFile.c_str(), base.c_str());
  });
  // A device exists only on its channel's driver, so the channels are bound before their
  // device lists are read; the driver files then apply their settings.
  const auto drivers = ChannelDrivers(driverFiles);
  // ChannelDrivers has already logged the file that failed, so there is no second event here.
  if (!drivers) throw -1;
  for (std::uint32_t i = 0; i < count; ++i) {
    // A copy of the reader looks ahead at the channel's name; the archive itself stays at the
    // start of the record, where LoadKDP has to begin.
    nx::bytes::ByteReader peek = archive;
    std::u16string name;
    if (nx::archive::ReadString(peek, name) != nx::archive::StringStatus::Ok) throw -1;
    const auto bound = drivers->find(ChannelKey(name));
    if (bound == drivers->end()) {
      files::LogFileEvent(files::kEvtLegacyChannelWithoutDriver, static_cast<const WCHAR*>(path));
      throw -1;
    }
    auto channel = std::make_unique<CChannel>();
    // Bound before LoadKDP, which reads the device list and needs the driver to create the
    // devices.
    channel->SetDriver(bound->second);
    // The table owns the channel once Add returns an index of 0 or more, hence the release below.
    // When either call fails, the unique_ptr still owns the channel and deletes it.
    if (channel->LoadKDP(archive, version) == 0 || m_channels.Add(channel.get()) < 0) throw -1;
    channel.release();
  }
  // Filling the table is part of loading and must not count as a change by the user.
  m_channels.SetModified(false);
  // A second pass over the same files: the first only learned the drivers, and this one needs the
  // channels and devices to exist so that it can find them by name.
  for (const auto& driverFile : driverFiles) {
    if (!LoadLegacyDriverFile(driverFile.c_str())) {
      files::LogFileEvent(files::kEvtLegacyDriverFileFailed, driverFile.c_str());
      throw -1;
    }
  }
  LoadLegacyModemFile(nx::paths::Join(folder, base + u".mdm").c_str());
  for (int i = 0; i < m_channels.GetCount(); ++i) {
    auto* channel = static_cast<CChannel*>(m_channels.GetAt(i));
    channel->SetSelected(true);
    CString topic;
    channel->GetModemTopicAlias(topic);
    // The channel gets an alias only when it has a modem topic; the alias then carries the
    // channel's name and maps to that topic.
    if (!topic.IsEmpty()) m_aliases.Add(new CAlias(channel->GetName(), topic));
    CDeviceTable* devices = channel->GetDeviceTable();
    for (int d = 0; d < devices->GetCount(); ++d) {
      CTableObj* device = devices->GetAt(d);
      // Each device can be reached by its bare name: device "D1" on channel "C1" gets the alias
      // "D1" for "C1.D1".
      m_aliases.Add(new CAlias(device->GetName(), CString(channel->GetName()) + u"." + device->GetName()));
    }
  }
  // Set last, so that adding the aliases does not leave a freshly loaded project marked as
  // modified. The other flags are kept.
  m_flags = (m_flags & ~kFlagModified) | kFlagHasFile;
}

// Accepts a file only when its name fits the pattern and the driver it names is present on this
// server.
bool CProject::IsLegacyDriverFile(const WCHAR* path, const WCHAR* baseName) {
  bool unsolicited = false;
  const std::u16string driver = DriverOfFileName(path, baseName, unsolicited);
  return !driver.empty() && FindDriver(driver) != nullptr;
}

bool CProject::LoadLegacyDriverFile(const WCHAR* path) {
  bool unsolicited = false;
  // Called only for the unsolicited mark, which is taken from the file's name; the mark derived
  // from each record's driver name is ignored below.
  DriverOfFileName(path, BaseName(GetPath()).c_str(), unsolicited);
  const auto records = ReadDriverFile(path);
  if (!records) return false;
  for (const auto& record : *records) {
    bool ignored = false;
    CDriver* driver = FindDriver(files::LegacyDriverName(record.driver, ignored));
    auto* channel = static_cast<CChannel*>(m_channels.Find(record.name.c_str()));
    // A record for a channel the archive did not contain fails the whole file, as does an unknown
    // device below. Settings applied before that point stay, and the caller ends the load.
    if (driver == nullptr || channel == nullptr) return false;
    ApplyChannel(*channel, *driver, record);
    for (const auto& deviceRecord : record.devices) {
      auto* device = static_cast<CDevice*>(channel->GetDeviceTable()->Find(deviceRecord.name.c_str()));
      if (device == nullptr) return false;
      ApplyDevice(*device, *driver, deviceRecord, unsolicited);
    }
  }
  return true;
}

void CProject::LoadLegacyModemFile(const WCHAR* path) {
  std::vector<std::uint8_t> bytes;
  try {
    bytes = ReadWhole(std::u16string(path));
  } catch (...) {
    return;  // no modem file: nothing to apply
  }
  for (const auto& record : files::ReadLegacyModemFile(nx::bytes::ByteReader(bytes))) {
    auto* channel = static_cast<CChannel*>(m_channels.Find(record.channel.c_str()));
    // Unlike driver records, modem records are optional: one for an unknown channel, or any record
    // on a server without telephony, is passed over.
    if (channel == nullptr || m_telephony == nullptr) continue;
    CModemConfig config;
    try {
      // The configuration starts from what the telephony service reports for the line, and the
      // saved bytes are then set on top. A line that is not available on this machine is skipped,
      // and the channel keeps its present modem settings.
      if (!m_telephony->GetDevConfig(record.line, config)) continue;
    } catch (const CTapiError&) {
      continue;
    }
    config.SetConfig(record.line, static_cast<DWORD>(record.config.size()), record.config.data());
    channel->SetModemConfig(config);
  }
}
