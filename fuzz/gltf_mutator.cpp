#include "fuzz/gltf_mutator.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <limits>
#include <random>
#include <string>
#include <utility>

#include "workbench/gltf/gltf_container.h"

namespace jolvent::fuzz {

namespace {

using workbench::gltf::Bytes;
using workbench::gltf::Json;

constexpr std::uint32_t kGlbMagic = 0x46546C67;  // "glTF"
constexpr std::uint32_t kJsonChunk = 0x4E4F534A;
constexpr std::uint32_t kBinChunk = 0x004E4942;

struct Document {
  Json json;
  Bytes bin;
  bool binary = false;
};

std::uint32_t wordAt(const std::uint8_t* data, std::size_t at) {
  std::uint32_t value = 0;
  std::memcpy(&value, data + at, sizeof value);
  return value;
}

void appendWord(Bytes& out, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

// A .glb's two chunks as they stand, with no check beyond their bounds.
bool splitGlb(const std::uint8_t* data, std::size_t size, std::string& json, Bytes& bin) {
  if (size < 20 || wordAt(data, 0) != kGlbMagic) return false;
  std::size_t at = 12;
  while (at + 8 <= size) {
    const std::size_t length = wordAt(data, at);
    const std::uint32_t type = wordAt(data, at + 4);
    if (length > size - at - 8) return false;
    const std::uint8_t* chunk = data + at + 8;
    if (type == kJsonChunk && json.empty()) json.assign(chunk, chunk + length);
    if (type == kBinChunk && bin.empty()) bin.assign(chunk, chunk + length);
    at += 8 + length;
  }
  return !json.empty();
}

bool parse(const std::uint8_t* data, std::size_t size, std::minstd_rand& random,
           Document& out) {
  std::string text;
  if (splitGlb(data, size, text, out.bin)) {
    out.binary = true;
  } else {
    // Half the time a .gltf whose buffers are all data URIs becomes a .glb,
    // so that its bytes can change too.
    workbench::gltf::Container container;
    const Bytes file(data, data + size);
    const auto noFiles = [](const std::string&, std::uint64_t, Bytes&) {
      return std::string("no files");
    };
    const bool toGlb = random() % 2 == 0 &&
                       workbench::gltf::readContainer(file, noFiles, container).empty();
    const Bytes glb = toGlb ? workbench::gltf::encodeGlb(container) : Bytes{};
    if (toGlb && splitGlb(glb.data(), glb.size(), text, out.bin))
      out.binary = true;
    else
      text.assign(data, data + size);
  }
  out.json = Json::parse(text, nullptr, false);
  return !out.json.is_discarded() && out.json.is_object();
}

Bytes encode(const Document& document) {
  std::string json = document.json.dump(-1, ' ', false, Json::error_handler_t::replace);
  if (!document.binary) return Bytes(json.begin(), json.end());
  while (json.size() % 4 != 0) json.push_back(' ');
  Bytes bin = document.bin;
  while (bin.size() % 4 != 0) bin.push_back(0);
  Bytes out;
  appendWord(out, kGlbMagic);
  appendWord(out, 2);
  appendWord(out, static_cast<std::uint32_t>(12 + 8 + json.size() +
                                             (bin.empty() ? 0 : 8 + bin.size())));
  appendWord(out, static_cast<std::uint32_t>(json.size()));
  appendWord(out, kJsonChunk);
  out.insert(out.end(), json.begin(), json.end());
  if (!bin.empty()) {
    appendWord(out, static_cast<std::uint32_t>(bin.size()));
    appendWord(out, kBinChunk);
    out.insert(out.end(), bin.begin(), bin.end());
  }
  return out;
}

// A value somewhere in the JSON, with the names that tell what it is.
struct Place {
  Json* value;
  std::string key;     // its member name, or its array's
  std::string parent;  // the member name one level up
  std::string top;     // the root's member it lies under
};

void collect(Json& value, const std::string& key, const std::string& parent,
             const std::string& top, std::vector<Place>& out) {
  out.push_back({&value, key, parent, top});
  if (value.is_object()) {
    for (auto& [name, member] : value.items())
      collect(member, name, key, top.empty() ? name : top, out);
  } else if (value.is_array()) {
    for (Json& element : value) collect(element, key, parent, top, out);
  }
}

// A member that is a count, offset or index: fallback when it is absent or
// anything but a whole number from 0 to 2^32.
std::uint64_t unsignedOf(const Json& object, const char* name, std::uint64_t fallback) {
  const auto found = object.find(name);
  if (found == object.end() || !found->is_number_unsigned()) return fallback;
  return std::min<std::uint64_t>(found->get<std::uint64_t>(), std::uint64_t{1} << 32);
}

std::size_t countOf(const Json& json, const char* name) {
  const auto found = json.find(name);
  return found != json.end() && found->is_array() ? found->size() : 0;
}

// The root array an integer at place indexes, or "" for none.
std::string referenceTarget(const Place& place) {
  const std::string& key = place.key;
  if (key == "indices" || key == "inverseBindMatrices" || key == "input" ||
      key == "output" || place.parent == "attributes" || place.parent == "targets")
    return place.top == "animations" || place.top == "meshes" || place.top == "skins"
               ? "accessors"
               : "";
  if (key == "bufferView") return "bufferViews";
  if (key == "buffer") return "buffers";
  if (key == "mesh") return "meshes";
  if (key == "skin") return "skins";
  if (key == "camera") return "cameras";
  if (key == "material") return "materials";
  if (key == "source") return "images";
  if (key == "index") return "textures";
  if (key == "scene") return "scenes";
  if (key == "sampler") return place.top == "animations" ? "" : "samplers";
  if (key == "children" || key == "joints" || key == "skeleton" || key == "node" ||
      (key == "nodes" && place.top == "scenes"))
    return "nodes";
  return "";
}

class Mutator {
public:
  Mutator(Document& document, unsigned seed) : document_(document), random_(seed) {}

  void run() {
    using Step = void (Mutator::*)();
    // References come up twice as often: most faults lie behind them.
    static constexpr Step kSteps[] = {&Mutator::number,       &Mutator::reference,
                                      &Mutator::reference,    &Mutator::enumeration,
                                      &Mutator::structure,    &Mutator::elementBytes,
                                      &Mutator::sameKindSwap, &Mutator::wrappingSize,
                                      &Mutator::imageInAFile, &Mutator::sharedZeros};
    const int count = 1 + static_cast<int>(random_() % 3);
    for (int i = 0; i < count; ++i) {
      (this->*kSteps[below(std::size(kSteps))])();
    }
  }

private:
  std::size_t below(std::size_t n) { return n == 0 ? 0 : random_() % n; }
  template <typename T>
  const T& oneOf(const std::vector<T>& values) {
    return values[below(values.size())];
  }

  std::vector<Place> places() {
    std::vector<Place> out;
    collect(document_.json, "", "", "", out);
    return out;
  }

  // Any number: towards the limits of sizes and offsets, or near itself.
  Json numberFor(const Json& old) {
    const double v = old.is_number() ? old.get<double>() : 0.0;
    const std::uint64_t u = old.is_number_integer() ? old.get<std::uint64_t>() : 0;
    switch (random_() % 4) {
      case 0:
        return oneOf<Json>({0,
                            1,
                            -1,
                            2,
                            3,
                            4,
                            16,
                            255,
                            256,
                            65535,
                            65536,
                            std::int64_t{0x7FFFFFFF},
                            std::int64_t{0x80000000},
                            std::int64_t{0xFFFFFFFF},
                            std::int64_t{0x100000000},
                            std::int64_t{0x100000004},
                            std::int64_t{1} << 53,
                            std::uint64_t{1} << 63,
                            std::numeric_limits<std::uint64_t>::max(),
                            std::numeric_limits<std::int64_t>::min()});
      case 1:
        // In unsigned arithmetic, where a wrap is no fault of the mutator.
        return static_cast<std::int64_t>(oneOf<std::uint64_t>(
            {u + 1, u - 1, u * 2, u / 2, u + 4, u - 4, u * 0x10001, 0 - u}));
      case 2:
        return oneOf<Json>({0.5, -0.0, 1e-45, 1e10, 3601.0, 120000.0, 1e38, 3.4e38,
                            1.7e308, -1e38, v * 1000.0, -v, v + 1e-3});
      default:
        return static_cast<std::int64_t>(random_() % 4096) - 16;
    }
  }

  void number() {
    std::vector<Place> numbers;
    for (const Place& place : places())
      if (place.value->is_number()) numbers.push_back(place);
    if (numbers.empty()) return;
    Json& value = *oneOf(numbers).value;
    value = numberFor(value);
  }

  void reference() {
    std::vector<std::pair<Json*, std::string>> references;
    for (const Place& place : places()) {
      if (!place.value->is_number_integer()) continue;
      std::string target = referenceTarget(place);
      if (!target.empty()) references.emplace_back(place.value, std::move(target));
    }
    if (references.empty()) return;
    const auto& [value, target] = oneOf(references);
    const auto n = static_cast<std::int64_t>(countOf(document_.json, target.c_str()));
    switch (random_() % 4) {
      case 0:
        *value = n;
        break;
      case 1:
        *value =
            oneOf<Json>({-1, n + 1, std::int64_t{0x7FFFFFFF}, std::uint64_t{1} << 63});
        break;
      default:
        *value = n == 0 ? 0 : static_cast<std::int64_t>(below(n));
        break;
    }
  }

  void enumeration() {
    std::vector<Place> enums;
    for (const Place& place : places()) {
      const std::string& key = place.key;
      if (key == "componentType" || key == "type" || key == "interpolation" ||
          key == "path" || key == "target" || key == "mode" || key == "normalized" ||
          key == "byteStride" || key == "minVersion" || key == "version")
        enums.push_back(place);
    }
    if (enums.empty()) return;
    const Place& place = oneOf(enums);
    Json& value = *place.value;
    const std::string& key = place.key;
    if (key == "componentType")
      value = oneOf<Json>({5120, 5121, 5122, 5123, 5125, 5126, 5124, 5130, 0});
    else if (key == "type" && value.is_string())
      value =
          oneOf<Json>({"SCALAR", "VEC2", "VEC3", "VEC4", "MAT2", "MAT3", "MAT4", "VEC5"});
    else if (key == "interpolation")
      value = oneOf<Json>({"LINEAR", "STEP", "CUBICSPLINE", "linear", ""});
    else if (key == "path")
      value = oneOf<Json>({"translation", "rotation", "scale", "weights", "pointer"});
    else if (key == "target" && value.is_number())
      value = oneOf<Json>({34962, 34963, 0, 1});
    else if (key == "mode")
      value = oneOf<Json>({0, 1, 2, 3, 4, 5, 6, 7});
    else if (key == "normalized")
      value = !(value.is_boolean() && value.get<bool>());
    else if (key == "byteStride")
      value =
          oneOf<Json>({0, 1, 3, 4, 8, 12, 16, 28, 252, 256, std::int64_t{0x80000000}});
    else if (key == "minVersion" || key == "version")
      value = oneOf<Json>({"2.0", "2.1", "3.0", "1.0", "2", "2.0.1"});
  }

  // An element of a root array doubled or dropped, or a member removed.
  void structure() {
    static const std::vector<std::string> arrays = {
        "accessors",  "bufferViews", "buffers", "nodes", "skins",
        "animations", "meshes",      "images",  "scenes"};
    const std::string& name = oneOf(arrays);
    const auto found = document_.json.find(name);
    switch (random_() % 4) {
      case 0:
        if (found != document_.json.end() && found->is_array() && !found->empty())
          found->push_back((*found)[below(found->size())]);
        break;
      case 1:
        if (found != document_.json.end() && found->is_array() && !found->empty())
          found->erase(found->begin() +
                       static_cast<std::ptrdiff_t>(below(found->size())));
        break;
      case 2:
        sparse();
        break;
      default: {
        std::vector<Json*> objects;
        for (const Place& place : places())
          if (place.value->is_object() && !place.value->empty())
            objects.push_back(place.value);
        if (objects.empty()) return;
        Json& object = *oneOf(objects);
        auto member = object.begin();
        std::advance(member, static_cast<std::ptrdiff_t>(below(object.size())));
        object.erase(member.key());
      }
    }
  }

  // A sparse part on an accessor, over views the document has.
  void sparse() {
    const std::size_t accessors = countOf(document_.json, "accessors");
    const std::size_t views = countOf(document_.json, "bufferViews");
    if (accessors == 0 || views == 0) return;
    Json& accessor = document_.json["accessors"][below(accessors)];
    if (!accessor.is_object()) return;
    accessor["sparse"] = {{"count", oneOf<Json>({1, 2, 3, std::int64_t{0x40000000}})},
                          {"indices",
                           {{"bufferView", below(views)},
                            {"componentType", oneOf<Json>({5121, 5123, 5125})},
                            {"byteOffset", oneOf<Json>({0, 4})}}},
                          {"values", {{"bufferView", below(views)}, {"byteOffset", 0}}}};
  }

  // A member of one object set to the same member of another of its array:
  // a count, offset or type that belongs to a neighbour.
  void sameKindSwap() {
    static const std::vector<std::string> arrays = {"accessors", "bufferViews", "nodes",
                                                    "skins"};
    const auto found = document_.json.find(oneOf(arrays));
    if (found == document_.json.end() || !found->is_array() || found->size() < 2) return;
    Json& to = (*found)[below(found->size())];
    const Json& from = (*found)[below(found->size())];
    if (!to.is_object() || !from.is_object() || from.empty()) return;
    auto member = from.begin();
    std::advance(member, static_cast<std::ptrdiff_t>(below(from.size())));
    to[member.key()] = member.value();
  }

  // A count, offset, length or stride whose product with an element's size,
  // or sum with another offset, wraps 64 (or 32) bits.
  void wrappingSize() {
    static const std::vector<std::pair<std::string, std::string>> fields = {
        {"accessors", "count"},        {"accessors", "byteOffset"},
        {"bufferViews", "byteLength"}, {"bufferViews", "byteOffset"},
        {"bufferViews", "byteStride"}, {"buffers", "byteLength"}};
    const auto& [array, field] = oneOf(fields);
    const std::size_t n = countOf(document_.json, array.c_str());
    if (n == 0) return;
    Json& object = document_.json[array][below(n)];
    if (!object.is_object()) return;
    const bool sparse =
        random_() % 4 == 0 && object.contains("sparse") && object["sparse"].is_object();
    // 2^64 over the sizes of elements: 1, 2, 4, 8, 12, 16, 36, 64 bytes.
    const Json value = oneOf<Json>(
        {std::uint64_t{1} << 63, std::uint64_t{1} << 62, std::uint64_t{1} << 61,
         std::uint64_t{1} << 60, std::uint64_t{0x1555555555555556},
         std::uint64_t{1} << 59, std::uint64_t{0x71C71C71C71C71D}, std::uint64_t{1} << 58,
         std::uint64_t{1} << 30, std::uint64_t{0x40000001},
         std::numeric_limits<std::uint64_t>::max(),
         std::numeric_limits<std::uint64_t>::max() - 3});
    if (sparse) {
      object["sparse"]["count"] = value;
      return;
    }
    // Zeros (an accessor without a view) have no view's length to stop them.
    // (Erased before the member is set: erasing moves an ordered object's
    // members.)
    if (field == "count" && random_() % 2 == 0) {
      object.erase("bufferView");
      object.erase("byteOffset");
    }
    object[field] = value;
  }

  // An image read from a file beside the document, and at times no buffers
  // or views at all: the reader then adds what it lacks.
  void imageInAFile() {
    Json& json = document_.json;
    if (countOf(json, "images") == 0) json["images"] = Json::array({Json::object()});
    json["images"][below(countOf(json, "images"))] =
        Json::object({{"uri", "figure.bin"}});
    if (random_() % 2 == 0) json.erase(random_() % 2 == 0 ? "buffers" : "bufferViews");
  }

  // An accessor of zeros (no view) of many elements, used by many
  // primitives: decoded data must not grow with every use.
  void sharedZeros() {
    Json& json = document_.json;
    const std::size_t accessors = countOf(json, "accessors");
    const std::size_t meshes = countOf(json, "meshes");
    if (accessors == 0 || meshes == 0) return;
    const std::size_t index = below(accessors);
    Json& accessor = json["accessors"][index];
    Json& mesh = json["meshes"][below(meshes)];
    if (!accessor.is_object() || !mesh.is_object() || countOf(mesh, "primitives") == 0)
      return;
    accessor.erase("bufferView");
    accessor.erase("byteOffset");
    // Elements times primitives stay small enough that opening, saving and
    // reopening them under the sanitizers keeps inside the run's timeout:
    // what lies within the cap is legitimate work, and the cap itself is the
    // hostile table's. Now and then enough that decoding the accessor once
    // per use would show.
    accessor["count"] = random_() % 8 == 0 ? oneOf<Json>({1 << 14, 1 << 15})
                                           : oneOf<Json>({1 << 8, 1 << 10, 1 << 12});
    Json& primitives = mesh["primitives"];
    Json primitive = primitives[below(primitives.size())];
    if (!primitive.is_object()) return;
    primitive["attributes"]["POSITION"] = index;
    constexpr std::size_t kMostPrimitives = 16;
    const std::size_t copies = 2 + below(14);
    for (std::size_t i = 0; i < copies && primitives.size() < kMostPrimitives; ++i)
      primitives.push_back(primitive);
  }

  // One element of an accessor, read from the binary chunk, given a value
  // at the edge of its type: key times far out, NaNs, the largest indices.
  void elementBytes() {
    Bytes& bin = document_.bin;
    const Json& json = document_.json;
    if (bin.empty() || countOf(json, "accessors") == 0) return;
    if (random_() % 4 == 0) {
      bin[below(bin.size())] = static_cast<std::uint8_t>(random_());
      return;
    }
    const Json& accessor = json["accessors"][below(countOf(json, "accessors"))];
    if (!accessor.is_object()) return;
    const std::uint64_t view = unsignedOf(accessor, "bufferView", ~std::uint64_t{0});
    if (view >= countOf(json, "bufferViews")) return;
    const Json& bufferView = json["bufferViews"][view];
    if (!bufferView.is_object()) return;
    const std::uint64_t componentType = unsignedOf(accessor, "componentType", 0);
    const std::uint64_t at =
        unsignedOf(bufferView, "byteOffset", 0) + unsignedOf(accessor, "byteOffset", 0) +
        unsignedOf(bufferView, "byteStride", 4) * below(unsignedOf(accessor, "count", 1));
    if (at >= bin.size() || bin.size() - at < 4) return;
    std::uint32_t bits = 0;
    if (componentType == 5126) {
      const float value = oneOf<float>({0.0F, -1.0F, 3601.0F, 1e6F, 1e38F,
                                        std::numeric_limits<float>::max(),
                                        std::numeric_limits<float>::infinity(),
                                        std::numeric_limits<float>::quiet_NaN(),
                                        std::numeric_limits<float>::denorm_min(), -0.0F});
      std::memcpy(&bits, &value, sizeof bits);
    } else {
      bits = oneOf<std::uint32_t>({0, 1, 0xFF, 0xFFFF, 0x7FFFFFFF, 0xFFFFFFFF, 0x10000});
    }
    const std::size_t width = componentType <= 5121 ? 1 : componentType <= 5123 ? 2 : 4;
    std::memcpy(bin.data() + at, &bits, width);
  }

  Document& document_;
  std::minstd_rand random_;
};

}  // namespace

std::optional<std::vector<std::uint8_t>> mutatedDocument(const std::uint8_t* data,
                                                         std::size_t size,
                                                         unsigned seed) {
  std::minstd_rand random(seed);
  Document document;
  if (!parse(data, size, random, document)) return std::nullopt;
  Mutator(document, static_cast<unsigned>(random())).run();
  return encode(document);
}

}  // namespace jolvent::fuzz
