#include "plugins/dx/connection.h"

#include <mutex>

#include "platform/opc/opc_errors.h"
#include "plugins/dx/documents.h"
#include "plugins/dx/host.h"
#include "plugins/dx/target_registry.h"

namespace nx::dx {
namespace {

constexpr const WCHAR* kRoot = u"DX.DXConnectionsRoot";
constexpr WORD kQualityBadNotConnected = 8;

enum Group { kLocation, kOwn, kOwnStatus };

constexpr std::array<ItemSpec, CDXConnectionNode::kItemCount> kItems{{
    {kLocation, nullptr, DATATYPE_STRING, false},
    {kOwn, u"Version", DATATYPE_STRING, false},
    {kOwn, u"Description", DATATYPE_STRING, false},
    {kOwn, u"Keyword", DATATYPE_STRING, false},
    {kOwn, u"DefaultSourceItemConnected", DATATYPE_BOOLEAN, false},
    {kOwn, u"DefaultTargetItemConnected", DATATYPE_BOOLEAN, false},
    {kOwn, u"DefaultOverridden", DATATYPE_BOOLEAN, false},
    {kOwn, u"DefaultOverrideValue", DATATYPE_DEFAULT, false},
    {kOwn, u"SubstituteValue", DATATYPE_DEFAULT, false},
    {kOwn, u"EnableSubstituteValue", DATATYPE_BOOLEAN, false},
    {kOwn, u"TargetItemPath", DATATYPE_STRING, false},
    {kOwn, u"TargetItemName", DATATYPE_STRING, false},
    {kOwn, u"SourceServerName", DATATYPE_STRING, false},
    {kOwn, u"SourceItemPath", DATATYPE_STRING, false},
    {kOwn, u"SourceItemName", DATATYPE_STRING, false},
    {kOwn, u"QueueSize", DATATYPE_DWORD, false},
    {kOwn, u"UpdateRate", DATATYPE_DWORD, false},
    {kOwn, u"Deadband", DATATYPE_FLOAT, false},
    {kOwn, u"VendorData", DATATYPE_STRING, false},
    {kOwn, u"Status", DATATYPE_STRING, false},
    {kOwnStatus, u"DXConnectionState", DATATYPE_STRING, false},
    {kOwnStatus, u"WriteValue", DATATYPE_DEFAULT, false},
    {kOwnStatus, u"WriteTimestamp", DATATYPE_DATE, false},
    {kOwnStatus, u"WriteQuality", DATATYPE_SHORT, false},
    {kOwnStatus, u"WriteErrorID", DATATYPE_LONG, false},
    {kOwnStatus, u"WriteErrorDiagnostic", DATATYPE_STRING, false},
    {kOwnStatus, u"SourceValue", DATATYPE_DEFAULT, false},
    {kOwnStatus, u"SourceTimestamp", DATATYPE_DATE, false},
    {kOwnStatus, u"SourceQuality", DATATYPE_SHORT, false},
    {kOwnStatus, u"SourceErrorID", DATATYPE_LONG, false},
    {kOwnStatus, u"SourceErrorDiagnostic", DATATYPE_STRING, false},
    {kOwnStatus, u"ActualUpdateRate", DATATYPE_DWORD, false},
    {kOwnStatus, u"QueueHighWaterMark", DATATYPE_DWORD, false},
    {kOwnStatus, u"QueueFlushCount", DATATYPE_DWORD, false},
    {kOwnStatus, u"SourceItemConnected", DATATYPE_BOOLEAN, true},
    {kOwnStatus, u"TargetItemConnected", DATATYPE_BOOLEAN, true},
    {kOwnStatus, u"Overridden", DATATYPE_BOOLEAN, true},
    {kOwnStatus, u"OverrideValue", DATATYPE_DEFAULT, true},
}};

constexpr std::array kStoredTexts{CDXConnectionNode::kTargetItemPath, CDXConnectionNode::kTargetItemName,
                                  CDXConnectionNode::kSourceServerName, CDXConnectionNode::kSourceItemPath,
                                  CDXConnectionNode::kSourceItemName};

}  // namespace

void CTargetItem::OnWriteComplete(int result, DWORD) { m_owner.SetWriteError(result != 0 ? S_OK : E_FAIL); }

CDXConnectionNode::CDXConnectionNode(TargetRegistry& targets) : m_targets(targets) {}

CDXConnectionNode::CDXConnectionNode(TargetRegistry& targets, const CString& name) : m_targets(targets), m_name(name) {}

CDXConnectionNode::~CDXConnectionNode() {
  m_writer->Forget(this);
  if (m_target != nullptr) {
    if (m_registered && !m_moved) m_targets.Unregister(GetTargetItemId());
    DetachTarget();
  }
  // Nothing when the tags went to another record.
  RemoveItems();
}

void CDXConnectionNode::SetLocation() {
  const std::scoped_lock lock(m_lock);
  m_location = kRoot;
  if (!m_browsePaths.empty() && m_browsePaths.front() != u"/") {
    CString path = m_browsePaths.front();
    if (path.Left(1) == u"/") path = path.Mid(1);
    path.Replace(u'/', u'.');
    m_location += u".";
    m_location += path;
  }
  m_itemName = m_location + u"." + m_name;
}

bool CDXConnectionNode::CreateItems() {
  SetLocation();
  const CString own = m_location + u"." + m_name;
  const std::array<CString, 3> groups{m_location, own, own + u".Status"};
  if (!CreateItemSet(m_items, kItems, groups, m_name, m_writer.get())) return false;
  m_items[kState].SetText(u"initializing");
  m_items[kQueueHighWaterMark].SetDWord(0);
  m_items[kQueueFlushCount].SetDWord(0);
  m_items[kWriteQuality].SetShort(kQualityBadNotConnected);
  SetWriteError(OPCDX_E_TARGET_NO_WRITES_ATTEMPTED);
  m_items[kSourceQuality].SetShort(0);
  m_items[kSourceErrorId].SetLong(0);
  UpdateStatusXml();
  return true;
}

void CDXConnectionNode::RemoveItems() { RemoveItemSet(m_items); }

CString CDXConnectionNode::GetItemName() const {
  const std::scoped_lock lock(m_lock);
  return m_itemName;
}

std::vector<CString> CDXConnectionNode::GetBrowsePaths() const {
  const std::scoped_lock lock(m_lock);
  return m_browsePaths;
}

CString CDXConnectionNode::GetTargetItemId() const {
  const std::scoped_lock lock(m_lock);
  const CString path = m_items[kTargetItemPath].TextLocked();
  const CString name = m_items[kTargetItemName].TextLocked();
  return path.IsEmpty() ? name : path + u"." + name;
}

bool CDXConnectionNode::IsTargetAttached() const {
  const std::scoped_lock lock(m_lock);
  return m_attached;
}

bool CDXConnectionNode::Load(ArchiveReader& in) {
  DWORD recordVersion = 0;
  DWORD pathCount = 0;
  if (!in.Number(recordVersion) || !in.String(m_name) || !in.Number(pathCount)) return false;
  std::vector<CString> paths;
  for (DWORD index = 0; index < pathCount; ++index) {
    CString path;
    if (!in.String(path)) return false;
    paths.push_back(path);
  }
  {
    const std::scoped_lock lock(m_lock);
    m_browsePaths = std::move(paths);
  }
  if (!CreateItems()) return false;

  CString itemName;
  CString itemPath;
  CString version;
  CString description;
  CString keyword;
  bool defaults[3] = {};
  nx::com::OwnedVariant overrideValue;
  nx::com::OwnedVariant substituteValue;
  bool enableSubstitute = false;
  CString texts[kStoredTexts.size()];
  DWORD queueSize = 0;
  DWORD updateRate = 0;
  float deadband = 0;
  CString vendorData;
  in.String(itemName);
  in.String(itemPath);
  in.String(version);
  in.String(description);
  in.String(keyword);
  for (bool& flag : defaults) in.Flag(flag);
  in.Value(overrideValue);
  in.Value(substituteValue);
  in.Flag(enableSubstitute);
  for (CString& text : texts) in.String(text);
  in.Number(queueSize);
  in.Number(updateRate);
  in.Float(deadband);
  in.String(vendorData);
  if (!in.Ok()) return false;

  {
    const std::scoped_lock lock(m_lock);
    m_itemName = itemName;
    m_itemPath = itemPath;
  }
  m_items[kVersion].SetText(version);
  m_items[kDescription].SetText(description);
  m_items[kKeyword].SetText(keyword);
  m_items[kDefaultSourceItemConnected].SetBool(defaults[0]);
  m_items[kDefaultTargetItemConnected].SetBool(defaults[1]);
  m_items[kDefaultOverridden].SetBool(defaults[2]);
  m_items[kDefaultOverrideValue].SetValue(overrideValue.Get());
  m_items[kSubstituteValue].SetValue(substituteValue.Get());
  m_items[kEnableSubstituteValue].SetBool(enableSubstitute);
  for (std::size_t index = 0; index < kStoredTexts.size(); ++index) m_items[kStoredTexts[index]].SetText(texts[index]);
  // A source item queue holds one value.
  m_items[kQueueSize].SetDWord(1);
  m_items[kUpdateRate].SetDWord(updateRate);
  m_items[kDeadband].SetFloat(deadband);
  m_items[kVendorData].SetText(vendorData);

  m_target = std::make_unique<CTargetItem>(*this);
  if (defaults[1]) AttachTarget();
  m_targets.Register(GetTargetItemId());
  m_registered = true;
  UpdateConfigurationXml();
  UpdateStatusXml();
  return true;
}

bool CDXConnectionNode::Save(ArchiveWriter& out) const {
  const std::scoped_lock lock(m_lock);
  out.Number(1);
  bool written = out.String(m_name);
  out.Number(static_cast<DWORD>(m_browsePaths.size()));
  for (const CString& path : m_browsePaths) written = out.String(path) && written;
  written = out.String(m_itemName) && out.String(m_itemPath) && written;
  for (Item text : {kVersion, kDescription, kKeyword}) written = out.String(m_items[text].TextLocked()) && written;
  for (Item flag : {kDefaultSourceItemConnected, kDefaultTargetItemConnected, kDefaultOverridden}) {
    out.Flag(m_items[flag].BoolLocked());
  }
  written = out.Value(m_items[kDefaultOverrideValue].ValueLocked()) && written;
  written = out.Value(m_items[kSubstituteValue].ValueLocked()) && written;
  out.Flag(m_items[kEnableSubstituteValue].BoolLocked());
  for (Item text : kStoredTexts) written = out.String(m_items[text].TextLocked()) && written;
  out.Number(m_items[kQueueSize].DWordLocked());
  out.Number(m_items[kUpdateRate].DWordLocked());
  out.Float(m_items[kDeadband].FloatLocked());
  return out.String(m_items[kVendorData].TextLocked()) && written;
}

bool CDXConnectionNode::AttachTarget() { return AttachTarget(GetTargetItemId()); }

bool CDXConnectionNode::AttachTarget(const CString& id) {
  VARTYPE type = VT_EMPTY;
  if (m_target == nullptr || Host()->AddItem(m_target.get(), id, &type) == FALSE) return false;
  const std::scoped_lock lock(m_lock);
  m_target->type = type;
  m_attached = true;
  return true;
}

void CDXConnectionNode::DetachTarget() {
  {
    const std::scoped_lock lock(m_lock);
    if (!m_attached) return;
    m_attached = false;
  }
  Host()->RemoveItem(m_target.get());
}

bool CDXConnectionNode::Relocate(const std::vector<CString>* browsePaths) {
  std::vector<nx::com::OwnedVariant> saved;
  saved.reserve(kItemCount);
  for (const DxItem& item : m_items) saved.push_back(item.Value());
  RemoveItems();
  if (browsePaths != nullptr) {
    const std::scoped_lock lock(m_lock);
    m_browsePaths = *browsePaths;
  }
  if (!CreateItems()) return false;
  for (std::size_t index = 0; index < kItemCount; ++index) m_items[index].SetValue(saved[index].Get());
  return true;
}

void CDXConnectionNode::ResetStatusToDefaults() {
  m_items[kSourceItemConnected].SetBool(m_items[kDefaultSourceItemConnected].Bool());
  m_items[kTargetItemConnected].SetBool(m_items[kDefaultTargetItemConnected].Bool());
  m_items[kOverridden].SetBool(m_items[kDefaultOverridden].Bool());
  m_items[kOverrideValue].SetValue(m_items[kDefaultOverrideValue].Value().Get());
  UpdateStatusXml();
}

void CDXConnectionNode::SetWriteError(HRESULT code) {
  {
    const std::scoped_lock lock(m_lock);
    if (SUCCEEDED(code) && m_overrideWritten) {
      code = OPCDX_S_TARGET_OVERRIDEN;
    } else if (SUCCEEDED(code) && m_substituteWritten) {
      code = OPCDX_S_TARGET_SUBSTITUTED;
    }
  }
  m_items[kWriteErrorId].SetLong(code);
  UpdateStatusXml();
}

void CDXConnectionNode::TransferTo(CDXConnectionNode& next) {
  {
    const std::scoped_lock lock(m_lock, next.m_lock);
    m_moved = true;
    next.m_name = m_name;
    next.m_itemPath = m_itemPath;
    next.m_itemName = m_itemName;
    next.m_location = m_location;
    next.m_browsePaths = m_browsePaths;
    next.m_sourceTime = m_sourceTime;
    next.m_writeTime = m_writeTime;
    next.m_registered = m_registered;
  }
  for (std::size_t index = 0; index < kItemCount; ++index) next.m_items[index].TakeFrom(m_items[index]);
  next.m_writer = m_writer;
  m_writer->SetOwner(&next);
  next.m_target = std::make_unique<CTargetItem>(next);
  if (next.m_items[kTargetItemConnected].Bool()) next.AttachTarget();
}

void CDXConnectionNode::UpdateConfigurationXml() {
  CString document;
  {
    const std::scoped_lock lock(m_lock);
    document = ConnectionDocument({
        .itemPath = m_itemPath,
        .itemName = m_itemName,
        .version = m_items[kVersion].TextLocked(),
        .name = m_name,
        .keyword = m_items[kKeyword].TextLocked(),
        .defaultSourceItemConnected = m_items[kDefaultSourceItemConnected].BoolLocked(),
        .defaultTargetItemConnected = m_items[kDefaultTargetItemConnected].BoolLocked(),
        .defaultOverridden = m_items[kDefaultOverridden].BoolLocked(),
        .enableSubstituteValue = m_items[kEnableSubstituteValue].BoolLocked(),
        .targetItemPath = m_items[kTargetItemPath].TextLocked(),
        .targetItemName = m_items[kTargetItemName].TextLocked(),
        .sourceServerName = m_items[kSourceServerName].TextLocked(),
        .sourceItemPath = m_items[kSourceItemPath].TextLocked(),
        .sourceItemName = m_items[kSourceItemName].TextLocked(),
        .queueSize = m_items[kQueueSize].DWordLocked(),
        .updateRate = m_items[kUpdateRate].DWordLocked(),
        .deadband = m_items[kDeadband].FloatLocked(),
        .browsePaths = m_browsePaths,
        .description = m_items[kDescription].TextLocked(),
        .defaultOverrideValue = &m_items[kDefaultOverrideValue].ValueLocked(),
        .substituteValue = &m_items[kSubstituteValue].ValueLocked(),
        .vendorData = m_items[kVendorData].TextLocked(),
    });
  }
  m_items[kSelf].SetText(document);
}

void CDXConnectionNode::UpdateStatusXml() {
  CString document;
  {
    const std::scoped_lock lock(m_lock);
    const auto quality = [&](Item item) {
      const VARIANT& value = m_items[item].ValueLocked();
      return static_cast<WORD>(value.vt == VT_I2 ? value.iVal : 0);
    };
    document = ConnectionStatusDocument({
        .state = m_items[kState].TextLocked(),
        .writeValue = &m_items[kWriteValue].ValueLocked(),
        .writeTime = m_writeTime,
        .writeQuality = quality(kWriteQuality),
        .writeErrorId = m_items[kWriteErrorId].LongLocked(),
        .sourceValue = &m_items[kSourceValue].ValueLocked(),
        .sourceTime = m_sourceTime,
        .sourceQuality = quality(kSourceQuality),
        .sourceErrorId = m_items[kSourceErrorId].LongLocked(),
        .actualUpdateRate = m_items[kActualUpdateRate].DWordLocked(),
        .queueHighWaterMark = m_items[kQueueHighWaterMark].DWordLocked(),
        .queueFlushCount = m_items[kQueueFlushCount].DWordLocked(),
        .sourceItemConnected = m_items[kSourceItemConnected].BoolLocked(),
        .targetItemConnected = m_items[kTargetItemConnected].BoolLocked(),
        .overridden = m_items[kOverridden].BoolLocked(),
        .overrideValue = &m_items[kOverrideValue].ValueLocked(),
    });
  }
  m_items[kStatus].SetText(document);
}

}  // namespace nx::dx
