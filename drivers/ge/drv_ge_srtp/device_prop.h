// The settings the server keeps with each GE Ethernet device: the request size of a read block,
// the controller's TCP port, the variable import (file, its kind, whether tags get the file's
// descriptions) and the program (task) name of %P and %L addresses, with the program blocks the
// device's tags name. The request size stays as it is while the device is in use.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "drivers/ge/drv_ge_srtp/program_blocks.h"
#include "drivers/kit/settings/schema_prop.h"

namespace nx::ge::srtp {

enum class ImportFileType : std::int32_t { Snf = 0, Txt = 1, Csv = 2 };

struct GeDeviceSettings {
  std::int32_t port = 18245;
  std::int32_t maxBytesPerRequest = 256;
  CString variableImportFile = u"*.snf";
  std::int32_t variableImportFileType = static_cast<std::int32_t>(ImportFileType::Snf);
  bool displayDescriptions = true;
  CString programName = u"PROGRAM";
};

// The import file's kind by its name: ".SNF" anywhere in it (in any case) SNF, else ".CSV" CSV,
// else TXT.
ImportFileType ImportFileTypeOf(const CString& fileName);

class CGeDeviceProp final : public kit::SchemaProp<GeDeviceSettings> {
 public:
  static constexpr WORD kVersion = 4;

  // The defaults; with `source`, a copy of its settings sharing its program-block table.
  CGeDeviceProp(CTableObj* owner, CGeDeviceProp* source);

  int GetMaxBytesPerRequest() { return Get().maxBytesPerRequest; }
  // Nothing changes while the device is in use.
  void SetMaxBytesPerRequest(int value);
  int GetPort() { return Get().port; }
  void SetPort(int value);
  CString GetVariableImportFile() { return Get().variableImportFile; }
  void SetVariableImportFile(const CString& file) { ChangeMember(&GeDeviceSettings::variableImportFile, file); }
  int GetVariableImportFileType() { return Get().variableImportFileType; }
  void SetVariableImportFileType(int type);
  bool GetDisplayDescriptions() { return Get().displayDescriptions; }
  void SetDisplayDescriptions(bool on) { ChangeMember(&GeDeviceSettings::displayDescriptions, on); }
  CString GetProgramName() { return Get().programName; }
  // Stored without its spaces.
  void SetProgramName(const CString& name);
  // The program name as the controller takes it.
  CGeProgramBlockTable::Name ProgramNameBytes();

  CGeProgramBlockTable& ProgramBlocks() { return *m_programBlocks; }

  // The controller's published variable table as the last location and lookup replies gave it:
  // its directory (empty: none) and version (0: none). Kept in memory only, by the engine of
  // the device's channel under the driver's channel table.
  struct PublishedTable {
    std::string directory;
    std::uint32_t version = 0;
  };
  PublishedTable& Published() { return m_published; }

 private:
  void FixUpRecord(GeDeviceSettings& settings, WORD version) override;
  bool LoadXmlPart(CXmlFile* xml, void* element, const WCHAR* prefix, GeDeviceSettings& settings) override;
  void AppendSummaryPart(CString& text, const GeDeviceSettings& settings) override;

  std::shared_ptr<CGeProgramBlockTable> m_programBlocks;
  PublishedTable m_published;
};

}  // namespace nx::ge::srtp
