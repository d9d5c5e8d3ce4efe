// The settings the server keeps with each device of the DirectLOGIC serial drivers: the tag
// import file, whether the imported descriptions are shown, and whether the file is a program
// export. The record is named "AD_Device_Prop"; a device record that starts with another name
// keeps the defaults and leaves the file where it was. Each driver gives its XML names and
// summary texts (TagImportForm); the binary record is the same for all.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>

#include "drivers/kit/settings/schema_prop.h"

namespace nx::adkoyo {

inline constexpr std::uint32_t kDisplayDescriptions = 1;
// The UDP port of an Ethernet module by default.
inline constexpr std::uint16_t kDefaultModulePort = 28784;

struct TagImportSettings {
  std::u16string importFile = u"*.csv";
  std::uint32_t flags = kDisplayDescriptions;
  std::int32_t programFile = 0;             // 1: a program export
  std::uint16_t port = kDefaultModulePort;  // an Ethernet module's; kept by the Ethernet driver alone

  bool DisplayDescriptions() const { return (flags & kDisplayDescriptions) != 0; }
};

// Whether a file name is a program export's: it holds ".txt" (in that case).
bool IsProgramFileName(std::u16string_view file);

// A driver's form of the settings: its schema (XML names), the summary's texts (the port
// first where the form keeps one, then the file, then "true" or "false" for the descriptions),
// and whether an XML load takes the file's kind from its name (for a form whose XML leaves the
// kind out).
struct TagImportForm {
  const kit::Schema<TagImportSettings>& schema;
  UINT fileSummary;
  UINT descriptionsSummary;
  bool kindFromNameInXml = false;
  UINT portSummary = 0;  // 0: the form keeps no port
};

// The record's version and name.
inline constexpr WORD kTagImportVersion = 0;
inline constexpr const WCHAR* kTagImportRecordName = u"AD_Device_Prop";

// A driver's XML names of the settings: the group, the file's and the descriptions' elements,
// and the file kind's (null: the XML leaves the kind out).
struct TagImportXmlNames {
  const WCHAR* group;
  const WCHAR* file;
  const WCHAR* kind;
  const WCHAR* descriptions;
};

// The field table with a driver's XML names; the binary record is the same for all: the file,
// the flags, the kind.
constexpr std::array<kit::Field<TagImportSettings>, 3> TagImportFields(const TagImportXmlNames& names) {
  using S = TagImportSettings;
  using kit::Absent;
  using kit::Member;
  using kit::RecordKind;
  using kit::XmlKind;
  const auto kind = Member(&S::programFile).InRecord(RecordKind::Dword, 2);
  return {
      Member(&S::importFile)
          .InRecord(RecordKind::Text, 0)
          .InXml(XmlKind::Text, names.group, names.file)
          .WhenAbsent(Absent::Default, Absent::Default),
      names.kind == nullptr
          ? kind
          : kind.InXml(XmlKind::Number, names.group, names.kind).WhenAbsent(Absent::Default, Absent::Default),
      Member(&S::flags)
          .InRecord(RecordKind::Dword, 1)
          .InXml(XmlKind::Bit, names.group, names.descriptions)
          .Bits(kDisplayDescriptions)
          .WhenAbsent(Absent::Default, Absent::Default),
  };
}

// The schema of a field table (a device record under another name rewinds), saved with
// `version`.
constexpr kit::Schema<TagImportSettings> TagImportSchema(std::span<const kit::Field<TagImportSettings>> fields,
                                                         WORD version = kTagImportVersion) {
  return {.fields = fields, .version = version, .recordName = kTagImportRecordName, .unreadableNameRewinds = true};
}

class CTagImportProp : public kit::SchemaProp<TagImportSettings> {
 public:
  // The defaults; with `source`, a copy of its settings.
  CTagImportProp(CTableObj* owner, CTagImportProp* source, const TagImportForm& form);

  // Stores the settings: a change of the file or of the descriptions switch marks the object
  // and its device modified; a change of the file's kind then clears the object's own modified
  // flag and leaves the device as it was (the kind follows from the file's name).
  void Set(const TagImportSettings& settings);

 private:
  void AppendSummaryPart(CString& text, const TagImportSettings& settings) override;
  bool LoadXmlPart(CXmlFile* xml, void* element, const WCHAR* prefix, TagImportSettings& settings) override;

  const TagImportForm& m_form;
};

// The device's settings, the defaults when it has no settings object of these drivers.
TagImportSettings TagImportSettingsOf(CCustomProp* prop);

}  // namespace nx::adkoyo
