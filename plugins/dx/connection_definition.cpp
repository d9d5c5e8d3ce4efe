// A DX connection's definition as configuration clients give and read it: the checks,
// applying the given fields, the definition handed back, mask matching and copying
// defaults between the configuration and the status.
#include <mutex>

#include "platform/com/task_memory.h"
#include "platform/opc/opc_dx.h"
#include "platform/opc/opc_errors.h"
#include "plugins/dx/connection.h"
#include "plugins/dx/host.h"
#include "plugins/dx/target_registry.h"
#include "plugins/dx/task_text.h"
#include "plugins/dx/version_text.h"

namespace nx::dx {
namespace {

constexpr DWORD kTargetBits = OpcDxMask_TargetItemPath | OpcDxMask_TargetItemName;

bool Has(const OpcDxConnection& definition, DWORD bit) { return (definition.dwMask & bit) != 0; }

CString TargetId(const CString& path, const CString& name) { return path.IsEmpty() ? name : path + u"." + name; }

// A value the target can take: a scalar of its type, or one whose empty value converts.
bool FitsTarget(const VARIANT& value, VARTYPE targetType) {
  if (value.vt == VT_EMPTY) return true;
  if ((value.vt & VT_ARRAY) != 0) return false;
  if (value.vt == targetType) return true;
  VARIANT zero;
  VariantInit(&zero);
  zero.vt = value.vt;
  VARIANT converted;
  VariantInit(&converted);
  const bool fits = SUCCEEDED(VariantChangeType(&converted, &zero, 0, targetType));
  VariantClear(&converted);
  return fits;
}

std::vector<CString> NormalPaths(const OpcDxConnection& definition) {
  std::vector<CString> paths;
  for (DWORD index = 0; index < definition.dwBrowsePathCount && definition.pszBrowsePaths != nullptr; ++index) {
    CString path = TextOf(definition.pszBrowsePaths[index]);
    if (path.Left(1) != u"/") path = CString(u"/") + path;
    if (path.GetLength() > 1 && path.Right(1) == u"/") path = path.Left(path.GetLength() - 1);
    paths.push_back(path);
  }
  if (paths.empty()) paths.emplace_back(u"/");
  return paths;
}

VARIANT Copy(const VARIANT& value) {
  VARIANT copy;
  VariantInit(&copy);
  VariantCopy(&copy, &value);
  return copy;
}

}  // namespace

HRESULT CDXConnectionNode::Validate(const OpcDxConnection& definition, DWORD maxQueueSize, bool serverKnown) const {
  VARTYPE targetType = VT_EMPTY;
  if (Has(definition, kTargetBits)) {
    const CString id = TargetId(TextOf(definition.szTargetItemPath), TextOf(definition.szTargetItemName));
    const bool own = m_registered && GetTargetItemId().CompareNoCase(id) == 0;
    if (m_targets.Contains(id) && !own) return OPCDX_E_TARGET_ALREADY_CONNECTED;
    if (Host()->ValidateItem(id, &targetType) == FALSE) return OPCDX_E_INVALID_TARGET_ITEM;
  } else {
    const std::scoped_lock lock(m_lock);
    if (m_target != nullptr) targetType = m_target->type;
  }
  if (Has(definition, OpcDxMask_BrowsePaths)) {
    for (DWORD index = 0; index < definition.dwBrowsePathCount && definition.pszBrowsePaths != nullptr; ++index) {
      const CString path = TextOf(definition.pszBrowsePaths[index]);
      if (path.Find(u'.') >= 0 || path.Find(u"//") >= 0) return OPCDX_E_INVALID_BROWSE_PATH;
    }
  }
  if (Has(definition, OpcDxMask_DefaultOverrideValue) && !FitsTarget(definition.vDefaultOverrideValue, targetType)) {
    return OPCDX_E_OVERRIDE_BADTYPE;
  }
  if (Has(definition, OpcDxMask_SubstituteValue) && !FitsTarget(definition.vSubstituteValue, targetType)) {
    return OPCDX_E_SUBSTITUTE_BADTYPE;
  }
  if (Has(definition, OpcDxMask_SourceItemQueueSize) && definition.dwSourceItemQueueSize > maxQueueSize) {
    return OPCDX_E_INVALID_QUEUE_SIZE;
  }
  if (Has(definition, OpcDxMask_SourceServerName) && !serverKnown) return OPCDX_E_UNKNOWN_SERVER_NAME;
  return S_OK;
}

HRESULT CDXConnectionNode::Apply(OpcDxConnection& definition, bool& sourceChanged) {
  sourceChanged = false;
  const CString targetPath = TextOf(definition.szTargetItemPath);
  const CString targetName = TextOf(definition.szTargetItemName);
  if (Has(definition, kTargetBits)) {
    if (m_target == nullptr) {
      m_target = std::make_unique<CTargetItem>(*this);
      const CString id = TargetId(targetPath, targetName);
      if (definition.bDefaultTargetItemConnected != FALSE) AttachTarget(id);
      m_targets.Register(id);
      const std::scoped_lock lock(m_lock);
      m_registered = true;
    } else if ((Has(definition, OpcDxMask_TargetItemName) &&
                targetName.CompareNoCase(m_items[kTargetItemName].Text()) != 0) ||
               (Has(definition, OpcDxMask_TargetItemPath) &&
                targetPath.CompareNoCase(m_items[kTargetItemPath].Text()) != 0)) {
      return OPCDX_E_INVALID_TARGET_ITEM;
    }
  }
  // A connection gets its items with its first browse paths; one defined without any sits at
  // the root, so that it is published and stored all the same.
  const bool hasItems = m_items[kSelf].Exists();
  if (Has(definition, OpcDxMask_BrowsePaths) || !hasItems) {
    const std::vector<CString> paths =
        Has(definition, OpcDxMask_BrowsePaths) ? NormalPaths(definition) : std::vector<CString>{CString(u"/")};
    if (!hasItems) {
      {
        const std::scoped_lock lock(m_lock);
        m_browsePaths = paths;
      }
      if (!CreateItems()) return E_OUTOFMEMORY;
    } else if (paths.front() != GetBrowsePaths().front()) {
      if (!Relocate(&paths)) return E_OUTOFMEMORY;
    } else {
      const std::scoped_lock lock(m_lock);
      m_browsePaths = paths;
    }
  }
  if (Has(definition, OpcDxMask_Name)) {
    const CString name = TextOf(definition.szName);
    bool renamed = false;
    {
      const std::scoped_lock lock(m_lock);
      renamed = name.CompareNoCase(m_name) != 0;
      if (renamed) m_name = name;
    }
    if (renamed && !Relocate(nullptr)) return E_OUTOFMEMORY;
  }
  const auto text = [&](DWORD bit, Item item, const WCHAR* value) {
    if (Has(definition, bit)) m_items[item].SetText(TextOf(value));
  };
  const auto flag = [&](DWORD bit, Item item, BOOL value) {
    if (Has(definition, bit)) m_items[item].SetBool(value != FALSE);
  };
  text(OpcDxMask_Description, kDescription, definition.szDescription);
  text(OpcDxMask_Keyword, kKeyword, definition.szKeyword);
  flag(OpcDxMask_DefaultSourceItemConnected, kDefaultSourceItemConnected, definition.bDefaultSourceItemConnected);
  flag(OpcDxMask_DefaultTargetItemConnected, kDefaultTargetItemConnected, definition.bDefaultTargetItemConnected);
  flag(OpcDxMask_DefaultOverridden, kDefaultOverridden, definition.bDefaultOverridden);
  if (Has(definition, OpcDxMask_DefaultOverrideValue)) {
    m_items[kDefaultOverrideValue].SetValue(definition.vDefaultOverrideValue);
  }
  if (Has(definition, OpcDxMask_SubstituteValue)) m_items[kSubstituteValue].SetValue(definition.vSubstituteValue);
  flag(OpcDxMask_EnableSubstituteValue, kEnableSubstituteValue, definition.bEnableSubstituteValue);
  const std::pair<DWORD, std::pair<Item, const WCHAR*>> sources[] = {
      {OpcDxMask_SourceServerName, {kSourceServerName, definition.szSourceServerName}},
      {OpcDxMask_SourceItemPath, {kSourceItemPath, definition.szSourceItemPath}},
      {OpcDxMask_SourceItemName, {kSourceItemName, definition.szSourceItemName}},
  };
  for (const auto& [bit, field] : sources) {
    if (!Has(definition, bit)) continue;
    const CString value = TextOf(field.second);
    const CString current = m_items[field.first].Text();
    if (current.IsEmpty() || current.CompareNoCase(value) != 0) {
      m_items[field.first].SetText(value);
      sourceChanged = true;
    }
  }
  text(OpcDxMask_TargetItemPath, kTargetItemPath, definition.szTargetItemPath);
  text(OpcDxMask_TargetItemName, kTargetItemName, definition.szTargetItemName);
  if (Has(definition, OpcDxMask_SourceItemQueueSize)) {
    // A source item queue holds one value.
    m_items[kQueueSize].SetDWord(1);
    definition.dwSourceItemQueueSize = 1;
  }
  if (Has(definition, OpcDxMask_UpdateRate) &&
      (m_items[kUpdateRate].Value().Get().vt != VT_UI4 || m_items[kUpdateRate].DWord() != definition.dwUpdateRate)) {
    m_items[kUpdateRate].SetDWord(definition.dwUpdateRate);
    sourceChanged = true;
  }
  if (Has(definition, OpcDxMask_DeadBand)) {
    const nx::com::OwnedVariant current = m_items[kDeadband].Value();
    if (current.Get().vt != VT_R4 || current.Get().fltVal != definition.fltDeadBand) {
      m_items[kDeadband].SetFloat(definition.fltDeadBand);
      sourceChanged = true;
    }
  }
  text(OpcDxMask_VendorData, kVendorData, definition.szVendorData);
  {
    const std::scoped_lock lock(m_lock);
    m_itemPath = CString();
  }
  SetLocation();
  m_items[kVersion].SetText(NewVersionText());
  UpdateConfigurationXml();
  return S_OK;
}

void CDXConnectionNode::GetDefinition(OpcDxConnection& definition) const {
  definition = {};
  const std::scoped_lock lock(m_lock);
  const auto text = [&](Item item) { return TaskString(m_items[item].TextLocked()); };
  definition.dwMask = OpcDxMask_All;
  definition.szItemPath = TaskString(m_itemPath);
  definition.szItemName = TaskString(m_itemName);
  definition.szVersion = text(kVersion);
  definition.dwBrowsePathCount = static_cast<DWORD>(m_browsePaths.size());
  if (!m_browsePaths.empty()) {
    definition.pszBrowsePaths = static_cast<LPWSTR*>(CoTaskMemAlloc(m_browsePaths.size() * sizeof(LPWSTR)));
    if (definition.pszBrowsePaths == nullptr) {
      definition.dwBrowsePathCount = 0;
    } else {
      for (std::size_t index = 0; index < m_browsePaths.size(); ++index) {
        definition.pszBrowsePaths[index] = TaskString(m_browsePaths[index]);
      }
    }
  }
  definition.szName = TaskString(m_name);
  definition.szDescription = text(kDescription);
  definition.szKeyword = text(kKeyword);
  definition.bDefaultSourceItemConnected = m_items[kDefaultSourceItemConnected].BoolLocked() ? TRUE : FALSE;
  definition.bDefaultTargetItemConnected = m_items[kDefaultTargetItemConnected].BoolLocked() ? TRUE : FALSE;
  definition.bDefaultOverridden = m_items[kDefaultOverridden].BoolLocked() ? TRUE : FALSE;
  definition.vDefaultOverrideValue = Copy(m_items[kDefaultOverrideValue].ValueLocked());
  definition.vSubstituteValue = Copy(m_items[kSubstituteValue].ValueLocked());
  definition.bEnableSubstituteValue = m_items[kEnableSubstituteValue].BoolLocked() ? TRUE : FALSE;
  definition.szTargetItemPath = text(kTargetItemPath);
  definition.szTargetItemName = text(kTargetItemName);
  definition.szSourceServerName = text(kSourceServerName);
  definition.szSourceItemPath = text(kSourceItemPath);
  definition.szSourceItemName = text(kSourceItemName);
  definition.dwSourceItemQueueSize = m_items[kQueueSize].DWordLocked();
  definition.dwUpdateRate = m_items[kUpdateRate].DWordLocked();
  definition.fltDeadBand = m_items[kDeadband].FloatLocked();
  definition.szVendorData = text(kVendorData);
}

bool CDXConnectionNode::Matches(const OpcDxConnection& mask) const {
  const std::scoped_lock lock(m_lock);
  const auto text = [&](DWORD bit, const CString& value, const WCHAR* wanted) {
    return !Has(mask, bit) || value == TextOf(wanted);
  };
  const auto item = [&](DWORD bit, Item field, const WCHAR* wanted) {
    return text(bit, m_items[field].TextLocked(), wanted);
  };
  const auto flag = [&](DWORD bit, Item field, BOOL wanted) {
    return !Has(mask, bit) || m_items[field].BoolLocked() == (wanted != FALSE);
  };
  const auto value = [&](DWORD bit, Item field, const VARIANT& wanted) {
    return !Has(mask, bit) || SameValue(m_items[field].ValueLocked(), wanted);
  };
  return text(OpcDxMask_ItemPath, m_itemPath, mask.szItemPath) &&
         text(OpcDxMask_ItemName, m_itemName, mask.szItemName) && text(OpcDxMask_Name, m_name, mask.szName) &&
         item(OpcDxMask_Keyword, kKeyword, mask.szKeyword) &&
         item(OpcDxMask_TargetItemPath, kTargetItemPath, mask.szTargetItemPath) &&
         item(OpcDxMask_TargetItemName, kTargetItemName, mask.szTargetItemName) &&
         item(OpcDxMask_SourceServerName, kSourceServerName, mask.szSourceServerName) &&
         item(OpcDxMask_SourceItemPath, kSourceItemPath, mask.szSourceItemPath) &&
         item(OpcDxMask_SourceItemName, kSourceItemName, mask.szSourceItemName) &&
         item(OpcDxMask_VendorData, kVendorData, mask.szVendorData) &&
         flag(OpcDxMask_DefaultSourceItemConnected, kDefaultSourceItemConnected, mask.bDefaultSourceItemConnected) &&
         flag(OpcDxMask_DefaultTargetItemConnected, kDefaultTargetItemConnected, mask.bDefaultTargetItemConnected) &&
         flag(OpcDxMask_DefaultOverridden, kDefaultOverridden, mask.bDefaultOverridden) &&
         flag(OpcDxMask_EnableSubstituteValue, kEnableSubstituteValue, mask.bEnableSubstituteValue) &&
         (!Has(mask, OpcDxMask_SourceItemQueueSize) ||
          m_items[kQueueSize].DWordLocked() == mask.dwSourceItemQueueSize) &&
         (!Has(mask, OpcDxMask_UpdateRate) || m_items[kUpdateRate].DWordLocked() == mask.dwUpdateRate) &&
         (!Has(mask, OpcDxMask_DeadBand) || m_items[kDeadband].FloatLocked() == mask.fltDeadBand) &&
         value(OpcDxMask_DefaultOverrideValue, kDefaultOverrideValue, mask.vDefaultOverrideValue) &&
         value(OpcDxMask_SubstituteValue, kSubstituteValue, mask.vSubstituteValue);
}

HRESULT CDXConnectionNode::CopyDefaults(bool configToStatus, bool& changed) {
  changed = false;
  if (!configToStatus) {
    m_items[kDefaultSourceItemConnected].SetBool(m_items[kSourceItemConnected].Bool());
    m_items[kDefaultTargetItemConnected].SetBool(m_items[kTargetItemConnected].Bool());
    m_items[kDefaultOverridden].SetBool(m_items[kOverridden].Bool());
    m_items[kDefaultOverrideValue].SetValue(m_items[kOverrideValue].Value().Get());
    m_items[kVersion].SetText(NewVersionText());
    UpdateConfigurationXml();
    return S_OK;
  }
  for (const auto& [status, configured] :
       {std::pair{kSourceItemConnected, kDefaultSourceItemConnected}, std::pair{kOverridden, kDefaultOverridden}}) {
    const bool wanted = m_items[configured].Bool();
    if (m_items[status].Bool() == wanted) continue;
    m_items[status].SetBool(wanted);
    changed = true;
  }
  const nx::com::OwnedVariant overrideValue = m_items[kDefaultOverrideValue].Value();
  if (!SameValue(m_items[kOverrideValue].Value().Get(), overrideValue.Get())) {
    m_items[kOverrideValue].SetValue(overrideValue.Get());
  }
  const bool connect = m_items[kDefaultTargetItemConnected].Bool();
  if (m_items[kTargetItemConnected].Bool() != connect) {
    m_items[kTargetItemConnected].SetBool(connect);
    if (!connect) {
      DetachTarget();
    } else if (!IsTargetAttached()) {
      AttachTarget();
    }
  }
  UpdateStatusXml();
  return S_OK;
}

}  // namespace nx::dx
