// Helpers of the recorder drivers' settings tests: settings made as the driver makes them with
// a key of the test's own, records written as an older build wrote them, the XML saved as text
// and loaded from a body, and the summary.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "common/tables/file_string.h"
#include "common/tables/record_fields.h"
#include "common/xml/xml_file.h"
#include "drivers/kit/settings/password_sealing.h"
#include "drivers/yokogawa/common/recorder/recorder_settings.h"
#include "drivers/yokogawa/common/recorder/tests/narrow.h"
#include "platform/files/memory_file.h"
#include "platform/text/utf.h"
#include "tests/support/temp_folder.h"

namespace nx::yokogawa::recorder::test {

class SettingsTest : public ::testing::Test {
 protected:
  std::unique_ptr<CRecorderSettings> Make(const RecorderSettingsForm& form) {
    return std::make_unique<CRecorderSettings>(nullptr, nullptr, form,
                                               std::make_unique<kit::PasswordSealing>(dir_.Wide("passwords.key")));
  }

  // A record of `version` as an older build wrote it: the header, then `fields`.
  static std::vector<BYTE> OldRecord(WORD version, const std::function<void(CFile*)>& fields) {
    CMemFile file;
    tables::records::Write<WORD>(&file, 0);
    tables::records::Write<WORD>(&file, version);
    fields(&file);
    return file.Detach();
  }
  static void Dwords(CFile* file, std::initializer_list<DWORD> values) {
    for (const DWORD value : values) tables::records::Write<DWORD>(file, value);
  }
  static void Text(CFile* file, const WCHAR* text) { WriteFileString(file, CString(text)); }

  // Loads the whole record.
  static void Load(CRecorderSettings& prop, std::vector<BYTE> bytes) {
    CMemFile file(bytes.data(), static_cast<UINT>(bytes.size()));
    ASSERT_EQ(prop.Load(&file), 1);
    EXPECT_EQ(file.GetPosition(), bytes.size()) << "the whole record read";
  }
  static std::vector<BYTE> Saved(CRecorderSettings& prop) {
    CMemFile file;
    EXPECT_EQ(prop.Save(&file), 1);
    return file.Detach();
  }

  static bool LoadXml(CRecorderSettings& prop, const std::u16string& body) {
    CXmlFile xml;
    if (!xml.OpenFragment((u"<Device>" + body + u"</Device>").c_str())) return false;
    CCustomProp& base = prop;
    return base.Load(&xml, xml.GetElement(nullptr, nullptr, u"Device", false), nullptr);
  }
  // The device's element as saved.
  std::string SavedXml(CRecorderSettings& prop) {
    {
      CXmlFile xml;
      EXPECT_TRUE(xml.Open(dir_.Wide("saved.xml").c_str(), IXmlFile::modeWrite, nullptr));
      CCustomProp& base = prop;
      EXPECT_TRUE(base.Save(&xml, xml.WriteElement(nullptr, nullptr, u"Device", false, u""), nullptr));
    }
    return dir_.ReadAll("saved.xml");
  }
  // The body of the saved element, to load again.
  std::u16string SavedXmlBody(CRecorderSettings& prop) {
    const std::string xml = SavedXml(prop);
    const std::size_t open = xml.find("<Device>");
    const std::size_t close = xml.find("</Device>");
    if (open == std::string::npos || close == std::string::npos) return {};
    return text::Utf8ToUtf16(xml.substr(open + 8, close - open - 8));
  }

  static std::u16string Summary(CRecorderSettings& prop) {
    CString text;
    prop.GetSettingsText(text);
    return std::u16string(std::u16string_view(text, static_cast<std::size_t>(text.GetLength())));
  }

  TempFolder dir_;
};

}  // namespace nx::yokogawa::recorder::test
