// The settings object the server keeps with each HC900 device: the TCP port, the read block
// sizes, word order, addressing base and mask writes, the counts tag generation works from,
// the tag import files and their options. Stored with the project in binary (record versions
// 0 to 2) and XML and described as text from a field table on the kit's settings schema.
//
// While the device is in use only the port and the import settings follow a load or a Set;
// the rest keeps what running tags depend on. Beside the stored settings the object keeps
// whether the device's tags are to be generated again (asked for by changes of the generation
// or import settings, taken by the channel while no generation or import page is open).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "drivers/kit/settings/schema_prop.h"
#include "platform/win/types.h"

namespace nx::hc900 {

inline constexpr std::size_t kProgrammerSlots = 8;
// Bit 0 of the import flags: imported tags keep their descriptions.
inline constexpr DWORD kDisplayDescriptions = 1;
// How imported tags are named.
inline constexpr std::int32_t kLegacyNaming = 0;
inline constexpr std::int32_t kEnhancedNaming = 1;

// The ranges the pages allow; the object stores any value it is given.
inline constexpr DWORD kMinCoilBlock = 8;
inline constexpr DWORD kMaxCoilBlock = 800;
inline constexpr DWORD kMinRegisterBlock = 1;
inline constexpr DWORD kMaxRegisterBlock = 120;
inline constexpr std::int32_t kMaxLoops = 32;
inline constexpr std::int32_t kMaxVariables = 600;
inline constexpr std::int32_t kMaxSignalTags = 4000;
inline constexpr std::int32_t kMaxProgrammers = 8;
inline constexpr std::int32_t kMaxSegments = 50;

struct Hc900Settings {
  DWORD port = 502;
  DWORD outputBlock = 32;  // coils per read
  DWORD inputBlock = 32;
  DWORD holdingBlock = 32;  // registers per read
  DWORD internalBlock = 32;
  bool zeroBased = true;  // addresses are typed from 1 and sent one lower
  bool firstWordLow = false;
  bool maskWrites = false;  // bits of holding registers are written with function 22
  std::int32_t loops = 0;
  std::int32_t variables = 0;
  std::int32_t signalTags = 0;
  std::int32_t programmers = 0;
  std::array<std::int32_t, kProgrammerSlots> segments{};
  std::vector<std::u16string> importFiles;  // unique, in the order added
  DWORD importFlags = kDisplayDescriptions;
  std::int32_t namingStyle = kEnhancedNaming;

  bool DisplayDescriptions() const { return (importFlags & kDisplayDescriptions) != 0; }
  // The file, unless the list holds it already; false then.
  bool AddImportFile(const std::u16string& path);
};

class CHc900DeviceSettings final : public kit::SchemaProp<Hc900Settings> {
 public:
  static constexpr WORD kVersion = 2;

  // The defaults (the naming style of the driver's registry value "Tag Naming", which the last
  // style set leaves there); with `source`, a copy of its settings.
  CHc900DeviceSettings(CTableObj* owner, const CHc900DeviceSettings* source);

  // A record read from memory (a copy of another device's settings) that changes what tag
  // generation works from asks for the tags to be generated again.
  int Load(CFile* file) override;
  using SchemaProp::Load;

  // Also stores the style as the default of devices made later.
  void SetNamingStyle(std::int32_t style);

  void SetRegenerationPending(bool pending);
  // Pending, and no generation or import page of the device is open.
  bool IsRegenerationPending();
  // IsRegenerationPending, the ask cleared.
  bool TakeRegenerationRequest();
  // A generation or import page of the device opens or closes.
  void BeginPageEdit();
  void EndPageEdit();

 private:
  Hc900Settings NewRecord() const override;
  bool LoadXmlPart(CXmlFile* xml, void* element, const WCHAR* prefix, Hc900Settings& settings) override;
  bool SaveXmlPart(CXmlFile* xml, void* element, const WCHAR* prefix, const Hc900Settings& settings) override;
  void AppendSummaryPart(CString& text, const Hc900Settings& settings) override;

  bool m_regenerationPending = false;  // under the object's lock
  int m_openPages = 0;
};

}  // namespace nx::hc900
