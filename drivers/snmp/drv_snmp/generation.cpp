#include "drivers/snmp/drv_snmp/generation.h"

#include <string_view>
#include <unordered_set>
#include <utility>
#include <vector>

#include "common/contract/channel.h"
#include "common/contract/device.h"
#include "drivers/snmp/drv_snmp/mib_parser.h"
#include "drivers/snmp/drv_snmp/object_names.h"
#include "drivers/snmp/drv_snmp/strings.h"
#include "drivers/snmp/drv_snmp/templates.h"
#include "drivers/snmp/drv_snmp/text_lists.h"
#include "drivers/vallib_3/services.h"
#include "platform/text/utf.h"

namespace nx::snmp {
namespace {

constexpr DWORD kScanRateMs = 100;
constexpr int kDescriptionLimit = 64;
constexpr int kTrapFieldTags = 20;
constexpr std::size_t kOidLimit = 128;
constexpr const char16_t* kNoDescription = u"No description available";

CString Text(UINT id) {
  CString text;
  text.LoadString(id);
  return text;
}

template <typename... Args>
CString Formatted(const WCHAR* format, const Args&... args) {
  CString text;
  text.Format(format, args...);
  return text;
}

CString Dashed(CString name) {
  name.Replace(u'.', u'-');
  return name;
}

CString Lower(CString text) {
  text.MakeLower();
  return text;
}

// One line with single blanks.
CString OneLine(const std::string& text) {
  std::u16string line;
  for (const char16_t c : nx::text::Utf8ToUtf16(text)) {
    const char16_t blank = c == u'\r' || c == u'\n' ? u' ' : c;
    if (blank == u' ' && !line.empty() && line.back() == u' ') continue;
    line.push_back(blank);
  }
  return CString(line.c_str());
}

// The description of a field tag of a trap, and its type.
struct TrapField {
  const char16_t* description;
  DATATYPE type;
};
TrapField TrapFieldOf(int k) {
  switch (k) {
    case 1:
      return {u"Local time stamp, generated on trap arrival", DATATYPE_STRING};
    case 2:
      return {u"Enterprise OID (empty for SNMP V2c)", DATATYPE_STRING};
    case 3:
      return {u"Generic trap type (0 for SNMP V2c)", DATATYPE_LONG};
    case 4:
      return {u"Specific trap type (0 for SNMP V2c)", DATATYPE_LONG};
    case 5:
      return {u"sysUpTime in timeticks (0 for SNMP V2c)", DATATYPE_DWORD};
    case 6:
      return {u"Number of varbind items", DATATYPE_LONG};
    default:
      return {k % 2 == 1 ? u"Varbind OID" : u"Varbind value", DATATYPE_STRING};
  }
}

DATATYPE TypeOfRow(std::uint32_t code) {
  switch (code) {
    case 1:
      return DATATYPE_LONG;
    case 2:
    case 9:
    case 10:
    case 11:
      return DATATYPE_DWORD;
    case 3:
      return DATATYPE_DOUBLE;
    case 4:
    case 5:
    case 6:
    case 8:
      return DATATYPE_STRING;
    default:
      return DATATYPE_DEFAULT;
  }
}

DATATYPE TypeOfSyntax(MibSyntax syntax) {
  switch (syntax) {
    case MibSyntax::kObjectIdentifier:
    case MibSyntax::kOctetString:
    case MibSyntax::kNetworkAddress:
    case MibSyntax::kIpAddress:
    case MibSyntax::kNsapAddress:
      return DATATYPE_STRING;
    case MibSyntax::kInteger:
    case MibSyntax::kInteger32:
      return DATATYPE_LONG;
    case MibSyntax::kCounter:
    case MibSyntax::kGauge:
    case MibSyntax::kTimeTicks:
    case MibSyntax::kUInteger32:
    case MibSyntax::kUnsigned32:
      return DATATYPE_DWORD;
    case MibSyntax::kCounter64:
      return DATATYPE_DOUBLE;
    default:
      return DATATYPE_DEFAULT;
  }
}

// The generic trap number of a TRAP-TYPE by its label.
int GenericTrapOf(const std::string& label) {
  static constexpr const char* kGeneric[] = {
      "coldStart", "warmStart", "linkDown", "linkUp", "authenticationFailure", "egpNeighborLoss"};
  for (int g = 0; g < 6; ++g) {
    if (label == kGeneric[g]) return g;
  }
  return 6;
}

class CGenerator {
 public:
  CGenerator(const SnmpDeviceSettings& settings, nx::kit::TagBuilder& builder)
      : m_settings(settings), m_builder(builder) {}

  int Run(const CMibParser* parser);

