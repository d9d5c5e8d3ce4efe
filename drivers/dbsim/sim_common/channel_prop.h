// The channel property of the simulation drivers: whether item persistence is enabled and
// which data file it uses, stored with the project in binary and XML form from a field table
// on the kit's settings schema. The simulator's
// record is "SimulatorChannelProp" with the default file "SimDriverState.dat" in the
// "projects" folder beside the driver's folder.
//
// Every accessor takes the property's lock. Loads into a channel that a running driver uses
// (reference count above 0) read the record but keep the values in force.
#pragma once

#include <cstdint>
#include <string_view>

#include "drivers/kit/settings/schema_prop.h"
#include "platform/mfc/cstring.h"
#include "platform/win/types.h"

namespace nx::dbsim {

// The driver's folder's parent, then "Projects/" and the file name: for a driver in
// /x/drivers, /x/Projects/SimDriverState.dat. Empty for an empty module path.
CString DefaultPersistenceFile(std::u16string_view modulePath, const WCHAR* fileName);

struct PersistenceSettings {
  bool enabled = false;
  CString dataFile;
};

// The schema of a property of one record name, ahead of the settings object that uses it.
struct PersistenceSchema {
  explicit PersistenceSchema(const WCHAR* recordName);
  kit::Schema<PersistenceSettings> schema;
};

class CItemPersistenceProp : private PersistenceSchema, public kit::SchemaProp<PersistenceSettings> {
 public:
  CItemPersistenceProp(CTableObj* owner, const WCHAR* recordName, const CString& defaultFile);

  bool IsEnabled();
  CString GetDataFile();
  // A change of either (the file compared with case) sets the reload flag and marks the
  // property modified; the same value changes nothing.
  void SetEnabled(bool enabled);
  void SetDataFile(const CString& path);
  // Set when the page applied inside the new-channel wizard; not saved.
  bool IsNewChannel();
  void SetNewChannel(bool newChannel);
  // Set by every change of the settings, cleared by the driver once it has loaded the file
  // again; not saved.
  bool IsReloadPending();
  void SetReloadPending(bool pending);

  // Takes the base word, the settings and both flags of another property of this kind.
  void Copy(const CCustomProp& other) override;
  // Element "ItemPersistence" with "Enabled" and "File": a missing element or value gives
  // its default. Kept out while a running driver uses the channel.
  bool Load(CXmlFile* xml, void* element, const WCHAR* prefix) override;
  // Record name, base record, 32-bit enabled, data file. A record of another name (or none
  // at all) is left unread: the position goes back and the defaults stay. A running driver's
  // channel reads the record and keeps the values in force.
  using SchemaProp::Load;

 private:
  PersistenceSettings NewRecord() const override;
  std::uint32_t SummaryConditions(const PersistenceSettings& settings) const override;
  // A changed setting sets the reload flag.
  void TakeChange(bool changed);

  const CString m_defaultFile;
  bool m_newChannel = false;     // under the object's lock
  bool m_reloadPending = false;  // under the object's lock
};

// The simulator's property.
class CSimulatorChannelProp final : public CItemPersistenceProp {
 public:
  static constexpr const WCHAR* kRecordName = u"SimulatorChannelProp";
  static constexpr const WCHAR* kDefaultFileName = u"SimDriverState.dat";

  CSimulatorChannelProp(CTableObj* owner, const CString& defaultFile)
      : CItemPersistenceProp(owner, kRecordName, defaultFile) {}
};

}  // namespace nx::dbsim
