/*
 * Writes and reads the plug-in's data under a glTF object's extras.jolvent. The writers turn
 * floats and rotations into JSON numbers and arrays. ExtrasReader reads one object's members by
 * type and checks their ranges. On any fault it records only the first message, prefixed with
 * where_, in the caller's error string, and answers the fallback so reading can go on.
 */
#include "workbench/gltf/gltf_extras.h"

#include <cmath>
#include <limits>

#include "workbench/gltf/gltf_rotation.h"

namespace jolvent::workbench::gltf {

Json number(float value) {
  // Widening a float to double is exact, so the JSON number is that float's value.
  return static_cast<double>(value);
}

Json gltfQuaternion(const Quaternion& q) {
  const GltfRotation r = toGltfRotation(q);
  return Json::array({r.x, r.y, r.z, r.w});
}

const Json* jolventExtras(const Json& object) {
  // Null for a non-object, for missing or non-object extras, and for a missing key; the value
  // found may be of any JSON type.
  if (!object.is_object()) return nullptr;
  const auto extras = object.find("extras");
  if (extras == object.end() || !extras->is_object()) return nullptr;
  const auto ours = extras->find(kExtrasKey);
  return ours != extras->end() ? &*ours : nullptr;
}

void setJolventExtras(Json& object, Json extras) {
  // An extras that is not an object is replaced and its old value lost; an object's other keys
  // stay.
  if (!object.contains("extras") || !object["extras"].is_object()) {
    object["extras"] = Json::object();
  }
  object["extras"][kExtrasKey] = std::move(extras);
}

const Json* ExtrasReader::member(const std::string& key, bool required) {
  if (object_.is_object()) {
    const auto found = object_.find(key);
    if (found != object_.end()) return &*found;
  }
  if (required) fail(key + " is missing");
  return nullptr;
}

float ExtrasReader::number(const std::string& key, float fallback, bool required) {
  const Json* value = member(key, required);
  if (value == nullptr) return fallback;
  // Comma operator: fail records the message, then fallback is returned.
  if (!value->is_number()) return fail(key + " is not a number"), fallback;
  const double number = value->get<double>();
  // Checked before narrowing, so 1e39 is refused rather than turned into infinity.
  if (!std::isfinite(number) || std::fabs(number) > std::numeric_limits<float>::max()) {
    return fail(key + " is not a finite float"), fallback;
  }
  return static_cast<float>(number);
}

int ExtrasReader::integer(const std::string& key, int fallback, bool required) {
  const Json* value = member(key, required);
  if (value == nullptr) return fallback;
  // An unsigned value beyond the signed range would read as a negative one.
  if (!value->is_number_integer() ||
      (value->is_number_unsigned() && value->get<std::uint64_t>() > INT32_MAX) ||
      value->get<std::int64_t>() < INT32_MIN || value->get<std::int64_t>() > INT32_MAX) {
    return fail(key + " is not a whole number"), fallback;
  }
  return value->get<int>();
}

bool ExtrasReader::boolean(const std::string& key, bool fallback, bool required) {
  const Json* value = member(key, required);
  if (value == nullptr) return fallback;
  if (!value->is_boolean()) return fail(key + " is not true or false"), fallback;
  return value->get<bool>();
}

// Always required; on any fault the answer is empty.
std::string ExtrasReader::text(const std::string& key) {
  const Json* value = member(key, true);
  if (value == nullptr) return {};
  if (!value->is_string()) return fail(key + " is not a text"), std::string();
  return value->get<std::string>();
}

std::vector<double> ExtrasReader::numberArray(const std::string& key,
                                              std::optional<std::size_t> size,
                                              bool required) {
  std::vector<double> result;
  const Json* value = member(key, required);
  if (value == nullptr) return result;
  // With a size, the array must hold exactly that many, so a size of 3 refuses a 4-element array.
  if (!value->is_array() || (size && value->size() != *size)) {
    fail(key + " is not " +
         (size ? "an array of " + std::to_string(*size) + " numbers" : "an array"));
    return result;
  }
  for (const Json& element : *value) {
    if (!element.is_number() || !std::isfinite(element.get<double>()) ||
        std::fabs(element.get<double>()) > std::numeric_limits<float>::max()) {
      fail(key + " holds something other than numbers");
      // One bad element empties the whole answer rather than keeping what came before it.
      return {};
    }
    result.push_back(element.get<double>());
  }
  return result;
}

void ExtrasReader::fail(const std::string& what) {
  // Later faults are ignored; a where_ of "node 3" gives "node 3: angle is missing".
  if (error_.empty()) error_ = where_ + ": " + what;
}

}  // namespace jolvent::workbench::gltf
