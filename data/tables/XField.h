#pragma once
// How a record type tells the table reader which fields a column may fill. Each record declares
// its readable fields once, in field order, with XFieldOf:
//
//   const std::vector<XField<SongDataModel>>& SongDataModel::XFields() {
//     static const std::vector<XField<SongDataModel>> fields = {
//         XFieldOf("id", &SongDataModel::id),
//         XFieldOf("songName", &SongDataModel::songName, XName{"title"}),  // also read from a "title" column
//         ...};
//     return fields;
//   }
//
// The field's kind (and so how a cell is converted) follows from the member's type.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "platform/core/Math.h"

namespace game {

enum class XKind { Text, Int, Float, Bool, Vector3, Enum, IntList, TextList, Other };

struct XEnumMember {
  std::string name;
  int value;
};

// A field's kind, with the members when it is an enumeration.
struct XFieldType {
  XKind kind = XKind::Other;
  std::vector<XEnumMember> members;
};

// A converted cell. Lists are the parts to append.
using XValue =
    std::variant<std::string, int, float, bool, engine::Vector3, std::vector<int>, std::vector<std::string>>;

// The marker that gives a field a second column name.
struct XName {
  std::string name;
  const std::string& Name() const { return name; }
};

template <class T>
struct XField {
  std::string name;
  XFieldType type;
  std::function<void(T&, const XValue&)> set;  // receives a value of the field's kind
  std::optional<XName> xName;
};

namespace detail {

template <class M>
constexpr XKind KindOf() {
  if constexpr (std::is_same_v<M, std::string> || std::is_same_v<M, std::optional<std::string>>)
    return XKind::Text;
  else if constexpr (std::is_same_v<M, int>)
    return XKind::Int;
  else if constexpr (std::is_same_v<M, float>)
    return XKind::Float;
  else if constexpr (std::is_same_v<M, bool>)
    return XKind::Bool;
  else if constexpr (std::is_same_v<M, engine::Vector3>)
    return XKind::Vector3;
  else if constexpr (std::is_same_v<M, std::vector<int>>)
    return XKind::IntList;
  else if constexpr (std::is_same_v<M, std::vector<std::string>>)
    return XKind::TextList;
  else
    return XKind::Other;
}

}  // namespace detail

// A field read from the column `name` (or xName's name), converted by the member's type. Members of
// other types (other lists, records) are declared too, so their column is recognised, and are left
// unchanged.
template <class T, class M>
XField<T> XFieldOf(std::string name, M T::*member, std::optional<XName> xName = std::nullopt) {
  static_assert(!std::is_enum_v<M>, "enumerations are declared with XEnumFieldOf");
  constexpr XKind kind = detail::KindOf<M>();
  XField<T> field{std::move(name), XFieldType{kind, {}}, {}, std::move(xName)};
  if constexpr (kind == XKind::Other) {
    field.set = [](T&, const XValue&) {};
  } else {
    field.set = [member](T& target, const XValue& value) {
      if constexpr (kind == XKind::IntList || kind == XKind::TextList) {
        const M& parts = std::get<M>(value);
        (target.*member).insert((target.*member).end(), parts.begin(), parts.end());
      } else if constexpr (kind == XKind::Text) {
        target.*member = std::get<std::string>(value);
      } else {
        target.*member = std::get<M>(value);
      }
    };
  }
  return field;
}

// An enumeration field: a cell holds a member's name or number.
template <class T, class E>
XField<T> XEnumFieldOf(std::string name, E T::*member, std::vector<XEnumMember> members,
                       std::optional<XName> xName = std::nullopt) {
  static_assert(std::is_enum_v<E>);
  XField<T> field{std::move(name), XFieldType{XKind::Enum, std::move(members)}, {}, std::move(xName)};
  field.set = [member](T& target, const XValue& value) {
    target.*member = static_cast<E>(std::get<int>(value));
  };
  return field;
}

}  // namespace game