 private:
  // Adds a tag with the common fields; descriptions keep their first 64 characters.
  void Add(const CString& group, const CString& name, const CString& address, const CString& description, DATATYPE type,
           DWORD access) {
    m_builder.Add(group, name, address, description.Left(kDescriptionLimit), type, kScanRateMs, access);
    m_addresses.insert(Key(address));
  }
  // Adds the tag unless one of the container has its address (case ignored).
  void AddNew(const CString& group, const CString& name, const CString& address, const CString& description,
              DATATYPE type, DWORD access) {
    if (!m_addresses.contains(Key(address))) Add(group, name, address, description, type, access);
  }
  static std::u16string Key(const CString& address) { return static_cast<const WCHAR*>(Lower(address)); }

  void AddEventTags();
  void AddAnalystTags();
  void AddTemplateRows();
  void AddTrapRow(const TemplateItem& row);
  // The trap tag and its 20 field tags; `onlyNew` skips tags whose address is taken.
  void AddTrapSet(const CString& group, const CString& base, const CString& address, const CString& description,
                  bool onlyNew);
  void Walk(const CMibParser& parser);
  void WalkNode(const CMibParser& parser, const MibNode& node, int state);
  bool PassesGroups(const std::string& label) const;

  const SnmpDeviceSettings& m_settings;
  nx::kit::TagBuilder& m_builder;
  std::unordered_set<std::u16string> m_addresses;
  // The group flags of a device without a template; empty otherwise.
  std::u16string m_flags;
};

int CGenerator::Run(const CMibParser* parser) {
  if (m_settings.trapEnabled != 0) AddEventTags();
  if (m_settings.networkAnalystEnabled != 0) AddAnalystTags();
  AddTemplateRows();
  const int counted = m_builder.Container().GetCount();
  if (parser != nullptr) {
    if (m_settings.snmpTemplate == kTemplateNone) {
      const std::u16string_view list(m_settings.projectModuleList,
                                     static_cast<std::size_t>(m_settings.projectModuleList.GetLength()));
      m_flags = std::u16string(list.substr(0, 7));
    }
    Walk(*parser);
  }
  return counted;
}

void CGenerator::AddEventTags() {
  const CString group = u"Events";
  Add(group, u"Count", u"EVENT_COUNT", Text(strings::kEventCountDescription), DATATYPE_DWORD, 1);
  for (int n = 1; n <= m_settings.trapEventQueueLength; ++n) {
    Add(group, Formatted(u"Events_%03d", n), Formatted(u"EVENT_%03d", n),
        Formatted(Text(strings::kEventDescription), n), DATATYPE_STRING, 0);
    Add(group, Formatted(u"Events_%03d_FieldCnt", n), Formatted(u"EVENT_%03d_FLDCNT", n),
        Formatted(Text(strings::kEventFieldCountDescription), n), DATATYPE_STRING, 0);
    for (int f = 1; f <= m_settings.trapFieldCount; ++f) {
      Add(group, Formatted(u"Events_%03d_%03d", n, f), Formatted(u"EVENT_%03d_%03d", n, f),
          Formatted(Text(strings::kEventFieldDescription), f, n), DATATYPE_STRING, 0);
    }
  }
}

void CGenerator::AddAnalystTags() {
  const WCHAR* const root = u"NetworkAnalyst";
  Add(root, u"switchBUStat", u"NA_BUSWITCHSTAT", Text(strings::kSwitchStatusDescription), DATATYPE_DOUBLE, 0);
  const CString in = Formatted(u"%s\\%s", root, u"buPctIn");
  const CString out = Formatted(u"%s\\%s", root, u"buPctOut");
  const CString status = Formatted(u"%s\\%s", root, u"buStat");
  for (int p = 1; p <= m_settings.networkAnalystNumPorts; ++p) {
    const CString port = Formatted(u"%02d", p);
    Add(in, port, Formatted(u"NA_BUIN_%02d", p), Formatted(Text(strings::kInboundDescription), p), DATATYPE_DOUBLE, 0);
    Add(Formatted(u"%s\\%s\\%02d%s", root, u"buPctIn", p, u"$Hist"), u"moveavg", Formatted(u"NA_BUIN_%02d(MA)", p),
        Formatted(Text(strings::kInboundAverageDescription), p), DATATYPE_DOUBLE, 0);
    Add(out, port, Formatted(u"NA_BUOUT_%02d", p), Formatted(Text(strings::kOutboundDescription), p), DATATYPE_DOUBLE,
        0);
    Add(Formatted(u"%s\\%s\\%02d%s", root, u"buPctOut", p, u"$Hist"), u"moveavg", Formatted(u"NA_BUOUT_%02d(MA)", p),
        Formatted(Text(strings::kOutboundAverageDescription), p), DATATYPE_DOUBLE, 0);
    Add(status, port, Formatted(u"NA_BUSTAT_%02d", p), Formatted(Text(strings::kPortStatusDescription), p),
        DATATYPE_DOUBLE, 0);
  }
}

void CGenerator::AddTemplateRows() {
  const TemplateItem* row = TemplateTable(m_settings.snmpTemplate);
  if (row == nullptr) return;
  // A row counts when its module is an entry of the module list; a group's display name
  // counts as its module.
  std::unordered_set<std::u16string> modules;
  const std::u16string_view list(m_settings.projectModuleList,
                                 static_cast<std::size_t>(m_settings.projectModuleList.GetLength()));
  for (const std::u16string& entry : ModuleNamesOf(list)) modules.insert(ModuleOfListEntry(entry));
  for (; row->name != nullptr; ++row) {
    if (!modules.contains(row->module)) continue;
    if (row->type == kRowTrap) {
      if (m_settings.trapEnabled != 0) AddTrapRow(*row);
      continue;
    }
    const DATATYPE type = TypeOfRow(row->type);
    const DWORD access = row->readOnly != 0 ? 0 : 1;
    const CString suffix = row->instance != 0 ? Formatted(u"[%d]", static_cast<int>(row->instance)) : CString();
    if (std::u16string_view(row->name).find(u'%') != std::u16string_view::npos) {
      for (int p = 1; p <= m_settings.snmpPortCount; ++p) {
        Add(row->module, Dashed(Formatted(row->name, p)), Formatted(row->oid, p) + suffix, row->description, type,
            access);
      }
    } else {
      Add(row->module, Dashed(row->name), CString(row->oid) + suffix, row->description, type, access);
    }
  }
}

void CGenerator::AddTrapRow(const TemplateItem& row) {
  const int g = static_cast<int>(row.instance);
  const bool v2c = m_settings.snmpVersion != kSnmpVersion1;
  const CString address =
      v2c ? Formatted(u"TRAP_V2C:.1.3.6.1.6.3.1.1.5.%d", g + 1) : Formatted(u"TRAP_V1:.1.3.6.1.2.1.11:G%d", g);
  const CString group = Formatted(u"Traps\\%s", row.name);
  const CString name = Dashed(row.name);
  AddTrapSet(group, name, address, row.description, false);
  if (g != 2 && g != 3) return;
  for (int p = 1; p <= m_settings.snmpPortCount; ++p) {
    const CString portAddress = v2c ? Formatted(u"TRAP_V2C:.1.3.6.1.6.3.1.1.5.%d:P%d", g + 1, p)
                                    : Formatted(u"TRAP_V1:.1.3.6.1.2.1.11:G%d:P%d", g, p);
    AddTrapSet(Formatted(u"Traps\\%s\\ifIndex%02d", row.name, p), name, portAddress, row.description, false);
  }
}

void CGenerator::AddTrapSet(const CString& group, const CString& base, const CString& address,
                            const CString& description, bool onlyNew) {
  const auto add = onlyNew ? &CGenerator::AddNew : &CGenerator::Add;
  (this->*add)(group, base, address, description, DATATYPE_BOOLEAN, 1);
  for (int k = 1; k <= kTrapFieldTags; ++k) {
    const TrapField field = TrapFieldOf(k);
    (this->*add)(group, base + Formatted(u"-%02d", k), address + Formatted(u"[%d]", k), field.description, field.type,
                 0);
  }
}

bool CGenerator::PassesGroups(const std::string& label) const {
  if (m_flags.empty()) return true;
  const CString lower = Lower(CString(nx::text::Utf8ToUtf16(label).c_str()));
  const std::u16string_view text(lower, static_cast<std::size_t>(lower.GetLength()));
  for (int bit = 1; bit <= kMibGroupCount; ++bit) {
    if (static_cast<std::size_t>(bit) > m_flags.size() || m_flags[static_cast<std::size_t>(bit) - 1] != u'1') continue;
    if (text.starts_with(MibGroupOf(bit)->labelPrefix)) return true;
  }
  return false;
}

void CGenerator::Walk(const CMibParser& parser) {
  for (const MibNode* child : parser.Root().children) WalkNode(parser, *child, 0);
}

void CGenerator::WalkNode(const CMibParser& parser, const MibNode& top, int topState) {
  // Depth first, a node before its children, without recursion: module trees can be deep.
  std::vector<std::pair<const MibNode*, int>> stack = {{&top, topState}};
  while (!stack.empty()) {
    const auto [node, state] = stack.back();
    stack.pop_back();
    int childState = state;
    if (state == 0 && node->syntax == MibSyntax::kSequenceOf) {
      childState = 1;
    } else if (state == 1) {
      childState = 2;
    }
    for (auto child = node->children.rbegin(); child != node->children.rend(); ++child) {
      stack.emplace_back(*child, childState);
    }

    const bool object = node->access == MibAccess::kReadOnly || node->access == MibAccess::kReadWrite ||
                        node->access == MibAccess::kWriteOnly || state == 2;
    const bool trap = node->kind == MibNodeKind::kTrap || node->kind == MibNodeKind::kNotification;
    if (!object && !(trap && m_settings.trapEnabled != 0)) continue;

    std::vector<std::uint32_t> oid;
    for (const MibNode* at = node; at != nullptr && at->parent != nullptr && oid.size() < kOidLimit; at = at->parent) {
      oid.insert(oid.begin(), at->subid);
    }
    CString numeric;
    for (const std::uint32_t subid : oid) numeric += Formatted(u".%u", subid);
    const std::string moduleName = parser.ModuleName(node->module);
    const CString module =
        moduleName.empty() ? CString(u"Unknown") : CString(nx::text::Utf8ToUtf16(moduleName).c_str());
    const CString label = nx::text::Utf8ToUtf16(node->label).c_str();
    const CString name = Dashed(label);
    const CString description = node->description.empty() ? CString(kNoDescription) : OneLine(node->description);

    if (object) {
      const DATATYPE type = TypeOfSyntax(node->syntax);
      const DWORD access = node->access == MibAccess::kReadWrite || node->access == MibAccess::kWriteOnly ? 1 : 0;
      const std::u16string_view labelText(label, static_cast<std::size_t>(label.GetLength()));
      const bool port = IsPortIndexedObject(labelText);
      const bool mau = IsMauIndexedObject(labelText);
      if (port || mau) {
        for (int p = 1; p <= m_settings.snmpPortCount; ++p) {
          AddNew(module, name + Formatted(u"-%02d", p), numeric + Formatted(mau ? u".%d.1" : u".%d", p), description,
                 type, access);
        }
      } else if (PassesGroups(node->label)) {
        AddNew(module, name, numeric + (state == 0 ? u".0" : u"[1]"), description, type, access);
      }
      continue;
    }
    CString address = (node->kind == MibNodeKind::kTrap ? CString(u"TRAP_V1:") : CString(u"TRAP_V2C:")) + numeric;
    if (node->kind == MibNodeKind::kTrap) address += Formatted(u":G%d", GenericTrapOf(node->label));
    AddTrapSet(Formatted(u"Traps\\%s", static_cast<const WCHAR*>(module)), name, address, description, true);
  }
}

}  // namespace

int GenerateSnmpTags(const SnmpDeviceSettings& settings, const CMibParser* parser, nx::kit::TagBuilder& builder) {
  return CGenerator(settings, builder).Run(parser);
}

bool BuildDeviceTags(CDevice* device, CTagDatabaseContainer& tags) {
  const SnmpDeviceSettings settings = SettingsOf(device);
  std::shared_ptr<const CMibParser> parser;
  if (auto* prop = dynamic_cast<CSnmpDeviceProp*>(device->GetCustomProp())) parser = prop->MibParser();
  nx::kit::TagBuilder builder(tags);
  const int count = GenerateSnmpTags(settings, parser.get(), builder);
  FwLogMessage(strings::kTagsCreated, count, device->GetName());
  return true;
}

CSnmpTagGeneration::CSnmpTagGeneration(nx::kit::GenerationHandOver handOver, CString failureText, Builder build)
    : m_build(std::move(build)), m_job(std::move(handOver), std::move(failureText)) {}

void CSnmpTagGeneration::Tick(CChannel* channel) {
  m_job.Poll();
  if (m_pending == nullptr && channel != nullptr) CheckRegeneration(channel);
  if (m_pending == nullptr || m_job.Busy()) return;
  CDevice* device = m_pending;
  const Builder& build = m_build;
  if (m_job.Start(device, [device, &build](CTagDatabaseContainer& tags) { return build(device, tags); })) {
    m_pending = nullptr;
  }
}

void CSnmpTagGeneration::CheckRegeneration(CChannel* channel) {
  CDevice* device = channel->GetDevice(m_nextDevice);
  if (device == nullptr) {
    m_nextDevice = 0;
    return;
  }
  ++m_nextDevice;
  auto* prop = dynamic_cast<CSnmpDeviceProp*>(device->GetCustomProp());
  if (prop != nullptr && prop->TakeTagsNeedRegeneration()) Request(device);
}

}  // namespace nx::snmp
