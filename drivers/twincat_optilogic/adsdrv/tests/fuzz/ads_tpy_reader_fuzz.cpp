// Symbol files of any content through the XML wrapper and the .tpy reader: no crash, no hang,
// and a read that succeeds gives symbols whose bit numbers and type references hold.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "common/xml/xml_file.h"
#include "drivers/twincat_optilogic/adsdrv/symbols/tpy_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace nx::adsdrv;
  if (size < 1) return 0;
  const std::u16string filter = (data[0] & 1) != 0 ? u"LINE1" : u"";
  std::u16string text;
  for (std::size_t i = 1; i < size; ++i) text += static_cast<char16_t>(data[i]);
  CXmlFile xml;
  if (!xml.OpenFragment(text.c_str())) return 0;
  OfflineSymbolModel model;
  CString error;
  const bool read = ReadSymbolFile(xml, filter, model, error);
  if (xml.IsOpen()) std::abort();
  if (!read) {
    if (error.IsEmpty()) std::abort();
    return 0;
  }
  if (model.symbols.empty()) std::abort();
  for (const TpySymbol& symbol : model.symbols) {
    if (symbol.bitNumber < -1 || symbol.bitNumber > 7) std::abort();
    if (symbol.access < kOpcReadOnly || symbol.access > kOpcReadWrite) std::abort();
    if (symbol.structType != nullptr && (symbol.structType < model.structTypes.data() ||
                                         symbol.structType >= model.structTypes.data() + model.structTypes.size())) {
      std::abort();
    }
    if (symbol.arrayType != nullptr && (symbol.arrayType < model.arrayTypes.data() ||
                                        symbol.arrayType >= model.arrayTypes.data() + model.arrayTypes.size())) {
      std::abort();
    }
  }
  return 0;
}
