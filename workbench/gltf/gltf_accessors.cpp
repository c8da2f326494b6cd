/*
 * Reads glTF accessors out of a container's JSON and binary buffers as floats, and appends new
 * accessors with their buffer views when writing. Reading goes through layoutOf, which checks the
 * accessor's fields (readFields), its run in a buffer view (locate) and its sparse part
 * (sparseLayout) with overflow-checked Size sums before anything is allocated; decode then fills
 * the values. wholeNumbersOf turns decoded values into exact unsigned integers. The writers append
 * bytes to the last buffer through addView and keep its byteLength in step.
 */
#include "workbench/gltf/gltf_accessors.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "workbench/gltf/gltf_json.h"
#include "workbench/gltf/gltf_size.h"

namespace jolvent::workbench::gltf {

namespace {

// glTF's componentType codes; componentTypeOf passes anything in this range, and a code inside it
// that is not one of these gets size 0 and is refused in readFields.
constexpr int kByte = 5120;
constexpr int kUnsignedByte = 5121;
constexpr int kShort = 5122;
constexpr int kUnsignedShort = 5123;
constexpr int kUnsignedInt = 5125;
constexpr int kFloat = 5126;

// glTF's bufferView target values for vertex attributes and for indices.
constexpr int kArrayBuffer = 34962;
constexpr int kElementArrayBuffer = 34963;

// The component type a file gives, or 0 for none of glTF's: a value beyond
// an int is not cut down to one that happens to be.
int componentTypeOf(std::int64_t value) {
  return value >= kByte && value <= kFloat ? static_cast<int>(value) : 0;
}

// Bytes per component, 0 for a type that is not glTF's, which callers take as a refusal.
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

// Components per element: MAT2 is four numbers, MAT3 nine and MAT4 sixteen; 0 for an unknown type.
int componentsOf(const std::string& type) {
  if (type == "SCALAR") return 1;
  if (type == "VEC2") return 2;
  if (type == "VEC3") return 3;
  if (type == "VEC4" || type == "MAT2") return 4;
  if (type == "MAT3") return 9;
  if (type == "MAT4") return 16;
  return 0;
}

// Reads through memcpy, so the bytes need no alignment. Normalized signed values are held at -1: a
// byte of -128 gives -128/127 ≈ -1.008, which becomes -1.0. A normalized unsigned byte of 200
// gives 200/255 ≈ 0.784.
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

// A member that is missing, or not accepted by isNonNegative, gives the fallback.
std::uint64_t unsignedOr(const Json& object, const char* key, std::uint64_t fallback) {
  const Json* found = memberOf(object, key);
  return found != nullptr && isNonNegative(*found) ? found->get<std::uint64_t>()
                                                   : fallback;
}

// A sparse accessor's index, exactly: through a float one beyond 2^24
// would name a neighbour.
std::uint64_t indexAt(const std::uint8_t* at, int type) {
  // sparseLayout admits only the three unsigned index types, so the last case reads an unsigned
  // int.
  if (type == kUnsignedByte) return *at;
  if (type == kUnsignedShort) {
    std::uint16_t v = 0;
    std::memcpy(&v, at, 2);
    return v;
  }
  std::uint32_t v = 0;
  std::memcpy(&v, at, 4);
  return v;
}

// Where a run of elements lies: the first, and the step to the next.
struct Run {
  const std::uint8_t* first = nullptr;
  std::uint64_t stride = 0;
};

// The run of count elements of elementSize from offset into a buffer view,
// checked to lie in the view, and the view in its buffer, whoever made the
// container.
std::string locate(const Container& container, const Json& viewIndex,
                   std::uint64_t offset, std::uint64_t count, std::uint64_t elementSize,
                   bool strided, Run& run) {
  const Json& views = arrayOf(container.json, "bufferViews");
  if (!isIndexInto(viewIndex, views)) return "its buffer view does not exist";
  const Json& view = views[viewIndex.get<std::size_t>()];
  // A view without a buffer falls back to buffers.size(), which the next check refuses.
  const std::uint64_t buffer = unsignedOr(view, "buffer", container.buffers.size());
  if (buffer >= container.buffers.size())
    return "its buffer view's buffer does not exist";
  const Bytes& bytes = container.buffers[static_cast<std::size_t>(buffer)];
  const Size viewOffset(unsignedOr(view, "byteOffset", 0), "its view's byteOffset");
  const Size viewLength(unsignedOr(view, "byteLength", 0), "byteLength");
  // The view must lie within its buffer before anything in it is located.
  const Size viewEnd = viewOffset.plus(viewLength);
  if (viewEnd.overflows()) return viewEnd.overflow();
  if (viewEnd.value() > bytes.size()) return "its buffer view reaches beyond its buffer";
  // Only an accessor's own run honours byteStride; sparse indices and values pass strided false
  // and are packed.
  const std::uint64_t stride = strided ? unsignedOr(view, "byteStride", 0) : 0;
  // Stride 0 means packed. Example: a float VEC3 is 12 bytes, so stride 0 becomes 12, and a stride
  // of 8 is refused.
  run.stride = stride != 0 ? stride : elementSize;
  if (run.stride < elementSize)
    return "its buffer view's stride is narrower than an element";
  Size end(offset, "byteOffset");
  // The last element needs only its own size, not a whole stride: offset 4, stride 16, count 3 and
  // element 12 end at 4 + 32 + 12 = 48. With count 0 the end is the offset alone.
  if (count > 0) {
    end = end.plus(Size(run.stride, "stride")
                       .times(Size(count - 1, "(count - 1)"))
                       .plus(Size(elementSize, "element size")));
  }
  if (end.overflows()) return end.overflow();
  // The offset counts from the view's start, so the run is held to the view's length; the view was
  // already held within the buffer.
  if (end.value() > viewLength.value()) return "reaches beyond its buffer view";
  // The run points into the container's buffer, so a layout must be decoded while those buffers
  // are unchanged.
  run.first = bytes.data() + viewOffset.value() + offset;
  return {};
}

// An accessor's numbers located and sized, every size checked, before any
// is read or allocated.
struct Layout {
  std::string name;  // "accessor 3"
  int type = 0;      // component type
  int size = 0;      // bytes a component
  int components = 0;
  bool normalized = false;
  std::uint64_t count = 0;
  std::uint64_t numbers = 0;  // count × components
  bool hasView = false;
  Run run;
  // Sparse: replaced elements, their indices and values.
  std::uint64_t replaced = 0;
  int indexType = 0;
  Run indices;
  Run values;
};

// Checks the sparse count and both buffer views, then locates the indices and the values as packed
// runs of replaced elements each.
std::string sparseLayout(const Container& container, const Json& sparse, Layout& out) {
  const Json* count = memberOf(sparse, "count");
  const Json& indices = objectOf(sparse, "indices");
  const Json& values = objectOf(sparse, "values");
  if (count == nullptr || !isNonNegative(*count) || !indices.contains("bufferView") ||
      !values.contains("bufferView")) {
    return out.name + ": its sparse part is incomplete";
  }
  out.replaced = count->get<std::uint64_t>();
  // A missing componentType reads as 0 and is refused with the other non-unsigned types.
  out.indexType = componentTypeOf(integerOr(indices, "componentType", 0));
  if (out.indexType != kUnsignedByte && out.indexType != kUnsignedShort &&
      out.indexType != kUnsignedInt) {
    return out.name + ": its sparse indices are not unsigned integers";
  }
  // Each replacement value is a whole element of the accessor: component size times components.
  const auto elementSize =
      static_cast<std::uint64_t>(out.size) * static_cast<std::uint64_t>(out.components);
  std::string problem =
      locate(container, indices["bufferView"], unsignedOr(indices, "byteOffset", 0),
             out.replaced, static_cast<std::uint64_t>(componentSize(out.indexType)),
             false, out.indices);
  if (problem.empty()) {
    problem = locate(container, values["bufferView"], unsignedOr(values, "byteOffset", 0),
                     out.replaced, elementSize, false, out.values);
  }
  if (!problem.empty()) return out.name + ": sparse: " + problem;
  return {};
}

// The accessor's component type, type and count, checked, and how many
// numbers they make.
std::string readFields(const Json& accessor, Layout& out) {
  // Each field is checked for presence and kind before any is converted, so a string count or a
  // missing type is refused here.
  const Json* typeEntry = memberOf(accessor, "componentType");
  const Json* shapeEntry = memberOf(accessor, "type");
  const Json* countEntry = memberOf(accessor, "count");
  if (typeEntry == nullptr || !typeEntry->is_number_integer() || shapeEntry == nullptr ||
      !shapeEntry->is_string() || countEntry == nullptr || !isNonNegative(*countEntry)) {
    return out.name + " lacks its componentType, type or count";
  }
  out.type = componentTypeOf(typeEntry->get<std::int64_t>());
  out.size = componentSize(out.type);
  out.components = componentsOf(shapeEntry->get<std::string>());
  if (out.size == 0)
    return out.name + ": component type " + typeEntry->dump() + " is not glTF's";
  if (out.components == 0)
    return out.name + ": type " + shapeEntry->dump() + " is not glTF's";
  // Matrices of more than four numbers (MAT3, MAT4) with byte or short components are refused;
  // MAT2 and vectors of any type are read.
  if (out.components > 4 && out.size < 4)
    return out.name + ": a matrix of small integers is not read";
  out.normalized = booleanOr(accessor, "normalized", false);
  out.count = countEntry->get<std::uint64_t>();
  // count × components is the number of floats decode allocates, so its overflow is refused here.
  const Size numbers =
      Size(out.count, "count")
          .times(Size(static_cast<std::uint64_t>(out.components), "components"));
  if (numbers.overflows()) return numbers.refusal(out.name);
  out.numbers = numbers.value();
  return {};
}

// The accessor's fields, then where its numbers lie: in its buffer view,
// else zeros, and its sparse part.
std::string layoutOf(const Container& container, const Json& index, Layout& out) {
  const Json& accessors = arrayOf(container.json, "accessors");
  // The index is checked against the accessors array before it is used in the name or to look the
  // accessor up.
  if (!isIndexInto(index, accessors))
    return "accessor " + index.dump() + " does not exist";
  out.name = "accessor " + index.dump();
  const Json& accessor = accessors[index.get<std::size_t>()];
  if (!accessor.is_object()) return out.name + " is not an object";
  if (std::string problem = readFields(accessor, out); !problem.empty()) return problem;
  // Without a buffer view the elements are zeros, but the count still sizes the allocation, hence
  // the kMostZeros limit below.
  out.hasView = accessor.contains("bufferView");
  if (out.hasView) {
    const std::string problem = locate(
        container, accessor["bufferView"], unsignedOr(accessor, "byteOffset", 0),
        out.count,
        static_cast<std::uint64_t>(out.size) * static_cast<std::uint64_t>(out.components),
        true, out.run);
    if (!problem.empty()) return out.name + ": " + problem;
  } else if (out.numbers > kMostZeros) {
    // Zeros, which only a sparse part may replace: its count alone must
    // not decide what is allocated.
    return out.name + " asks for " + std::to_string(out.count) + " elements of nothing";
  }
  // A sparse member that is present must be an object; one that is absent ends the layout.
  if (!accessor.contains("sparse")) return {};
  if (!accessor["sparse"].is_object())
    return out.name + ": its sparse part is incomplete";
  return sparseLayout(container, accessor["sparse"], out);
}

// The numbers of a layout; each index below stays within the bounds its
// checked sizes gave.
std::string decode(const Layout& layout, AccessorValues& out) {
  // Values start as zeros, so an accessor without a view reads as 0 except where sparse elements
  // replace it.
  out.count = static_cast<std::size_t>(layout.count);
  out.components = layout.components;
  // Only integer types that are not normalized hold whole numbers, which wholeNumbersOf requires.
  out.wholeNumbers = layout.type != kFloat && !layout.normalized;
  out.values.assign(static_cast<std::size_t>(layout.numbers), 0.0F);
  const auto components = static_cast<std::size_t>(layout.components);
  const auto size = static_cast<std::size_t>(layout.size);
  // Writes element at, one component at a time, from its bytes at first.
  const auto element = [&](const std::uint8_t* first, std::size_t at) {
    for (std::size_t c = 0; c < components; ++c) {
      out.values[at * components + c] =
          component(first + c * size, layout.type, layout.normalized);
    }
  };
  if (layout.hasView) {
    for (std::size_t i = 0; i < out.count; ++i)
      element(layout.run.first + i * layout.run.stride, i);
  }
  for (std::size_t r = 0; r < layout.replaced; ++r) {
    const std::uint64_t at =
        indexAt(layout.indices.first + r * layout.indices.stride, layout.indexType);
    // Sparse indices are data, so each is bounded at decode time: with count 10, index 10 is
    // refused. A repeated index takes the later value, as the loop writes in order.
    if (at >= layout.count) return layout.name + ": a sparse index is beyond its count";
    element(layout.values.first + r * layout.values.stride, static_cast<std::size_t>(at));
  }
  return {};
}

// Creates the first buffer and its JSON entry when there is none, then appends the data to the
// last buffer and returns what appendTo gives for the new view, which callers store as the
// accessor's bufferView.
std::size_t addView(Container& container, const void* data, std::size_t size,
                    int target) {
  if (container.buffers.empty()) {
    container.buffers.emplace_back();
    appendTo(container.json, "buffers", Json{{"byteLength", 0}});
  }
  Bytes& bytes = container.buffers.back();
  while (bytes.size() % 4 != 0) bytes.push_back(0);
  Json view = Json::object();
  view["buffer"] = container.buffers.size() - 1;
  view["byteOffset"] = bytes.size();
  view["byteLength"] = size;
  // Target 0 leaves the view without a target.
  if (target != 0) view["target"] = target;
  const auto* first = static_cast<const std::uint8_t*>(data);
  bytes.insert(bytes.end(), first, first + size);
  // The buffer's byteLength counts the padding and the new data.
  container.json["buffers"][container.buffers.size() - 1]["byteLength"] = bytes.size();
  return appendTo(container.json, "bufferViews", std::move(view));
}

}  // namespace

// Sizes an accessor through the same checks as readAccessor without decoding or allocating its
// values; on failure out stays zeroed.
std::string accessorSize(const Container& container, const Json& index,
                         AccessorSize& out) {
  out = AccessorSize{};
  Layout layout;
  std::string problem = layoutOf(container, index, layout);
  if (problem.empty()) out = {layout.count, layout.components, layout.numbers};
  return problem;
}

std::string readAccessor(const Container& container, const Json& index,
                         AccessorValues& out) {
  out = AccessorValues{};
  Layout layout;
  std::string problem = layoutOf(container, index, layout);
  if (problem.empty()) problem = decode(layout, out);
  // On any failure out is cleared, so values decode wrote before refusing a sparse index are not
  // left behind.
  if (!problem.empty()) out = AccessorValues{};
  return problem;
}

// components is set only when every check passed; otherwise it stays 0 and out stays empty.
std::string readIntegers(const Container& container, const Json& index,
                         std::vector<std::uint32_t>& out, int& components) {
  out.clear();
  components = 0;
  AccessorValues values;
  std::string problem = readAccessor(container, index, values);
  if (problem.empty()) problem = wholeNumbersOf(values, index, out);
  if (problem.empty()) components = values.components;
  return problem;
}

std::string wholeNumbersOf(const AccessorValues& values, const Json& index,
                           std::vector<std::uint32_t>& out) {
  out.clear();
  if (!values.wholeNumbers)
    return "accessor " + index.dump() + " does not hold whole numbers";
  // Unsigned 32-bit values beyond 2^24 lose their last bits as floats: an
  // index that far would name another vertex than the file's.
  constexpr float kExactFloats = 16777216.0F;
  // Values are refused from 2^24 up, the first whole number past which floats no longer hold every
  // integer.
  if (std::any_of(values.values.begin(), values.values.end(),
                  [](float v) { return v >= kExactFloats; })) {
    return "accessor " + index.dump() + " holds whole numbers of 2^24 or more";
  }
  out.resize(values.values.size());
  for (std::size_t i = 0; i < out.size(); ++i)
    out[i] = static_cast<std::uint32_t>(std::max(values.values[i], 0.0F));
  return {};
}

// Appends the floats as a tightly packed view and describes them as count = values.size() /
// components elements of type, with a vertex target only for vertex data.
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
  // Per-component bounds by stepping over elements: values {1,5,2, 3,0,4} with three components
  // give min [1,0,2] and max [3,5,4].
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
  // Empty values would leave the bounds at ±infinity, so min and max are then left out.
  if (!values.empty()) {
    accessor["min"] = std::move(low);
    accessor["max"] = std::move(high);
  }
  return appendTo(container.json, "accessors", std::move(accessor));
}

// The joints are flat, four to a vertex, written as VEC4 unsigned shorts with count =
// joints.size() / 4.
std::size_t addJointAccessor(Container& container,
                             const std::vector<std::uint16_t>& joints) {
  Json accessor = Json::object();
  accessor["bufferView"] = addView(container, joints.data(),
                                   joints.size() * sizeof(std::uint16_t), kArrayBuffer);
  accessor["componentType"] = kUnsignedShort;
  accessor["count"] = joints.size() / 4;
  accessor["type"] = "VEC4";
  return appendTo(container.json, "accessors", std::move(accessor));
}

// Indices are written as unsigned int SCALARs in a view targeted at element arrays, one element
// each.
std::size_t addIndexAccessor(Container& container,
                             const std::vector<std::uint32_t>& indices) {
  Json accessor = Json::object();
  accessor["bufferView"] =
      addView(container, indices.data(), indices.size() * sizeof(std::uint32_t),
              kElementArrayBuffer);
  accessor["componentType"] = kUnsignedInt;
  accessor["count"] = indices.size();
  accessor["type"] = "SCALAR";
  return appendTo(container.json, "accessors", std::move(accessor));
}

}  // namespace jolvent::workbench::gltf
