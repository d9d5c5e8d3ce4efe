#include "drivers/protocols/enip/upload_services.h"

#include <gtest/gtest.h>

#include "drivers/protocols/enip/segments.h"
#include "tests/support/hex.h"

namespace nx::enip {
namespace {

using test::Bytes;
using test::Hex;

TEST(UploadServices, RequestLayouts) {
  Bytes program;
  AppendSymbolSegment(program, "Program:Main");
  const ClassInstance programSymbol[] = {{kClassProgram, 0x0102}, {kClassSymbol, 9}};
  const ClassInstance controllerSymbol[] = {{kClassSymbol, 9}};
  const std::uint16_t three[] = {3};
  const std::uint16_t threeAndSix[] = {3, 6};
  const struct {
    const char* what;
    Bytes request;
    Bytes want;
  } cases[] = {
      {"controller symbols", BuildSymbolList({}, 10), Hex("55 03 206B 2500 0A00 0400 0200 0700 0800 0100")},
      {"program symbols (padded name)", BuildSymbolList(program, 0),
       Hex("55 0A 91 0C 50726F6772616D3A4D61696E 206B 2500 0000 0400 0200 0700 0800 0100")},
      {"template attributes", BuildTemplateAttributes(0x0F2A), Hex("01 03 206C 2500 2A0F")},
      {"template read", BuildTemplateRead(0x0F2A, 0x64, 100), Hex("4C 03 206C 2500 2A0F 64000000 6400")},
      {"program instances", BuildProgramInstances(0), Hex("4B 03 2068 2500 0000")},
      {"controller symbol attributes", BuildAttributeList(controllerSymbol, threeAndSix),
       Hex("03 03 206B 2500 0900 0200 0300 0600")},
      {"program symbol attributes", BuildAttributeList(programSymbol, threeAndSix),
       Hex("03 06 2068 2500 0201 206B 2500 0900 0200 0300 0600")},
      {"one attribute", BuildAttributeList(controllerSymbol, three), Hex("03 03 206B 2500 0900 0100 0300")},
  };
  for (const auto& c : cases) EXPECT_EQ(c.request, c.want) << c.what;
}

}  // namespace
}  // namespace nx::enip
