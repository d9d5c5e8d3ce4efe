#include "drivers/adkoyo/common/tag_import_prop.h"

namespace nx::adkoyo {
namespace {

CString Loaded(UINT id) {
  CString text;
  text.LoadString(id);
  return text;
}

}  // namespace

bool IsProgramFileName(std::u16string_view file) { return file.find(u".txt") != std::u16string_view::npos; }

CTagImportProp::CTagImportProp(CTableObj* owner, CTagImportProp* source, const TagImportForm& form)
    : SchemaProp(owner, form.schema, kit::PropRules{}, TagImportSettings{}), m_form(form) {
  if (source != nullptr) Copy(*source);
}

void CTagImportProp::Set(const TagImportSettings& settings) {
  const TagImportSettings before = Get();
  TagImportSettings next = settings;
  next.programFile = before.programFile;
  SchemaProp::Set(next);
  if (settings.programFile == before.programFile) return;
  Modify([&](TagImportSettings& stored) { stored.programFile = settings.programFile; });
  SetModified(false);
}

void CTagImportProp::AppendSummaryPart(CString& text, const TagImportSettings& settings) {
  CString line;
  if (m_form.portSummary != 0) {
    line.Format(Loaded(m_form.portSummary), static_cast<int>(settings.port));
    text += line;
  }
  line.Format(Loaded(m_form.fileSummary), settings.importFile.c_str());
  text += line;
  line.Format(Loaded(m_form.descriptionsSummary), settings.DisplayDescriptions() ? u"true" : u"false");
  text += line;
}

bool CTagImportProp::LoadXmlPart(CXmlFile*, void*, const WCHAR*, TagImportSettings& settings) {
  if (m_form.kindFromNameInXml) settings.programFile = IsProgramFileName(settings.importFile) ? 1 : 0;
  return true;
}

TagImportSettings TagImportSettingsOf(CCustomProp* prop) {
  auto* own = dynamic_cast<CTagImportProp*>(prop);
  return own != nullptr ? own->Get() : TagImportSettings{};
}

}  // namespace nx::adkoyo
