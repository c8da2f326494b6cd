// What glTF has no word for, under extras.jolvent: writing it as JSON, and a
// reader that names the first thing wrong with it. Private to the library.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "math/quaternion.h"
#include "workbench/gltf/gltf_container.h"

namespace jolvent::workbench::gltf {

inline constexpr const char* kExtrasKey = "jolvent";
inline constexpr const char* kGenerator = "Jolvent10 workbench";

// A float as glTF writes it: the double it is exactly.
Json number(float value);
// glTF's (x, y, z, w) of the plug-in's rotation.
Json gltfQuaternion(const Quaternion& q);

// The object under extras.jolvent of a glTF object, or null.
const Json* jolventExtras(const Json& object);
// Sets extras.jolvent of a glTF object, keeping its other extras.
void setJolventExtras(Json& object, Json extras);

// A reader of one JSON object that remembers the first thing wrong with it.
class ExtrasReader {
public:
  ExtrasReader(const Json& object, std::string where, std::string& error)
      : object_(object), where_(std::move(where)), error_(error) {}

  const Json* member(const std::string& key, bool required);
  float number(const std::string& key, float fallback = 0.0F, bool required = true);
  int integer(const std::string& key, int fallback, bool required = true);
  bool boolean(const std::string& key, bool fallback, bool required = true);
  std::string text(const std::string& key);
  std::vector<double> numberArray(const std::string& key, std::optional<std::size_t> size,
                                  bool required = true);
  void fail(const std::string& what);

private:
  const Json& object_;
  std::string where_;
  std::string& error_;
};

}  // namespace jolvent::workbench::gltf
