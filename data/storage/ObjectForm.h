#pragma once
// How a record is written to a whole-object file: its type tag and its JSON form. A record type T
// provides kObjectType, ToJson() and static FromJson(json); lists of records are covered here.
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace game {

template <class T>
struct ObjectForm {
  static std::string Type() { return T::kObjectType; }
  static nlohmann::ordered_json ToJson(const T& value) { return value.ToJson(); }
  static T FromJson(const nlohmann::ordered_json& json) { return T::FromJson(json); }
};

template <class T>
struct ObjectForm<std::vector<T>> {
  static std::string Type() { return "List<" + ObjectForm<T>::Type() + ">"; }
  static nlohmann::ordered_json ToJson(const std::vector<T>& values) {
    nlohmann::ordered_json array = nlohmann::ordered_json::array();
    for (const T& value : values) array.push_back(ObjectForm<T>::ToJson(value));
    return array;
  }
  static std::vector<T> FromJson(const nlohmann::ordered_json& json) {
    std::vector<T> values;
    for (const nlohmann::ordered_json& item : json.get_ref<const nlohmann::ordered_json::array_t&>())
      values.push_back(ObjectForm<T>::FromJson(item));
    return values;
  }
};

}  // namespace game
