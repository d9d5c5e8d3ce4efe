// A sealing for tests that need the same record on every save (the settings fuzz targets): the
// text marked and every character moved on by one, opened back where the mark stands.
#pragma once

#include <optional>

#include "drivers/kit/settings/settings_schema.h"

namespace nx::yokogawa::recorder::test {

class MarkedSealing final : public kit::SecretSealing {
 public:
  std::optional<CString> Seal(const CString& secret) override {
    CString sealed(kMark);
    for (int i = 0; i < secret.GetLength(); ++i) sealed += static_cast<WCHAR>(secret[i] + 1);
    return sealed;
  }
  CString Open(const CString& stored) override {
    const CString mark(kMark);
    if (stored.Left(mark.GetLength()) != mark) return stored;
    CString opened;
    for (int i = mark.GetLength(); i < stored.GetLength(); ++i) opened += static_cast<WCHAR>(stored[i] - 1);
    return opened;
  }

 private:
  static constexpr const WCHAR* kMark = u"sealed:";
};

}  // namespace nx::yokogawa::recorder::test
