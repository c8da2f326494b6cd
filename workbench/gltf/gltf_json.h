// Members of the file's JSON objects read without trusting their types: a
// member of the wrong type reads as absent. Private to the library.
#pragma once

#include <cstdint>
#include <string>
#include <utility>

#include "workbench/gltf/gltf_container.h"

namespace jolvent::workbench::gltf {

inline const Json* memberOf(const Json& object, const char* key) {
  if (!object.is_object()) return nullptr;
  const auto found = object.find(key);
  return found != object.end() ? &*found : nullptr;
}

inline std::string textOr(const Json& object, const char* key,
                          std::string fallback = {}) {
  const Json* member = memberOf(object, key);
  return member != nullptr && member->is_string() ? member->get<std::string>() : fallback;
}

inline std::int64_t integerOr(const Json& object, const char* key,
                              std::int64_t fallback) {
  const Json* member = memberOf(object, key);
  return member != nullptr && member->is_number_integer() ? member->get<std::int64_t>()
                                                          : fallback;
}

inline bool booleanOr(const Json& object, const char* key, bool fallback) {
  const Json* member = memberOf(object, key);
  return member != nullptr && member->is_boolean() ? member->get<bool>() : fallback;
}

// The array or object under key, or an empty one.
inline const Json& arrayOf(const Json& object, const char* key) {
  static const Json empty = Json::array();
  const Json* member = memberOf(object, key);
  return member != nullptr && member->is_array() ? *member : empty;
}
inline const Json& objectOf(const Json& object, const char* key) {
  static const Json empty = Json::object();
  const Json* member = memberOf(object, key);
  return member != nullptr && member->is_object() ? *member : empty;
}

// A whole number of zero or more: a count or an index. The file's are read
// as unsigned; those made in code may be signed.
inline bool isNonNegative(const Json& value) {
  return value.is_number_unsigned() ||
         (value.is_number_integer() && value.get<std::int64_t>() >= 0);
}

inline bool isIndexInto(const Json& value, const Json& array) {
  return isNonNegative(value) && value.get<std::uint64_t>() < array.size();
}

// Appends value to the array under key (made one if it is not) and answers
// its index. A new member may move every member of the object (an ordered
// object is a vector), so the object's members are found again after a
// change rather than held across it: nothing here returns a reference.
inline std::size_t appendTo(Json& object, const char* key, Json value) {
  if (!object.contains(key) || !object[key].is_array()) object[key] = Json::array();
  Json& array = object[key];
  array.push_back(std::move(value));
  return array.size() - 1;
}

}  // namespace jolvent::workbench::gltf
