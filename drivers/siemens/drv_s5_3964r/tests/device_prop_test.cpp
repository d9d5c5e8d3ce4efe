// The device's settings: binary records of versions 1 and 2, the XML elements (optional, a
// project without them loads the defaults), and the summary.
#include "drivers/siemens/drv_s5_3964r/device_prop.h"

#include <gtest/gtest.h>

#include <string>

#include "common/tables/record_fields.h"
#include "drivers/kit/settings/tests/settings_files.h"
#include "platform/files/memory_file.h"
#include "tests/support/temp_folder.h"

namespace nx::s5_3964r {
namespace {

using S = S5DeviceSettings;
using kit::test::LoadDeviceXml;

// Each UTF-16 unit becomes one char by value, so the result is right only for ASCII text, which is
// what the summaries compared below consist of.
std::string Narrow(const CString& text) {
  const std::u16string_view wide(static_cast<const WCHAR*>(text), static_cast<std::size_t>(text.GetLength()));
  return {wide.begin(), wide.end()};
}

TEST(S5_3964rDeviceProp, VersionOneRecordKeepsTheStringDefaultsAndSavesVersionTwo) {
  // The record is built field by field, so the widths matter: switches are DWORDs, while the CPU
  // number, handshake byte and handshake bit are BYTEs. One wrong width would shift all the fields
  // after it.
  CMemFile file;
  tables::records::Write<WORD>(&file, 0);
  tables::records::Write<WORD>(&file, 1);
  tables::records::Write<DWORD>(&file, 0);  // no BCC
  tables::records::Write<DWORD>(&file, 1);
  tables::records::Write<BYTE>(&file, 3);
  tables::records::Write<DWORD>(&file, 1);
  tables::records::Write<BYTE>(&file, 200);
  tables::records::Write<BYTE>(&file, 2);
  tables::records::Write<DWORD>(&file, 1);  // reversed
  file.SeekToBegin();
  C3964DeviceProp prop(nullptr, nullptr);
  ASSERT_EQ(prop.Load(&file), 1);
  const S s = prop.Get();
  EXPECT_EQ(s.useBcc, 0u);
  EXPECT_EQ(s.cpuNumberGiven, 1u);
  EXPECT_EQ(s.cpuNumber, 3);
  EXPECT_EQ(s.handshakeGiven, 1u);
  EXPECT_EQ(s.handshakeByte, 200);
  EXPECT_EQ(s.handshakeBit, 2);
  EXPECT_EQ(s.reverseByteOrder, 1u);
  // A version 1 record ends with the byte order. The two string settings are not in it, so Load
  // has to leave them at their defaults, 0 and 0x20.
  EXPECT_EQ(s.passFullLengthStrings, 0u);
  EXPECT_EQ(s.nullReplacement, 0x20);

  CMemFile saved;
  ASSERT_EQ(prop.Save(&saved), 1);
  const std::vector<BYTE> bytes = saved.Detach();
  // 28 bytes: the 23 of a version 1 record, then a DWORD and a BYTE for the string settings.
  ASSERT_EQ(bytes.size(), 2u + 2u + 4 + 4 + 1 + 4 + 1 + 1 + 4 + 4 + 1);
  // The version is the second WORD, so its low byte lies at offset 2, and the replacement
  // character is the record's last byte.
  EXPECT_EQ(bytes[2], 2) << "saved as version 2";
  EXPECT_EQ(bytes.back(), 0x20);
  // The saved bytes are loaded into a fresh object, which takes the version 2 path through Load as
  // well.
  CMemFile again;
  again.Write(bytes.data(), static_cast<UINT>(bytes.size()));
  again.SeekToBegin();
  C3964DeviceProp loaded(nullptr, nullptr);
  ASSERT_EQ(loaded.Load(&again), 1);
  EXPECT_EQ(loaded.Get().handshakeByte, 200);
  EXPECT_EQ(loaded.Get().reverseByteOrder, 1u);
}

TEST(S5_3964rDeviceProp, XmlElementsAreOptional) {
  {
    C3964DeviceProp prop(nullptr, nullptr);
    LoadDeviceXml(prop, u"");
    const S s = prop.Get();
    // The block check is on by default, and the CPU number is 1 even though it does not count as
    // given.
    EXPECT_EQ(s.useBcc, 1u);
    EXPECT_EQ(s.cpuNumberGiven, 0u);
    EXPECT_EQ(s.cpuNumber, 1);
    EXPECT_EQ(s.nullReplacement, 0x20);
  }
  C3964DeviceProp prop(nullptr, nullptr);
  LoadDeviceXml(prop,
                u"<S5DeviceSettings><UseBcc>false</UseBcc><CpuNumber>2</CpuNumber>"
                u"<PassFullLengthStrings>true</PassFullLengthStrings></S5DeviceSettings>");
  // The number is taken from its own element, although the XML says nothing of whether a CPU
  // number is given. Elements left out, such as the handshake byte, keep their defaults.
  const S s = prop.Get();
  EXPECT_EQ(s.useBcc, 0u);
  EXPECT_EQ(s.cpuNumber, 2);
  EXPECT_EQ(s.passFullLengthStrings, 1u);
  EXPECT_EQ(s.handshakeByte, 0);
}

TEST(S5_3964rDeviceProp, XmlRoundTrip) {
  C3964DeviceProp prop(nullptr, nullptr);
  // The values differ from the defaults, so an element lost in saving or loading shows up as a
  // default below.
  prop.Set({.useBcc = 0,
            .cpuNumberGiven = 1,
            .cpuNumber = 4,
            .handshakeGiven = 1,
            .handshakeByte = 12,
            .handshakeBit = 3,
            .reverseByteOrder = 1,
            .passFullLengthStrings = 1,
            .nullReplacement = 0x2A});
  TempFolder dir;
  const std::string xml = kit::test::SaveAll(prop, dir).xml;
  const std::size_t begin = xml.find("<S5DeviceSettings>");
  const std::size_t end = xml.find("</S5DeviceSettings>");
  ASSERT_NE(begin, std::string::npos) << xml;
  ASSERT_NE(end, std::string::npos) << xml;
  // Only the driver's own element is cut out of the saved file, end tag included. Both positions
  // were asserted first, because substr throws when it starts at npos.
  const std::string body = xml.substr(begin, end + std::string_view("</S5DeviceSettings>").size() - begin);
  C3964DeviceProp loaded(nullptr, nullptr);
  LoadDeviceXml(loaded, std::u16string(body.begin(), body.end()).c_str());
  const S s = loaded.Get();
  EXPECT_EQ(s.useBcc, 0u);
  EXPECT_EQ(s.cpuNumber, 4);
  EXPECT_EQ(s.handshakeByte, 12);
  EXPECT_EQ(s.handshakeBit, 3);
  EXPECT_EQ(s.reverseByteOrder, 1u);
  EXPECT_EQ(s.passFullLengthStrings, 1u);
  EXPECT_EQ(s.nullReplacement, 0x2A);
}

TEST(S5_3964rDeviceProp, Summary) {
  C3964DeviceProp prop(nullptr, nullptr);
  CString text;
  prop.GetSettingsText(text);
  // Settings that are not given are reported as such without their numbers, and the replacement
  // character is left out while strings end at the first null.
  EXPECT_EQ(Narrow(text),
            "\r\nUsing BCC (3964R)\r\nCPU number not specified\r\nHandshaking not specified\r\n"
            "Byte order not reversed (LO - HI)\r\n\r\nStrings passed to clients are terminated at first null\r\n");
  prop.Set({.useBcc = 0,
            .cpuNumberGiven = 1,
            .cpuNumber = 4,
            .handshakeGiven = 1,
            .handshakeByte = 12,
            .handshakeBit = 3,
            .reverseByteOrder = 1,
            .passFullLengthStrings = 1,
            .nullReplacement = 0x2A});
  // The same string is passed again, so the exact comparison also shows that the old text is
  // replaced and not appended to.
  prop.GetSettingsText(text);
  EXPECT_EQ(Narrow(text),
            "\r\nNot using BCC (3964)\r\nCPU number: 4\r\nHandshaking byte: 12\r\nHandshaking bit: 3\r\n"
            "Byte order reversed (HI - LO)\r\n\r\nPass full length strings to clients\r\n"
            "Replace null characters with: 0x2A\r\n");
}

}  // namespace
}  // namespace nx::s5_3964r
