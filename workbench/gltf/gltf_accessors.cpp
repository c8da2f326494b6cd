#include "workbench/gltf/gltf_accessors.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "workbench/gltf/gltf_json.h"

namespace jolvent::workbench::gltf {

namespace {

constexpr int kByte = 5120;
constexpr int kUnsignedByte = 5121;
constexpr int kShort = 5122;
constexpr int kUnsignedShort = 5123;
constexpr int kUnsignedInt = 5125;
constexpr int kFloat = 5126;

// The most numbers an accessor without a buffer view may ask for: 64 MB.
constexpr std::uint64_t kMostZeros = std::uint64_t{1} << 24;

constexpr int kArrayBuffer = 34962;
constexpr int kElementArrayBuffer = 34963;

// The component type a file gives, or 0 for none of glTF's: a value beyond
// an int is not cut down to one that happens to be.
int componentTypeOf(std::int64_t value) {
  return value >= kByte && value <= kFloat ? static_cast<int>(value) : 0;
}

int componentSize(int type) {
  switch (type) {
    case kByte:
    case kUnsignedByte:
      return 1;
    case kShort:
    case kUnsignedShort:
      return 2;
    case kUnsignedInt:
    case kFloat:
      return 4;
    default:
      return 0;
  }
}

int componentsOf(const std::string& type) {
  if (type == "SCALAR") return 1;
  if (type == "VEC2") return 2;
  if (type == "VEC3") return 3;
  if (type == "VEC4" || type == "MAT2") return 4;
  if (type == "MAT3") return 9;
  if (type == "MAT4") return 16;
  return 0;
}

float component(const std::uint8_t* at, int type, bool normalized) {
  switch (type) {
    case kByte: {
      const auto v = static_cast<std::int8_t>(*at);
      return normalized ? std::max(static_cast<float>(v) / 127.0F, -1.0F)
                        : static_cast<float>(v);
    }
    case kUnsignedByte:
      return normalized ? static_cast<float>(*at) / 255.0F : static_cast<float>(*at);
    case kShort: {
      std::int16_t v = 0;
      std::memcpy(&v, at, 2);
      return normalized ? std::max(static_cast<float>(v) / 32767.0F, -1.0F)
                        : static_cast<float>(v);
    }
    case kUnsignedShort: {
      std::uint16_t v = 0;
      std::memcpy(&v, at, 2);
      return normalized ? static_cast<float>(v) / 65535.0F : static_cast<float>(v);
    }
    case kUnsignedInt: {
      std::uint32_t v = 0;
      std::memcpy(&v, at, 4);
      return static_cast<float>(v);
    }
    default: {
      float v = 0.0F;
      std::memcpy(&v, at, 4);
      return v;
    }
  }
}

std::uint64_t unsignedOr(const Json& object, const char* key, std::uint64_t fallback) {
  const auto found = object.find(key);
  return found != object.end() && isNonNegative(*found) ? found->get<std::uint64_t>()
                                                        : fallback;
}

// Where a run of elements lies: the bytes of a buffer view from an offset,
// checked to hold count elements of elementSize at the view's stride.
struct Run {
  const std::uint8_t* first = nullptr;
  std::size_t stride = 0;
};

std::string locate(const Container& container, const Json& viewIndex,
                   std::uint64_t offset, std::uint64_t count, std::size_t elementSize,
                   bool strided, Run& run) {
  const Json& views = arrayOf(container.json, "bufferViews");
  if (!isNonNegative(viewIndex) || viewIndex.get<std::uint64_t>() >= views.size()) {
    return "its buffer view does not exist";
  }
  const Json& view = views[viewIndex.get<std::size_t>()];
  const std::uint64_t buffer = unsignedOr(view, "buffer", 0);
  const std::uint64_t viewOffset = unsignedOr(view, "byteOffset", 0);
  const std::uint64_t viewLength = unsignedOr(view, "byteLength", 0);
  const std::uint64_t stride = strided ? unsignedOr(view, "byteStride", 0) : 0;
  run.stride = stride != 0 ? static_cast<std::size_t>(stride) : elementSize;
  if (run.stride < elementSize)
    return "its buffer view's stride is narrower than an element";
  // The last element ends within the view; no product here can overflow, as
  // count was checked against the view's length first.
  if (count > viewLength || offset > viewLength) return "reaches beyond its buffer view";
  if (count > 0 && (viewLength - offset < elementSize ||
                    (count - 1) > (viewLength - offset - elementSize) / run.stride)) {
    return "reaches beyond its buffer view";
  }
  // Views were checked against their buffers when the file was read.
  run.first =
      container.buffers[static_cast<std::size_t>(buffer)].data() + viewOffset + offset;
  return {};
}

Json& arrayMember(Json& json, const char* key) {
  if (!json.contains(key) || !json[key].is_array()) json[key] = Json::array();
  return json[key];
}

std::size_t addView(Container& container, const void* data, std::size_t size,
                    int target) {
  if (container.buffers.empty()) {
    container.buffers.emplace_back();
    arrayMember(container.json, "buffers").push_back(Json{{"byteLength", 0}});
  }
  Bytes& bytes = container.buffers.back();
  while (bytes.size() % 4 != 0) bytes.push_back(0);
  Json view = Json::object();
  view["buffer"] = container.buffers.size() - 1;
  view["byteOffset"] = bytes.size();
  view["byteLength"] = size;
  if (target != 0) view["target"] = target;
  const auto* first = static_cast<const std::uint8_t*>(data);
  bytes.insert(bytes.end(), first, first + size);
  container.json["buffers"][container.buffers.size() - 1]["byteLength"] = bytes.size();
  Json& views = arrayMember(container.json, "bufferViews");
  views.push_back(std::move(view));
  return views.size() - 1;
}

}  // namespace

std::string readAccessor(const Container& container, const Json& index,
                         AccessorValues& out) {
  out = AccessorValues{};
  const Json& json = container.json;
  const Json& accessors = arrayOf(json, "accessors");
  if (!isIndexInto(index, accessors))
    return "accessor " + index.dump() + " does not exist";
  const std::string name = "accessor " + index.dump();
  const Json& accessor = accessors[index.get<std::size_t>()];
  if (!accessor.is_object()) return name + " is not an object";
  const auto typeEntry = accessor.find("componentType");
  const auto shapeEntry = accessor.find("type");
  const auto countEntry = accessor.find("count");
  if (typeEntry == accessor.end() || !typeEntry->is_number_integer() ||
      shapeEntry == accessor.end() || !shapeEntry->is_string() ||
      countEntry == accessor.end() || !isNonNegative(*countEntry)) {
    return name + " lacks its componentType, type or count";
  }
  const int type = componentTypeOf(typeEntry->get<std::int64_t>());
  const int size = componentSize(type);
  const int components = componentsOf(shapeEntry->get<std::string>());
  if (size == 0) return name + ": component type " + typeEntry->dump() + " is not glTF's";
  if (components == 0) return name + ": type " + shapeEntry->dump() + " is not glTF's";
  if (components > 4 && size < 4)
    return name + ": a matrix of small integers is not read";
  const bool normalized = booleanOr(accessor, "normalized", false);
  const std::uint64_t count = countEntry->get<std::uint64_t>();
  const std::size_t elementSize = static_cast<std::size_t>(size) * components;

  Run run;
  const bool hasView = accessor.contains("bufferView");
  if (hasView) {
    const std::string problem =
        locate(container, accessor["bufferView"], unsignedOr(accessor, "byteOffset", 0),
               count, elementSize, true, run);
    if (!problem.empty()) return name + ": " + problem;
  }
  const auto sparse = accessor.find("sparse");
  // An accessor without a view is zeros, which only a sparse one may
  // replace; its count alone must not decide what is allocated.
  if (!hasView && count * static_cast<std::uint64_t>(components) > kMostZeros) {
    return name + " asks for " + std::to_string(count) + " elements of nothing";
  }
  out.count = static_cast<std::size_t>(count);
  out.components = components;
  out.values.assign(out.count * static_cast<std::size_t>(components), 0.0F);
  if (hasView) {
    for (std::size_t i = 0; i < out.count; ++i) {
      const std::uint8_t* element = run.first + i * run.stride;
      for (int c = 0; c < components; ++c) {
        out.values[i * static_cast<std::size_t>(components) +
                   static_cast<std::size_t>(c)] =
            component(
                element + static_cast<std::size_t>(c) * static_cast<std::size_t>(size),
                type, normalized);
      }
    }
  }
  if (sparse == accessor.end()) return {};

  // Sparse: count replacements, each an index into the elements and a value.
  const Json& s = *sparse;
  if (!s.is_object() || !s.contains("count") || !isNonNegative(s["count"]) ||
      !s.contains("indices") || !s.contains("values")) {
    return name + ": its sparse part is incomplete";
  }
  const std::uint64_t replaced = s["count"].get<std::uint64_t>();
  const Json& indices = s["indices"];
  const Json& values = s["values"];
  if (!indices.is_object() || !values.is_object() || !indices.contains("bufferView") ||
      !values.contains("bufferView")) {
    return name + ": its sparse part is incomplete";
  }
  const int indexType = componentTypeOf(integerOr(indices, "componentType", 0));
  const int indexSize = componentSize(indexType);
  if (indexSize == 0 || indexType == kFloat || indexType == kByte ||
      indexType == kShort) {
    return name + ": its sparse indices are not unsigned integers";
  }
  Run indexRun;
  Run valueRun;
  std::string problem =
      locate(container, indices["bufferView"], unsignedOr(indices, "byteOffset", 0),
             replaced, static_cast<std::size_t>(indexSize), false, indexRun);
  if (problem.empty()) {
    problem = locate(container, values["bufferView"], unsignedOr(values, "byteOffset", 0),
                     replaced, elementSize, false, valueRun);
  }
  if (!problem.empty()) return name + ": sparse: " + problem;
  for (std::size_t r = 0; r < replaced; ++r) {
    const auto at = static_cast<std::uint64_t>(
        component(indexRun.first + r * indexRun.stride, indexType, false));
    if (at >= out.count) return name + ": a sparse index is beyond its count";
    for (int c = 0; c < components; ++c) {
      out.values[static_cast<std::size_t>(at) * static_cast<std::size_t>(components) +
                 static_cast<std::size_t>(c)] =
          component(valueRun.first + r * valueRun.stride +
                        static_cast<std::size_t>(c) * static_cast<std::size_t>(size),
                    type, normalized);
    }
  }
  return {};
}

std::string readIntegers(const Container& container, const Json& index,
                         std::vector<std::uint32_t>& out, int& components) {
  AccessorValues values;
  const std::string problem = readAccessor(container, index, values);
  if (!problem.empty()) return problem;
  const Json& accessor = container.json["accessors"][index.get<std::size_t>()];
  if (integerOr(accessor, "componentType", kFloat) == kFloat ||
      booleanOr(accessor, "normalized", false)) {
    return "accessor " + index.dump() + " does not hold whole numbers";
  }
  // Unsigned 32-bit values beyond 2^24 lose their last bits as floats: an
  // index that far would name another vertex than the file's.
  constexpr float kExactFloats = 16777216.0F;
  if (std::any_of(values.values.begin(), values.values.end(),
                  [](float v) { return v >= kExactFloats; })) {
    return "accessor " + index.dump() + " holds whole numbers of 2^24 or more";
  }
  out.resize(values.values.size());
  for (std::size_t i = 0; i < out.size(); ++i)
    out[i] = static_cast<std::uint32_t>(std::max(values.values[i], 0.0F));
  components = values.components;
  return {};
}

std::size_t addFloatAccessor(Container& container, const std::vector<float>& values,
                             const char* type, int components, AccessorUse use,
                             const char* name) {
  Json accessor = Json::object();
  if (name != nullptr) accessor["name"] = name;
  accessor["bufferView"] =
      addView(container, values.data(), values.size() * sizeof(float),
              use == AccessorUse::vertices ? kArrayBuffer : 0);
  accessor["componentType"] = kFloat;
  accessor["count"] = values.size() / static_cast<std::size_t>(components);
  accessor["type"] = type;
  Json low = Json::array();
  Json high = Json::array();
  for (int c = 0; c < components; ++c) {
    float least = std::numeric_limits<float>::infinity();
    float most = -least;
    for (std::size_t i = static_cast<std::size_t>(c); i < values.size();
         i += static_cast<std::size_t>(components)) {
      least = std::min(least, values[i]);
      most = std::max(most, values[i]);
    }
    low.push_back(least);
    high.push_back(most);
  }
  if (!values.empty()) {
    accessor["min"] = std::move(low);
    accessor["max"] = std::move(high);
  }
  Json& accessors = arrayMember(container.json, "accessors");
  accessors.push_back(std::move(accessor));
  return accessors.size() - 1;
}

std::size_t addJointAccessor(Container& container,
                             const std::vector<std::uint16_t>& joints) {
  Json accessor = Json::object();
  accessor["bufferView"] = addView(container, joints.data(),
                                   joints.size() * sizeof(std::uint16_t), kArrayBuffer);
  accessor["componentType"] = kUnsignedShort;
  accessor["count"] = joints.size() / 4;
  accessor["type"] = "VEC4";
  Json& accessors = arrayMember(container.json, "accessors");
  accessors.push_back(std::move(accessor));
  return accessors.size() - 1;
}

std::size_t addIndexAccessor(Container& container,
                             const std::vector<std::uint32_t>& indices) {
  Json accessor = Json::object();
  accessor["bufferView"] =
      addView(container, indices.data(), indices.size() * sizeof(std::uint32_t),
              kElementArrayBuffer);
  accessor["componentType"] = kUnsignedInt;
  accessor["count"] = indices.size();
  accessor["type"] = "SCALAR";
  Json& accessors = arrayMember(container.json, "accessors");
  accessors.push_back(std::move(accessor));
  return accessors.size() - 1;
}

}  // namespace jolvent::workbench::gltf
