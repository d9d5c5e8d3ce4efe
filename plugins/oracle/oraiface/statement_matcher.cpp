/*
 * Maps each fixed Oracle statement to its PostgreSQL text through one table. MatchStatement looks
 * a text up, while TranslateStatement also checks the binds against the table's kinds and turns
 * them into ODBC parameters. Arrays travel as text literals, which the casts in the PostgreSQL
 * text turn back into arrays. Output binds produce no parameter; their values come back as result
 * columns.
 */
#include "plugins/oracle/oraiface/statement_matcher.h"

#include <cstdio>

#include "platform/text/utf.h"
#include "plugins/oracle/oraiface/occi.h"

namespace nx::oraiface {
namespace {

using Kind = BindValue::Kind;
using oracle::occi::SQLException;

// One row of the table. The '?' markers in postgresText must match the binds that are not outputs,
// in number and order, because TranslateStatement adds parameters in bind order. DeviceData has
// eight binds, three of them outputs, and so five markers.
struct Known {
  KnownStatement statement;
  const char* oracleText;
  const char16_t* postgresText;
  // The kinds the binds must have, in order.
  std::vector<Kind> binds;
  // Output parameter numbers, counted from 1, in the order of the SELECT's columns: {6, 7, 8}
  // sends msg_count to parameter 6, msg_data to 7 and return_status to 8.
  std::vector<unsigned> outputColumns;
  bool commitsItself;
};

// Built at the first call and kept until the program ends, so the pointers that Find returns into
// it stay valid.
const std::vector<Known>& KnownStatements() {
  static const std::vector<Known> known = {
      {KnownStatement::CreateSequence,
       "CREATE SEQUENCE valdora_ora_connector_seq MINVALUE 0 MAXVALUE 4294967295 START WITH 0 INCREMENT BY 1 CACHE 8",
       u"CREATE SEQUENCE valdora_ora_connector_seq MINVALUE 0 MAXVALUE 4294967295 START WITH 0 INCREMENT BY 1 CACHE 8",
       {},
       {},
       true},
      {KnownStatement::NextGroupNumber,
       "SELECT valdora_ora_connector_seq.nextval FROM DUAL",
       u"SELECT nextval('valdora_ora_connector_seq')",
       {},
       {},
       false},
      {KnownStatement::InsertReading,
       "INSERT INTO MTH_TAG_READINGS_RAW (GROUP_ID,READING_TIME,TAG_CODE,TAG_DATA,CREATION_DATE,QUALITY_FLAG) VALUES "
       "(:1,:2,:3,:4,SYSDATE,:5)",
       u"INSERT INTO MTH_TAG_READINGS_RAW (GROUP_ID,READING_TIME,TAG_CODE,TAG_DATA,CREATION_DATE,QUALITY_FLAG) VALUES "
       u"(?,?,?,?,LOCALTIMESTAMP(0),?)",
       {Kind::Integer, Kind::Date, Kind::Text, Kind::Text, Kind::Integer},
       {},
       false},
      {KnownStatement::DeviceData,
       "BEGIN qa_device_pub.set_device_data_bulk(1.0, 'F', 100, :1, 'OPC', :2, :3, :4, :5, 'T', :6, :7, :8); END;",
       u"SELECT msg_count, msg_data, return_status FROM qa_device_pub.set_device_data_bulk(1.0, 'F', 100, ?, 'OPC', "
       u"CAST(? AS text[]), CAST(? AS text[]), CAST(? AS timestamp[]), CAST(? AS integer[]), 'T')",
       {Kind::Text, Kind::TextArray, Kind::TextArray, Kind::DateArray, Kind::IntegerArray, Kind::Output, Kind::Output,
        Kind::Output},
       {6, 7, 8},
       true},
      {KnownStatement::DefineItem,
       "BEGIN qa_device_pub.add_device_info_bulk(1.0, 'F', 100, :1, 'OPC', :2, :3, :4, 'T', :5, :6, :7); END;",
       u"SELECT msg_count, msg_data, return_status FROM qa_device_pub.add_device_info_bulk(1.0, 'F', 100, ?, 'OPC', "
       u"CAST(? AS text[]), CAST(? AS text[]), CAST(? AS integer[]), 'T')",
       {Kind::Text, Kind::TextArray, Kind::TextArray, Kind::IntegerArray, Kind::Output, Kind::Output, Kind::Output},
       {5, 6, 7},
       true},
      {KnownStatement::DeleteItem,
       "BEGIN qa_device_pub.delete_device_info_bulk(1.0, 'F', 100, :1, 'OPC', :2, 'T', :3, :4, :5); END;",
       u"SELECT msg_count, msg_data, return_status FROM qa_device_pub.delete_device_info_bulk(1.0, 'F', 100, ?, 'OPC', "
       u"CAST(? AS text[]), 'T')",
       {Kind::Text, Kind::TextArray, Kind::Output, Kind::Output, Kind::Output},
       {3, 4, 5},
       true},
  };
  return known;
}

// Compares the whole text exactly: a different space or letter case is already no match. A change
// to a statement's text in the layer therefore needs the same change in the table.
const Known* Find(const std::string& sql) {
  for (const auto& known : KnownStatements())
    if (sql == known.oracleText) return &known;
  return nullptr;
}

// Writes year first and pads with zeros, as in "2024-03-07 09:05:02", a form PostgreSQL reads the
// same way under any DateStyle setting.
std::string DateText(const DateTime& d) {
  char text[40];
  std::snprintf(text, sizeof text, "%04d-%02u-%02u %02u:%02u:%02u", d.year, d.month, d.day, d.hour, d.minute, d.second);
  return text;
}

odbc::Timestamp ToTimestamp(const DateTime& d) {
  return {static_cast<int16_t>(d.year),
          static_cast<uint16_t>(d.month),
          static_cast<uint16_t>(d.day),
          static_cast<uint16_t>(d.hour),
          static_cast<uint16_t>(d.minute),
          static_cast<uint16_t>(d.second),
          0};
}

// Joins the items without quotes or escapes, which suits the numbers it is given: 1, -2 and 3
// become {1,-2,3}. Texts need TextArrayLiteral.
std::u16string PlainArrayLiteral(const std::vector<std::string>& items) {
  std::u16string literal = u"{";
  for (size_t i = 0; i < items.size(); ++i) {
    if (i > 0) literal += u',';
    literal += text::Utf8ToUtf16(items[i]);
  }
  return literal + u"}";
}

}  // namespace

// The quotes keep commas, braces, empty texts and the word NULL as plain element text. The texts
// a"b and an empty one become {"a\"b",""}; no texts at all give {}.
std::u16string TextArrayLiteral(const std::vector<std::string>& texts) {
  std::u16string literal = u"{";
  for (size_t i = 0; i < texts.size(); ++i) {
    if (i > 0) literal += u',';
    literal += u'"';
    for (char16_t c : text::Utf8ToUtf16(texts[i])) {
      if (c == u'"' || c == u'\\') literal += u'\\';
      literal += c;
    }
    literal += u'"';
  }
  return literal + u"}";
}

std::optional<KnownStatement> MatchStatement(const std::string& sql) {
  const Known* known = Find(sql);
  if (known == nullptr) return std::nullopt;
  return known->statement;
}

Translation TranslateStatement(const std::string& sql, const std::vector<BindValue>& binds) {
  const Known* known = Find(sql);
  if (known == nullptr) throw SQLException(kUnknownStatement, "ORA-00900: invalid SQL statement");
  // Outputs count here too, so the caller must register them before the statement runs; DefineItem
  // needs seven binds although four are sent.
  if (binds.size() != known->binds.size()) throw SQLException(kOtherFailure, "ORA-01008: not all variables bound");
  Translation translation{known->statement, known->postgresText, {}, known->outputColumns, known->commitsItself};
  for (size_t i = 0; i < binds.size(); ++i) {
    const BindValue& bind = binds[i];
    // A bind in the right place but of another kind is refused with the same error as a missing
    // one, before anything reaches the database.
    if (bind.kind != known->binds[i]) throw SQLException(kOtherFailure, "ORA-01008: not all variables bound");
    switch (bind.kind) {
      case Kind::Text:
        translation.parameters.push_back(odbc::Parameter::OfText(text::Utf8ToUtf16(bind.text)));
        break;
      case Kind::Integer:
        translation.parameters.push_back(odbc::Parameter::OfInteger(bind.integer));
        break;
      case Kind::Date:
        translation.parameters.push_back(odbc::Parameter::OfTimestamp(ToTimestamp(bind.date)));
        break;
      case Kind::TextArray:
        translation.parameters.push_back(odbc::Parameter::OfText(TextArrayLiteral(bind.texts)));
        break;
      case Kind::IntegerArray: {
        std::vector<std::string> numbers;
        for (int64_t n : bind.integers) numbers.push_back(std::to_string(n));
        translation.parameters.push_back(odbc::Parameter::OfText(PlainArrayLiteral(numbers)));
        break;
      }
      // Each date is written as text first and then quoted like any other text element; the cast
      // to timestamp[] reads it back.
      case Kind::DateArray: {
        std::vector<std::string> dates;
        for (const auto& d : bind.dates) dates.push_back(DateText(d));
        translation.parameters.push_back(odbc::Parameter::OfText(TextArrayLiteral(dates)));
        break;
      }
      // Outputs add no parameter, which keeps the remaining ones in step with the markers.
      case Kind::Output:
      case Kind::None:
        break;
    }
  }
  return translation;
}

}  // namespace nx::oraiface
