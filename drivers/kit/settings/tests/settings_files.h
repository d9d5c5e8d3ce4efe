// Checks a settings object against the project files it was once saved to: the binary record
// and the XML element saved from the same settings, and its summary text. Saving the settings
// again, loading either file and saving both again, and the summary after each, give the
// files byte for byte. A case whose files are missing writes them (to be checked in) and fails.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "common/contract/custom_prop.h"
#include "common/xml/xml_file.h"
#include "drivers/kit/settings/tests/model_device.h"
#include "platform/files/memory_file.h"
#include "platform/paths/paths.h"
#include "platform/text/utf.h"
#include "tests/support/temp_folder.h"

namespace nx::kit::test {

struct SavedSettings {
  std::string record;  // the binary record, header included
  std::string xml;     // the document with the settings under its root element "Device"
  std::string text;    // the summary text, UTF-8
};

inline std::string ReadFileBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void WriteFileBytes(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary);
  out << bytes;
}

// Loads the settings from the XML `body` of an element "Device".
inline void LoadDeviceXml(CCustomProp& prop, const char16_t* body) {
  CXmlFile xml;
  ASSERT_TRUE(xml.OpenFragment((std::u16string(u"<Device>") + body + u"</Device>").c_str()));
  ASSERT_TRUE(prop.Load(&xml, xml.GetElement(nullptr, nullptr, u"Device", false), nullptr));
}

inline SavedSettings SaveAll(CCustomProp& prop, const TempFolder& dir) {
  SavedSettings saved;
  CMemFile file;
  prop.Save(&file);
  const std::vector<BYTE> record = file.Detach();
  saved.record.assign(record.begin(), record.end());
  {
    CXmlFile xml;
    EXPECT_TRUE(xml.Open(dir.Wide("saved.xml").c_str(), IXmlFile::modeWrite, nullptr));
    void* root = xml.WriteElement(nullptr, nullptr, u"Device", false, u"");
    EXPECT_TRUE(prop.Save(&xml, root, nullptr));
  }
  saved.xml = dir.ReadAll("saved.xml");
  CString text;
  prop.GetSettingsText(text);
  saved.text = nx::text::Utf16ToUtf8(std::u16string_view(text, static_cast<std::size_t>(text.GetLength())));
  return saved;
}

inline void ExpectSame(const SavedSettings& saved, const SavedSettings& files, const char* after) {
  EXPECT_EQ(saved.record, files.record) << "binary record " << after;
  EXPECT_EQ(saved.xml, files.xml) << "XML " << after;
  EXPECT_EQ(saved.text, files.text) << "summary " << after;
}

// What loading the XML gives back.
enum class XmlHolds : std::uint8_t {
  All,   // every setting: the record saved after loading the XML is the record file
  Some,  // the XML leaves out settings the case's model fixes: the record is not compared
  None,  // a binary-only class: its XML is empty and not loaded
};

// `blank` makes a settings object as a new record gets it; `fill` gives it the case's settings.
template <class Prop, class Blank, class Fill>
void CheckSettingsFiles(const std::filesystem::path& folder, const std::string& name, Blank blank, Fill fill,
                        XmlHolds xmlHolds = XmlHolds::All) {
  SCOPED_TRACE(name);
  TempFolder dir;
  std::unique_ptr<Prop> filled = blank();
  fill(*filled);
  const SavedSettings now = SaveAll(*filled, dir);
  const auto path = [&](const char* ext) { return folder / (name + ext); };
  if (!std::filesystem::exists(path(".bin"))) {
    WriteFileBytes(path(".bin"), now.record);
    WriteFileBytes(path(".xml"), now.xml);
    WriteFileBytes(path(".txt"), now.text);
    ADD_FAILURE() << "wrote the files of a new case to " << folder;
    return;
  }
  const SavedSettings files{ReadFileBytes(path(".bin")), ReadFileBytes(path(".xml")), ReadFileBytes(path(".txt"))};
  ExpectSame(now, files, "saved from the settings");

  std::unique_ptr<Prop> fromRecord = blank();
  std::vector<BYTE> record(files.record.begin(), files.record.end());
  CMemFile recordFile(record.data(), static_cast<UINT>(record.size()));
  fromRecord->Load(&recordFile);
  EXPECT_EQ(recordFile.GetPosition(), record.size()) << "the load reads the whole record";
  ExpectSame(SaveAll(*fromRecord, dir), files, "after loading the record");

  if (xmlHolds == XmlHolds::None) return;
  std::unique_ptr<Prop> fromXml = blank();
  {
    CXmlFile xml;
    ASSERT_TRUE(xml.Open(nx::paths::FromOs(path(".xml").string()).c_str(), IXmlFile::modeRead, nullptr));
    CCustomProp& base = *fromXml;  // classes without XML of their own hide the XML load
    ASSERT_TRUE(base.Load(&xml, xml.GetElement(nullptr, nullptr, u"Device", false), nullptr));
  }
  SavedSettings afterXml = SaveAll(*fromXml, dir);
  if (xmlHolds == XmlHolds::Some) afterXml.record = files.record;
  ExpectSame(afterXml, files, "after loading the XML");
}

// A case of a device settings object: its files' name, the owner's model, and whether it takes
// the changed settings or keeps a new record's.
struct ModelCase {
  const char* name;
  const WCHAR* model;
  bool changed;
  XmlHolds xml = XmlHolds::All;
};

// Every case with a device of its model; `make(owner)` makes the settings object and
// `change(prop)` gives it the changed settings.
template <class Prop, class Make, class Change>
void CheckModelCases(const std::filesystem::path& folder, std::initializer_list<ModelCase> cases, Make make,
                     Change change) {
  for (const ModelCase& c : cases) {
    ModelDevice device(c.model);
    CheckSettingsFiles<Prop>(
        folder, c.name, [&] { return make(&device); },
        [&](Prop& prop) {
          if (c.changed) change(prop);
        },
        c.xml);
  }
}

}  // namespace nx::kit::test
