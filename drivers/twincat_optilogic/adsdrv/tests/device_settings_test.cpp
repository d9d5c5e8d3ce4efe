/*
 * Checks the ADS device settings in their binary form, XML form and summary text, and how the
 * setters track changes. Each test builds its own ModelDevice and settings object, since the model
 * decides some defaults and which lines the summary shows. Binary tests assemble a record by hand
 * with Record, load it from memory and compare the saved bytes. XML tests load fragments or write
 * a file to a temporary folder and read it back. The rest call setters directly and look at the
 * modified flag and the compatibility map.
 */
#include "drivers/twincat_optilogic/adsdrv/settings/device_settings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/xml/xml_file.h"
#include "drivers/kit/settings/tests/model_device.h"
#include "drivers/kit/settings/tests/settings_files.h"
#include "platform/files/memory_file.h"
#include "platform/mfc/cstring_view.h"
#include "platform/text/utf.h"
#include "tests/support/temp_folder.h"

namespace nx::adsdrv {
namespace {

using nx::kit::test::LoadDeviceXml;
using nx::kit::test::ModelDevice;

constexpr const WCHAR* kPlc = u"TwinCAT PLC";
constexpr const WCHAR* kBcBx = u"BC/BX Controller";

std::string Utf8(const CString& text) { return nx::text::Utf16ToUtf8(ViewOf(text)); }

// A binary record as a project of `version` holds it.
class Record {
 public:
  // A record opens with a zero word followed by the version; the fields are then appended in the
  // order Load reads them.
  explicit Record(WORD version) {
    Word(0);
    Word(version);
  }
  Record& Word(std::uint16_t v) { return Bytes(&v, 2); }
  Record& Dword(std::uint32_t v) { return Bytes(&v, 4); }
  // Writes the number of UTF-16 units, then the units with no terminating zero. "LINE1" takes 4 +
  // 10 bytes.
  Record& Text(const std::u16string& text) {
    Dword(static_cast<std::uint32_t>(text.size()));
    return Bytes(text.data(), text.size() * 2);
  }
  // Not const because CMemFile takes a writable pointer.
  std::vector<BYTE>& Data() { return m_bytes; }

