/*
 * Holds the part of table reading that does not depend on the record type. The header's templates
 * choose the field; ConvertCell then turns the cell into the variant alternative that the field's
 * setter takes out again, and none tells them to leave the field alone. GetValue does the same
 * without a target, but falls back to defaults in some cases. SplitVertical prepares the lines for
 * LoadVerticalData.
 */
#include "data/tables/XReader.h"

#include "data/tables/SplitText.h"
#include "platform/core/Log.h"

namespace game {
namespace {

// Names are tried first and must match exactly. A number counts only if a member has it, so the
// cast in an enumeration field's setter gets a declared value: with members 0 and 1, the cell "7"
// gives none.
std::optional<int> ParseEnum(const XFieldType& type, std::string_view cell) {
  for (const XEnumMember& member : type.members)
    if (member.name == cell) return member.value;
  if (std::optional<int> number = ParseInt32(cell))
    for (const XEnumMember& member : type.members)
      if (member.value == *number) return member.value;
  return std::nullopt;
}

// A yes/no cell is one character: "1" is yes, anything else no; longer cells do not read.
std::optional<bool> ParseBool(std::string_view cell) {
  if (cell.size() != 1) return std::nullopt;
  return cell == "1";
}

}  // namespace

std::optional<XValue> XReader::ConvertCell(const XFieldType& type, std::string_view cell) {
  // Text is handled before the empty check: an empty text cell overwrites the field with "", while
  // an empty cell of another kind leaves its field unchanged.
  if (type.kind == XKind::Text) return XValue(std::string(TrimWhiteSpace(cell)));
  if (cell.empty()) return std::nullopt;
  switch (type.kind) {
    case XKind::Int: {
      std::optional<int> v = ParseInt32(cell);
      if (!v) {
        engine::Log::Warning("Parse int fail: val " + std::string(cell));
        return std::nullopt;
      }
      return XValue(*v);
    }
    case XKind::Float:
      if (std::optional<float> v = ParseFloat32(cell)) return XValue(*v);
      return std::nullopt;
    case XKind::Bool:
      if (std::optional<bool> v = ParseBool(cell)) return XValue(*v);
      return std::nullopt;
    // ParseField sends vector fields to VectorParse, so this case serves GetValue and direct
    // callers.
    case XKind::Vector3:
      if (std::optional<engine::Vector3> v = ParseVector3(cell)) return XValue(*v);
      return std::nullopt;
    case XKind::Enum:
      if (std::optional<int> v = ParseEnum(type, cell)) return XValue(*v);
      return std::nullopt;
    case XKind::IntList: {
      std::vector<int> values;
      // Parts that do not read are dropped, not stored as 0: "1,x,3" gives {1, 3}.
      for (std::string_view part : SplitAt(cell, ','))
        if (std::optional<int> v = ParseInt32(part)) values.push_back(*v);
      return XValue(std::move(values));
    }
    case XKind::TextList: {
      std::vector<std::string> values;
      for (std::string_view part : SplitAt(cell, ','))
        if (!part.empty()) values.emplace_back(part);  // untrimmed: " b" stays " b"
      return XValue(std::move(values));
    }
    case XKind::Text:
    case XKind::Other:
      break;
  }
  return std::nullopt;
}

std::optional<XValue> XReader::GetValue(const XFieldType& t, std::string_view value) {
  // The result holds a bool even for an Int or Float type, so callers must check which alternative
  // is present before taking it out.
  if (value.empty()) return XValue(false);  // whatever the kind, text included
  if (t.kind == XKind::Text) return XValue(std::string(value));
  switch (t.kind) {
    case XKind::Int: {
      std::optional<int> v = ParseInt32(value);
      if (!v) engine::Log::Warning("Parse int fail: val " + std::string(value));
      return XValue(v.value_or(0));
    }
    case XKind::Float: {
      std::optional<float> v = ParseFloat32(value);
      if (!v) engine::Log::Warning("Parse float fail: val " + std::string(value));
      return XValue(v.value_or(0.0f));
    }
    case XKind::Bool:
    case XKind::Vector3:
    case XKind::Enum:
      return ConvertCell(t, value);
    default:
      return std::nullopt;
  }
}

engine::Vector3 XReader::GetVector3(std::string_view val) {
  return ParseVector3(val).value_or(engine::Vector3::Zero());
}

std::optional<engine::Vector3> XReader::ParseVector3(std::string_view val) {
  const std::vector<std::string_view> parts = SplitAt(val, ',');
  // "1,2" is rejected, but "1,,3" has three parts and gives (1, 0, 3).
  if (parts.size() != 3) return std::nullopt;
  // A part that does not read stays 0.
  return engine::Vector3(ParseFloat32(parts[0]).value_or(0.0f), ParseFloat32(parts[1]).value_or(0.0f),
                         ParseFloat32(parts[2]).value_or(0.0f));
}

void XReader::WarnExtraCell() {
  engine::Log::Warning("Songthing wrong, value out of attribute range");
}

// Only the first separator divides name from value: with ':' the line "a:b:c" gives "a" and "bc".
// Nothing is trimmed here.
std::vector<XReader::VerticalLine> XReader::SplitVertical(std::string_view content, char separateChar) {
  std::vector<VerticalLine> lines;
  VerticalLine line;
  bool inValue = false;
  for (const char c : content) {
    if (c == EndLine) {
      lines.push_back(std::move(line));
      // A moved-from string has no specified content, so the line is reset before it collects
      // again.
      line = {};
      inValue = false;
    } else if (c == separateChar) {
      inValue = true;  // further separators are dropped
    } else {
      (inValue ? line.value : line.name) += c;
    }
  }
  return lines;  // a last line without a line feed is not taken
}

}  // namespace game
