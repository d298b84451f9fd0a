#pragma once
// Turns separated text with a header row into records: each cell goes to the record field named by
// its column's header (or by a field's second name, XName). Stateless. A record type T provides
//   static const std::vector<XField<T>>& XFields();   (see XField.h)
#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "data/tables/ParseNumber.h"
#include "data/tables/XField.h"
#include "data/tables/XHorizontalData.h"
#include "platform/core/Math.h"

namespace game {

class XReader {
 public:
  static constexpr char EndLine = '\n';

  template <class T>
  using FieldMap = std::unordered_map<std::string, const XField<T>*>;

  // The records of a table, or none when the content is empty. Lines end at line feed (a carriage
  // return before it is trimmed away); cells are trimmed.
  template <class T>
  static std::optional<std::vector<T>> Load(std::string_view content, char separateChar);
  // One record from lines "name<separator>value".
  template <class T>
  static T LoadVerticalData(std::string_view content, char separateChar);
  // One (key, value) pair per line, produced on demand; the text must outlive the result.
  static XHorizontalData GetHorizontalData(std::string_view csv, char Delimiter) { return {csv, Delimiter}; }

  // Converts a cell into the field; whether the field was set.
  template <class T>
  static bool ParseField(T& target, const XField<T>& field, std::string_view value);
  // Sets a 3-component vector field from "x,y,z"; whether it was set.
  template <class T>
  static bool VectorParse(T& target, const XField<T>& field, std::string_view val);
  // The text as a value of the given kind, without a target, or none.
  static std::optional<XValue> GetValue(const XFieldType& t, std::string_view value);
  // "x,y,z" as a vector; the zero vector unless there are exactly three parts.
  static engine::Vector3 GetVector3(std::string_view val);
  // Fills the two column-name tables of T: field names, and the second names of XName fields.
  template <class T>
  static void InitField(FieldMap<T>& fieldMapper, FieldMap<T>& customAttrMapper);

  // What ParseField stores for a cell of that kind, or none when the field stays unchanged.
  static std::optional<XValue> ConvertCell(const XFieldType& type, std::string_view cell);

 private:
  // A field by its name, else by its second name; null when neither names it.
  template <class T>
  static const XField<T>* FindField(const FieldMap<T>& fieldMapper, const FieldMap<T>& customAttrMapper,
                                    const std::string& name) {
    if (auto it = fieldMapper.find(name); it != fieldMapper.end()) return it->second;
    if (auto it = customAttrMapper.find(name); it != customAttrMapper.end()) return it->second;
    return nullptr;
  }
  static std::optional<engine::Vector3> ParseVector3(std::string_view val);
  static void WarnExtraCell();
  struct VerticalLine {
    std::string name;
    std::string value;
  };
  static std::vector<VerticalLine> SplitVertical(std::string_view content, char separateChar);
};

template <class T>
void XReader::InitField(FieldMap<T>& fieldMapper, FieldMap<T>& customAttrMapper) {
  for (const XField<T>& field : T::XFields()) {
    fieldMapper[std::string(TrimWhiteSpace(field.name))] = &field;
    if (field.xName) customAttrMapper[std::string(TrimWhiteSpace(field.xName->Name()))] = &field;
  }
}

template <class T>
bool XReader::ParseField(T& target, const XField<T>& field, std::string_view value) {
  if (field.type.kind == XKind::Vector3) return VectorParse(target, field, value);
  std::optional<XValue> converted = ConvertCell(field.type, value);
  if (!converted) return false;
  field.set(target, *converted);
  return true;
}

template <class T>
bool XReader::VectorParse(T& target, const XField<T>& field, std::string_view val) {
  std::optional<engine::Vector3> v = ParseVector3(val);
  if (!v) return false;
  field.set(target, XValue(*v));
  return true;
}

template <class T>
std::optional<std::vector<T>> XReader::Load(std::string_view content, char separateChar) {
  if (content.empty()) return std::nullopt;
  FieldMap<T> fieldMapper, customAttrMapper;
  InitField<T>(fieldMapper, customAttrMapper);

  std::vector<T> records;
  // A row per line after the header: no record moves again as the list grows (a song record is
  // half a kilobyte; a fuzzed text of a thousand line breaks spent half its time moving them).
  records.reserve(static_cast<std::size_t>(std::count(content.begin(), content.end(), EndLine)));
  std::vector<const XField<T>*> columns;  // the field of each header cell, or null
  std::string cell;
  T current{};
  std::size_t row = 0, column = 0;
  for (std::size_t i = 0; i < content.size(); ++i) {
    const char c = content[i];
    const bool last = i + 1 == content.size();
    const bool lineEnd = c == EndLine;
    if (c != separateChar && !lineEnd) cell += c;
    if (c == separateChar || lineEnd || last) {
      const std::string_view trimmed = TrimWhiteSpace(cell);
      if (row == 0) {
        // An empty header cell takes no column: the cells after it move one column left.
        if (!trimmed.empty()) {
          columns.push_back(FindField(fieldMapper, customAttrMapper, std::string(trimmed)));
        }
      } else if (column < columns.size()) {
        if (columns[column]) ParseField(current, *columns[column], trimmed);
        ++column;
      } else {
        WarnExtraCell();
      }
      cell.clear();
    }
    if (lineEnd || last) {
      if (row > 0) records.push_back(std::move(current));
      if (!last) {
        current = T{};
        ++row;
        column = 0;
      }
    }
  }
  return records;
}

template <class T>
T XReader::LoadVerticalData(std::string_view content, char separateChar) {
  FieldMap<T> fieldMapper, customAttrMapper;
  InitField<T>(fieldMapper, customAttrMapper);
  T record{};
  for (const VerticalLine& line : SplitVertical(content, separateChar)) {
    if (const XField<T>* field = FindField(fieldMapper, customAttrMapper, line.name))
      ParseField(record, *field, line.value);
  }
  return record;
}

}  // namespace game