 private:
  Record& Bytes(const void* data, std::size_t size) {
    const auto* p = static_cast<const BYTE*>(data);
    m_bytes.insert(m_bytes.end(), p, p + size);
    return *this;
  }
  std::vector<BYTE> m_bytes;
};

void LoadRecord(CAdsDeviceSettings& settings, Record& record) {
  // The file works directly on the record's buffer, so the record must stay alive and unchanged
  // during the load. A failed ASSERT below leaves only this helper, and the calling test goes on.
  CMemFile file(record.Data().data(), static_cast<UINT>(record.Data().size()));
  ASSERT_EQ(settings.Load(&file), 1);
}

std::vector<BYTE> SaveRecord(CAdsDeviceSettings& settings) {
  CMemFile file;
  settings.Save(&file);
  return file.Detach();
}

TEST(AdsDeviceSettings, ANewDeviceStartsWithTheDefaults) {
  ModelDevice device(kPlc);
  CAdsDeviceSettings settings(&device);
  EXPECT_EQ(settings.GetPort(), 801);
  EXPECT_EQ(settings.GetDefaultType(), DATATYPE_WORD);
  EXPECT_EQ(settings.GetImportMethod(), kImportOnline);
  EXPECT_EQ(std::u16string(settings.GetSymbolFile()), u"*.tpy");
  EXPECT_FALSE(settings.GetAutoSync());
  // The map does not exist until one of the two OPC options is turned on.
  EXPECT_EQ(settings.GetCompatibilityMap(), nullptr);
  EXPECT_EQ(settings.GetModel(), nullptr);
  // Without a model object the default type falls back to Word.
  EXPECT_EQ(DefaultDataTypeOf(nullptr), DATATYPE_WORD);
}

TEST(AdsDeviceSettings, OlderRecordsLoadWithTheLaterDefaultsAndSaveAsVersionTwo) {
  struct Case {
    WORD version;
    std::uint32_t respect, only, autoSync;
    std::u16string filter;
  };
  // The version 0 row expects zeros and an empty filter, which are the values Load must supply for
  // fields its record lacks. Versions 1 and 2 use different values for the two OPC options, so a
  // swap of the two would show.
  for (const Case& c : {Case{0, 0, 0, 0, u""}, Case{1, 1, 0, 0, u"LINE1"}, Case{2, 0, 1, 1, u"F"}}) {
    SCOPED_TRACE(c.version);
    Record record(c.version);
    record.Word(851).Dword(DATATYPE_FLOAT).Dword(kImportOffline).Text(u"C:\\plc\\line.tpy");
    // Version 1 added the OPC options and the filter string, version 2 the auto-sync value. An
    // older record simply ends earlier, so Load must go by the version to know where to stop.
    if (c.version >= 1) record.Dword(c.respect).Dword(c.only).Text(c.filter);
    if (c.version >= 2) record.Dword(c.autoSync);
    ModelDevice device(kPlc);
    CAdsDeviceSettings settings(&device);
    LoadRecord(settings, record);
    EXPECT_EQ(settings.GetPort(), 851);
    EXPECT_EQ(settings.GetDefaultType(), DATATYPE_FLOAT);
    EXPECT_EQ(settings.GetImportMethod(), kImportOffline);
    EXPECT_EQ(std::u16string(settings.GetSymbolFile()), u"C:\\plc\\line.tpy");
    EXPECT_EQ(settings.GetRespectOpcProperties(), c.respect != 0);
    EXPECT_EQ(settings.GetOnlyOpcVariables(), c.only != 0);
    EXPECT_EQ(std::u16string(settings.GetFilterString()), c.filter);
    EXPECT_EQ(settings.GetAutoSync(), c.autoSync != 0);
    // Either option alone is enough to create the map, also when it comes from a loaded record.
    EXPECT_EQ(settings.GetCompatibilityMap() != nullptr, c.respect != 0 || c.only != 0);
    EXPECT_FALSE(settings.IsWatching()) << "a TwinCAT PLC device watches no file";

    // Saving writes version 2 with every field whatever version was loaded, so the expected record
    // is built without the conditions used above. The comparison is byte for byte and covers field
    // order and widths.
    Record expected(2);
    expected.Word(851).Dword(DATATYPE_FLOAT).Dword(kImportOffline).Text(u"C:\\plc\\line.tpy");
    expected.Dword(c.respect).Dword(c.only).Text(c.filter).Dword(c.autoSync);
    EXPECT_EQ(SaveRecord(settings), expected.Data());
  }
}

TEST(AdsDeviceSettings, ARecordCutShortFailsTheLoad) {
  Record record(2);
  // The record claims version 2 but ends after the default type, so the read of the import method
  // runs out of data. LoadRecord is not used because it expects the load to succeed.
  record.Word(851).Dword(DATATYPE_FLOAT);
  ModelDevice device(kPlc);
  CAdsDeviceSettings settings(&device);
  CMemFile file(record.Data().data(), static_cast<UINT>(record.Data().size()));
  EXPECT_ANY_THROW(settings.Load(&file));
}

TEST(AdsDeviceSettings, XmlGivesTheModelsDefaultsWhereElementsAreMissing) {
  struct Case {
    const char* name;
    const WCHAR* model;
    const char16_t* xml;
    WORD port;
    DATATYPE type;
    std::uint32_t method;
    std::u16string file;
    bool autoSync;
  };
  const char16_t* importDevice = u"<Database><ImportDevice/></Database>";
  const char16_t* both =
      u"<Database><ImportDevice/><ImportFile><FileName>a.tpy</FileName><AutoSyncSymbolFile>true</AutoSyncSymbolFile>"
      u"</ImportFile></Database>";
  // The PLC model takes ImportDevice over ImportFile, so with both present it stays online and
  // "a.tpy" is not taken. A BC/BX device stays offline even with ImportDevice alone, and with both
  // it takes the file name and auto-sync from ImportFile. The default port also follows the model:
  // 801 for PLC, 800 for BC/BX. An unknown type name falls back to Word.
  const Case cases[] = {
      {"nothing, PLC", kPlc, u"", 801, DATATYPE_WORD, kImportOnline, u"*.tpy", false},
      {"nothing, BC/BX", kBcBx, u"", 800, DATATYPE_WORD, kImportOffline, u"*.tpy", false},
      {"ImportDevice, PLC", kPlc, importDevice, 801, DATATYPE_WORD, kImportOnline, u"*.tpy", false},
      {"ImportDevice, BC/BX", kBcBx, importDevice, 800, DATATYPE_WORD, kImportOffline, u"*.tpy", false},
      {"ImportDevice and ImportFile, PLC", kPlc, both, 801, DATATYPE_WORD, kImportOnline, u"*.tpy", false},
      {"ImportDevice and ImportFile, BC/BX", kBcBx, both, 800, DATATYPE_WORD, kImportOffline, u"a.tpy", true},
      {"empty Database, PLC", kPlc, u"<Database/>", 801, DATATYPE_WORD, kImportOnline, u"*.tpy", false},
      {"empty Database, BC/BX", kBcBx, u"<Database/>", 800, DATATYPE_WORD, kImportOffline, u"*.tpy", false},
      {"ImportFile without its values", kPlc, u"<Database><ImportFile/></Database>", 801, DATATYPE_WORD, kImportOffline,
       u"*.tpy", false},
      {"port, type by name in any case", kPlc,
       u"<Communications><Port>48898</Port></Communications><Options><DefaultType>dword</DefaultType></Options>", 48898,
       DATATYPE_DWORD, kImportOnline, u"*.tpy", false},
      {"unknown type name, no port in its group", kBcBx,
       u"<Communications/><Options><DefaultType>Word16</DefaultType></Options>", 800, DATATYPE_WORD, kImportOffline,
       u"*.tpy", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ModelDevice device(c.model);
    CAdsDeviceSettings settings(&device);
    // Values that no row expects are set first, so a correct result must come from the load and
    // not from the constructor's defaults.
    settings.SetPort(1);
    settings.SetDefaultType(DATATYPE_BYTE);
    LoadDeviceXml(settings, c.xml);
    EXPECT_EQ(settings.GetPort(), c.port);
    EXPECT_EQ(settings.GetDefaultType(), c.type);
    EXPECT_EQ(settings.GetImportMethod(), c.method);
    EXPECT_EQ(std::u16string(settings.GetSymbolFile()), c.file);
    EXPECT_EQ(settings.GetAutoSync(), c.autoSync);
    EXPECT_FALSE(settings.GetRespectOpcProperties());
    EXPECT_FALSE(settings.GetOnlyOpcVariables());
  }
}

// Saves the settings' XML and reads it into a fresh object of a device of the same model.
std::string SaveXml(CAdsDeviceSettings& settings, const TempFolder& dir) {
  // Returns the text of saved.xml. The file stays in the folder, so the caller can open it again
  // under the same name.
  CXmlFile xml;
  EXPECT_TRUE(xml.Open(dir.Wide("saved.xml").c_str(), IXmlFile::modeWrite, nullptr));
  void* root = xml.WriteElement(nullptr, nullptr, u"Device", false, u"");
  EXPECT_TRUE(settings.Save(&xml, root, nullptr));
  // The file is closed before it is read back, so that the text is complete.
  xml.Close();
  return dir.ReadAll("saved.xml");
}

TEST(AdsDeviceSettings, XmlRoundTripsEveryValueInItsOrder) {
  TempFolder dir;
  ModelDevice device(kPlc);
  CAdsDeviceSettings settings(&device);
  settings.SetPort(802);
  settings.SetDefaultType(DATATYPE_STRING);
  settings.SetImportMethod(kImportOffline);
  settings.SetSymbolFile(u"D:\\x.tpy");
  settings.SetAutoSync(true);
  // Only one of the two OPC options is turned on, which shows that they are stored apart and that
  // one is enough to bring back the map.
  settings.SetRespectOpcProperties(true);
  // The ampersand has to be escaped in XML, so this value also tests that step in both directions.
  settings.SetFilterString(u"Line & 1");
  const std::string saved = SaveXml(settings, dir);
  const std::size_t communications = saved.find("<Communications>");
  const std::size_t options = saved.find("<Options>");
  const std::size_t database = saved.find("<Database>");
  const std::size_t compatible = saved.find("<BeckhoffCompatible>");
  EXPECT_LT(communications, options);
  EXPECT_LT(options, database);
  EXPECT_LT(database, compatible);
  // find returns npos, the largest value, for a missing element. A missing earlier element fails
  // the comparisons above, but a missing last one would pass them, so it is checked separately.
  EXPECT_NE(compatible, std::string::npos) << saved;

  ModelDevice other(kPlc);
  CAdsDeviceSettings loaded(&other);
  CXmlFile xml;
  ASSERT_TRUE(xml.Open(dir.Wide("saved.xml").c_str(), IXmlFile::modeRead, nullptr));
  // The element name must match the root that SaveXml writes.
  ASSERT_TRUE(loaded.Load(&xml, xml.GetElement(nullptr, nullptr, u"Device", false), nullptr));
  EXPECT_EQ(loaded.GetPort(), 802);
  EXPECT_EQ(loaded.GetDefaultType(), DATATYPE_STRING);
  EXPECT_EQ(loaded.GetImportMethod(), kImportOffline);
  EXPECT_EQ(std::u16string(loaded.GetSymbolFile()), u"D:\\x.tpy");
  EXPECT_TRUE(loaded.GetAutoSync());
  EXPECT_TRUE(loaded.GetRespectOpcProperties());
  EXPECT_FALSE(loaded.GetOnlyOpcVariables());
  EXPECT_EQ(std::u16string(loaded.GetFilterString()), u"Line & 1");
  EXPECT_NE(loaded.GetCompatibilityMap(), nullptr);
  EXPECT_FALSE(loaded.IsWatching()) << "auto-sync on a TwinCAT PLC device starts no watcher";

  // The offline save wrote the file settings; after the switch to online the saved text must hold
  // ImportDevice.
  settings.SetImportMethod(kImportOnline);
  EXPECT_NE(SaveXml(settings, dir).find("<ImportDevice"), std::string::npos);
}

TEST(AdsDeviceSettings, TheSummaryShowsTheFileLinesOnlyOffline) {
  struct Case {
    const WCHAR* model;
    std::uint32_t method;
    bool only;
    const char* expected;
  };
  // The file name line appears with offline import, and the auto-sync line only in the BC/BX row.
  // That row shows port 801 and not 800 because no XML is loaded here, so the constructor's port
  // stands.
  const Case cases[] = {
      {kPlc, kImportOnline, false,
       "\r\nPort Number: 801\r\n\r\nDefault data type: Word\r\n\r\nImport Type: Online\r\n\r\n"
       "Respect OPC Item Properties: No\r\nOnly import variables marked for OPC: No\r\n\r\n"},
      {kPlc, kImportOffline, false,
       "\r\nPort Number: 801\r\n\r\nDefault data type: Word\r\n\r\nImport Type: Offline\r\n"
       "Database file name: *.tpy\r\n\r\n"
       "Respect OPC Item Properties: No\r\nOnly import variables marked for OPC: No\r\n\r\n"},
      {kBcBx, kImportOffline, true,
       "\r\nPort Number: 801\r\n\r\nDefault data type: Word\r\n\r\nImport Type: Offline\r\n"
       "Database file name: *.tpy\r\nAuto-sync with symbol file: No\r\n\r\n"
       "Respect OPC Item Properties: No\r\nOnly import variables marked for OPC: Yes\r\n\r\n"
       "Beckhoff Compatible Filter String: MYFILTER\r\n"},
  };
  for (const Case& c : cases) {
    ModelDevice device(c.model);
    CAdsDeviceSettings settings(&device);
    settings.SetImportMethod(c.method);
    settings.SetOnlyOpcVariables(c.only);
    // Set in every row, so its absence from the first two texts depends on the OPC option and not
    // on an empty filter.
    settings.SetFilterString(u"MYFILTER");
    CString text;
    settings.GetSettingsText(text);
    EXPECT_EQ(Utf8(text), c.expected);
  }
}

TEST(AdsDeviceSettings, SettersMarkChangesAndSetPortMarksEveryCall) {
  ModelDevice device(kPlc);
  CAdsDeviceSettings settings(&device);
  // These three calls repeat the values a new object already holds, so none may mark a change.
  settings.SetDefaultType(DATATYPE_WORD);
  settings.SetFilterString(u"");
  settings.SetSymbolFile(u"*.tpy");
  EXPECT_FALSE(settings.IsModified());
  // 801 is also the current port, yet the call marks the settings as modified, unlike the setters
  // above.
  settings.SetPort(801);
  EXPECT_TRUE(settings.IsModified());
  // The flag is cleared between steps because it would otherwise stay set and hide a setter that
  // marks nothing.
  settings.SetModified(false);
  settings.SetFilterString(u"a");
  EXPECT_TRUE(settings.IsModified());
  settings.SetModified(false);
  settings.SetFilterString(u"A");
  EXPECT_TRUE(settings.IsModified()) << "the filter string compares with letter case";
}

TEST(AdsDeviceSettings, TheMapComesWithAnOptionAndStays) {
  ModelDevice device(kPlc);
  CAdsDeviceSettings settings(&device);
  settings.SetOnlyOpcVariables(true);
  CompatibilityMap* map = settings.GetCompatibilityMap();
  ASSERT_NE(map, nullptr);
  // An entry is stored so that the size check below can tell an emptied map from one that never
  // held anything.
  map->Store("MAIN.A", 128);
  settings.SetRespectOpcProperties(true);
  // The second option reuses the same object, so a pointer obtained earlier stays valid while its
  // entries go.
  EXPECT_EQ(settings.GetCompatibilityMap(), map);
  EXPECT_EQ(map->Size(), 0U) << "turning an option on empties the map";
  // Turning both options off does not remove the map. A non-null map therefore does not mean that
  // an option is on.
  settings.SetOnlyOpcVariables(false);
  settings.SetRespectOpcProperties(false);
  EXPECT_EQ(settings.GetCompatibilityMap(), map);
}

}  // namespace
}  // namespace nx::adsdrv
