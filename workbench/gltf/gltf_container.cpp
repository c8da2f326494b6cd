#include "workbench/gltf/gltf_container.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <exception>
#include <limits>
#include <stdexcept>
#include <string_view>
#include <unordered_set>

#include "workbench/gltf/gltf_base64.h"
#include "workbench/gltf/gltf_json.h"

namespace jolvent::workbench::gltf {

namespace {

constexpr std::uint32_t kGlbMagic = 0x46546C67;     // "glTF"
constexpr std::uint32_t kJsonChunk = 0x4E4F534A;    // "JSON"
constexpr std::uint32_t kBinaryChunk = 0x004E4942;  // "BIN\0"
constexpr std::size_t kGlbHeaderSize = 12;
constexpr std::size_t kChunkHeaderSize = 8;

std::uint32_t word(const Bytes& bytes, std::size_t at) {
  std::uint32_t value = 0;
  for (std::size_t i = 0; i < 4; ++i) value |= std::uint32_t{bytes[at + i]} << (8 * i);
  return value;
}

void putWord(Bytes& bytes, std::uint32_t value) {
  for (int i = 0; i < 4; ++i)
    bytes.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

bool isBinary(const Bytes& file) {
  return file.size() >= 4 && word(file, 0) == kGlbMagic;
}

// The JSON and the binary chunk of a .glb; "" or what is wrong with it.
std::string splitGlb(const Bytes& file, std::string_view& json, const std::uint8_t*& bin,
                     std::size_t& binSize) {
  if (file.size() < kGlbHeaderSize)
    return "not a binary glTF file (it ends in its header)";
  if (word(file, 4) != 2) {
    return "binary glTF version " + std::to_string(word(file, 4)) + " is not 2";
  }
  if (word(file, 8) != file.size()) {
    return "the header gives a length of " + std::to_string(word(file, 8)) +
           " bytes, the file has " + std::to_string(file.size());
  }
  bin = nullptr;
  binSize = 0;
  bool haveJson = false;
  std::size_t at = kGlbHeaderSize;
  for (int chunk = 0; at < file.size(); ++chunk) {
    if (file.size() - at < kChunkHeaderSize)
      return "chunk " + std::to_string(chunk) + " is cut off";
    const std::size_t length = word(file, at);
    const std::uint32_t type = word(file, at + 4);
    at += kChunkHeaderSize;
    if (length > file.size() - at) {
      return "chunk " + std::to_string(chunk) + " claims " + std::to_string(length) +
             " bytes, " + std::to_string(file.size() - at) + " are left";
    }
    if (chunk == 0) {
      if (type != kJsonChunk) return "the first chunk is not JSON";
      json = std::string_view(reinterpret_cast<const char*>(file.data() + at), length);
      haveJson = true;
    } else if (chunk == 1 && type == kBinaryChunk) {
      bin = file.data() + at;
      binSize = length;
    }
    at += length;
  }
  if (!haveJson) return "there is no JSON chunk";
  return {};
}

// Deeper than any real file nests: copying, comparing and writing the JSON
// go down a level a call, so the depth is bounded where it is read.
constexpr std::size_t kMaxJsonDepth = 64;

// What makes the parsed JSON unfit, found while it is parsed.
class UnfitJson : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

// Builds the document as the library's own parser does, and refuses JSON
// that nests too deep or gives a key twice in one object (glTF forbids it;
// the parser would keep only the last). Numbers beyond a double the parser
// refuses itself. The parser's callback form would do
// the same, but it goes through a parent's members whenever a child ends:
// quadratic in a file of many nodes.
class CheckedBuilder {
public:
  explicit CheckedBuilder(Json& out) : dom_(out, true) {}

  bool null() { return dom_.null(); }
  bool boolean(bool value) { return dom_.boolean(value); }
  bool number_integer(Json::number_integer_t value) { return dom_.number_integer(value); }
  bool number_unsigned(Json::number_unsigned_t value) {
    return dom_.number_unsigned(value);
  }
  bool number_float(Json::number_float_t value, const Json::string_t& text) {
    return dom_.number_float(value, text);
  }
  bool string(Json::string_t& value) { return dom_.string(value); }
  bool binary(Json::binary_t& value) { return dom_.binary(value); }
  bool start_object(std::size_t size) {
    enter();
    return dom_.start_object(size);
  }
  bool key(Json::string_t& name) {
    if (!keys_.back().insert(name).second)
      throw UnfitJson("its JSON gives the key '" + name + "' twice in one object");
    return dom_.key(name);
  }
  bool end_object() {
    keys_.pop_back();
    return dom_.end_object();
  }
  bool start_array(std::size_t size) {
    enter();
    return dom_.start_array(size);
  }
  bool end_array() {
    keys_.pop_back();
    return dom_.end_array();
  }
  template <class Exception>
  bool parse_error(std::size_t position, const std::string& token, const Exception& e) {
    return dom_.parse_error(position, token, e);
  }

private:
  void enter() {
    if (keys_.size() >= kMaxJsonDepth) {
      throw UnfitJson("its JSON nests deeper than " + std::to_string(kMaxJsonDepth) +
                      " levels");
    }
    keys_.emplace_back();
  }

  nlohmann::detail::json_sax_dom_parser<Json> dom_;
  std::vector<std::unordered_set<std::string>> keys_;  // of each open level
};

std::string parseJson(std::string_view text, Json& out) {
  try {
    CheckedBuilder builder(out);
    Json::sax_parse(text.begin(), text.end(), &builder);
  } catch (const UnfitJson& e) {
    return e.what();
  } catch (const std::exception& e) {
    return std::string("not JSON (") + e.what() + ")";
  }
  return {};
}

std::string where(const char* kind, std::size_t index) {
  return std::string(kind) + " " + std::to_string(index);
}

bool startsWith(std::string_view text, std::string_view prefix) {
  return text.substr(0, prefix.size()) == prefix;
}

// The bytes of a data URI, if it is one; "" or what is wrong.
std::string dataUriBytes(const std::string& uri, Bytes& bytes, bool& isData) {
  isData = startsWith(uri, "data:");
  if (!isData) return {};
  const std::size_t comma = uri.find(',');
  if (comma == std::string::npos) return "its data URI has no data";
  const std::string_view header(uri.data(), comma);
  if (header.size() < 7 || header.substr(header.size() - 7) != ";base64") {
    return "its data URI is not base64";
  }
  if (!base64Decode(std::string_view(uri).substr(comma + 1), bytes)) {
    return "its data URI is not base64";
  }
  return {};
}

std::string readUriBytes(const std::string& uri, const UriReader& readUri,
                         std::uint64_t most, Bytes& bytes) {
  bool isData = false;
  const std::string problem = dataUriBytes(uri, bytes, isData);
  if (isData) return problem;
  const std::string relative = relativeUriPath(uri);
  if (relative.empty())
    return "its URI '" + uri + "' does not name a file beside the document";
  const std::string reason = readUri(relative, most, bytes);
  if (!reason.empty()) return relative + ": " + reason;
  return {};
}

// The bytes of buffer i, from the binary chunk or its URI.
std::string bufferBytes(const Json& buffer, std::size_t i, const std::uint8_t* bin,
                        std::size_t binSize, bool binary, const UriReader& readUri,
                        Bytes& bytes) {
  const std::string name = where("buffer", i);
  if (!buffer.is_object()) return name + " is not an object";
  const Json* length = memberOf(buffer, "byteLength");
  if (length == nullptr || !isNonNegative(*length)) return name + " has no byteLength";
  const std::uint64_t byteLength = length->get<std::uint64_t>();
  const Json* uri = memberOf(buffer, "uri");
  if (uri == nullptr) {
    if (!binary || i != 0 || bin == nullptr)
      return name + " has no URI and no binary chunk";
    if (byteLength > binSize) {
      return name + " is " + std::to_string(byteLength) + " bytes, the binary chunk " +
             std::to_string(binSize);
    }
    bytes.assign(bin, bin + byteLength);
    return {};
  }
  if (!uri->is_string()) return name + ": its URI is not a text";
  const std::string text = uri->get<std::string>();
  const std::string problem = readUriBytes(text, readUri, byteLength, bytes);
  if (!problem.empty()) return name + ": " + problem;
  // A file of another length is not this buffer: the one of another
  // document, say, put beside this one.
  const bool isFile = !startsWith(text, "data:");
  if (bytes.size() < byteLength || (isFile && bytes.size() != byteLength)) {
    return name + " is " + std::to_string(byteLength) + " bytes, its " +
           (isFile ? "file " : "data ") + std::to_string(bytes.size());
  }
  bytes.resize(static_cast<std::size_t>(byteLength));
  return {};
}

// Every buffer's bytes; their URIs are gone once all are read.
std::string readBuffers(Container& out, const std::uint8_t* bin, std::size_t binSize,
                        bool binary, const UriReader& readUri) {
  if (!out.json.contains("buffers")) return {};
  const Json& buffers = out.json["buffers"];
  if (!buffers.is_array()) return "buffers is not an array";
  for (std::size_t i = 0; i < buffers.size(); ++i) {
    Bytes bytes;
    const std::string problem =
        bufferBytes(buffers[i], i, bin, binSize, binary, readUri, bytes);
    if (!problem.empty()) return problem;
    out.buffers.push_back(std::move(bytes));
  }
  for (Json& buffer : out.json["buffers"]) buffer.erase("uri");
  return {};
}

// Every buffer view lies inside its buffer.
std::string checkBufferViews(const Container& out) {
  const Json& json = out.json;
  if (!json.contains("bufferViews")) return {};
  const Json& views = json["bufferViews"];
  if (!views.is_array()) return "bufferViews is not an array";
  for (std::size_t i = 0; i < views.size(); ++i) {
    const Json& view = views[i];
    const std::string name = where("buffer view", i);
    if (!view.is_object()) return name + " is not an object";
    const auto buffer = view.find("buffer");
    const auto length = view.find("byteLength");
    if (buffer == view.end() || !isNonNegative(*buffer) ||
        buffer->get<std::uint64_t>() >= out.buffers.size()) {
      return name + ": its buffer does not exist";
    }
    if (length == view.end() || !isNonNegative(*length)) {
      return name + " has no byteLength";
    }
    const auto offsetEntry = view.find("byteOffset");
    if (offsetEntry != view.end() && !isNonNegative(*offsetEntry)) {
      return name + ": its byteOffset is not a whole number";
    }
    const std::uint64_t offset =
        offsetEntry == view.end() ? 0 : offsetEntry->get<std::uint64_t>();
    const std::uint64_t size = out.buffers[buffer->get<std::size_t>()].size();
    if (offset > size || length->get<std::uint64_t>() > size - offset) {
      return name + " reaches beyond its buffer";
    }
  }
  return {};
}

std::string mimeTypeOf(const std::string& path, const Bytes& bytes) {
  static constexpr std::uint8_t png[] = {0x89, 'P', 'N', 'G'};
  if (bytes.size() >= 4 && std::memcmp(bytes.data(), png, 4) == 0) return "image/png";
  if (bytes.size() >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF) {
    return "image/jpeg";
  }
  if (bytes.size() >= 12 && std::memcmp(bytes.data(), "RIFF", 4) == 0 &&
      std::memcmp(bytes.data() + 8, "WEBP", 4) == 0) {
    return "image/webp";
  }
  const std::size_t dot = path.rfind('.');
  const std::string extension = dot == std::string::npos ? "" : path.substr(dot);
  if (extension == ".ktx2") return "image/ktx2";
  return "application/octet-stream";
}

// An image in a file, as the document gives it.
struct ImageFile {
  std::size_t index = 0;
  std::string uri;
};

// The images in files; data URIs and buffer views stay as they are.
std::string imageFiles(const Json& json, std::vector<ImageFile>& files) {
  if (!json.contains("images")) return {};
  const Json& images = json["images"];
  if (!images.is_array()) return "images is not an array";
  for (std::size_t i = 0; i < images.size(); ++i) {
    const std::string name = where("image", i);
    if (!images[i].is_object()) return name + " is not an object";
    const Json* uri = memberOf(images[i], "uri");
    if (uri == nullptr) continue;
    if (!uri->is_string()) return name + ": its URI is not a text";
    if (!startsWith(uri->get<std::string>(), "data:"))
      files.push_back({i, uri->get<std::string>()});
  }
  return {};
}

// The image's bytes as a buffer of their own with a view of it, as a
// binary file keeps them. Each step finds its objects from the root again:
// adding buffers or bufferViews to the root may move every member of it.
void keepInBuffer(Container& out, const ImageFile& file, Bytes bytes) {
  const std::string mimeType = mimeTypeOf(file.uri, bytes);
  const std::size_t buffer =
      appendTo(out.json, "buffers", Json{{"byteLength", bytes.size()}});
  const std::size_t view = appendTo(
      out.json, "bufferViews", Json{{"buffer", buffer}, {"byteLength", bytes.size()}});
  out.buffers.push_back(std::move(bytes));
  Json& image = out.json["images"][file.index];
  image.erase("uri");
  if (!image.contains("mimeType")) image["mimeType"] = mimeType;
  image["bufferView"] = view;
}

// Images in files come into the container as buffer views of a buffer of
// their own; data URIs stay as they are.
std::string readImages(Container& out, const UriReader& readUri) {
  std::vector<ImageFile> files;
  if (std::string problem = imageFiles(out.json, files); !problem.empty()) return problem;
  for (const ImageFile& file : files) {
    Bytes bytes;
    const std::string problem =
        readUriBytes(file.uri, readUri, kMostImageFileBytes, bytes);
    if (!problem.empty()) return where("image", file.index) + ": " + problem;
    keepInBuffer(out, file, std::move(bytes));
  }
  return {};
}

std::uint64_t unsignedMember(const Json& object, const char* key,
                             std::uint64_t fallback) {
  const auto found = object.find(key);
  return found != object.end() && isNonNegative(*found) ? found->get<std::uint64_t>()
                                                        : fallback;
}

// Every buffer view's bytes in one buffer, in view order. Each view keeps
// its offset's remainder by 4, so the accessors in it stay aligned; bytes no
// view holds are left behind.
Container repacked(const Container& container) {
  Container result;
  result.json = container.json;
  Bytes merged;
  Json& json = result.json;
  if (json.contains("bufferViews") && json["bufferViews"].is_array()) {
    for (Json& view : json["bufferViews"]) {
      if (!view.is_object()) continue;
      const std::uint64_t buffer = unsignedMember(view, "buffer", 0);
      const std::uint64_t offset = unsignedMember(view, "byteOffset", 0);
      const std::uint64_t length = unsignedMember(view, "byteLength", 0);
      if (buffer >= container.buffers.size()) continue;
      const Bytes& source = container.buffers[buffer];
      if (offset > source.size() || length > source.size() - offset) continue;
      while (merged.size() % 4 != offset % 4) merged.push_back(0);
      view["buffer"] = 0;
      // An offset of 0 the file left out stays left out.
      if (!merged.empty() || view.contains("byteOffset"))
        view["byteOffset"] = merged.size();
      merged.insert(merged.end(), source.begin() + static_cast<std::ptrdiff_t>(offset),
                    source.begin() + static_cast<std::ptrdiff_t>(offset + length));
    }
  }
  json.erase("buffers");
  // Views of no bytes (an empty image) still name buffer 0, and a buffer
  // holds at least a byte.
  const bool views = json.contains("bufferViews") && json["bufferViews"].is_array() &&
                     !json["bufferViews"].empty();
  if (merged.empty() && views) merged.assign(4, 0);
  if (!merged.empty()) {
    Json buffer = Json::object();
    buffer["byteLength"] = merged.size();
    json["buffers"] = Json::array({buffer});
    result.buffers.push_back(std::move(merged));
  }
  return result;
}

std::string dumped(const Json& json, int indent) {
  return json.dump(indent, ' ', false, Json::error_handler_t::replace);
}

bool unreserved(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
         c == '-' || c == '.' || c == '_' || c == '~';
}

int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// A version as glTF writes one, "major.minor"; false for anything else.
bool parseVersion(const std::string& text, std::uint64_t& major, std::uint64_t& minor) {
  const char* const end = text.data() + text.size();
  const auto first = std::from_chars(text.data(), end, major);
  if (first.ec != std::errc() || first.ptr == end || *first.ptr != '.') return false;
  const auto second = std::from_chars(first.ptr + 1, end, minor);
  return second.ec == std::errc() && second.ptr == end;
}

// A glTF 2 document that a 2.0 reader may read: asset.version of major
// version 2 (a later minor version only adds what may be carried), and no
// asset.minVersion above 2.0.
std::string checkVersions(const Json& json) {
  const Json& asset = objectOf(json, "asset");
  const Json* version = memberOf(asset, "version");
  if (version == nullptr || !version->is_string())
    return "not a glTF document (it has no asset version)";
  const std::string text = version->get<std::string>();
  if (!startsWith(text, "2.")) return "glTF version " + text + " is not 2";
  const Json* least = memberOf(asset, "minVersion");
  if (least == nullptr) return {};
  std::uint64_t major = 0;
  std::uint64_t minor = 0;
  if (!least->is_string() || !parseVersion(least->get<std::string>(), major, minor))
    return "asset.minVersion " + least->dump() + " is not a version";
  if (major > 2 || (major == 2 && minor > 0)) {
    return "asset.minVersion " + least->get<std::string>() +
           " is above 2.0, the version the workbench reads";
  }
  return {};
}

}  // namespace

std::string readContainer(const Bytes& file, const UriReader& readUri, Container& out) {
  out = Container{};
  if (file.empty()) return "the file is empty";
  const bool binary = isBinary(file);
  std::string_view text(reinterpret_cast<const char*>(file.data()), file.size());
  const std::uint8_t* bin = nullptr;
  std::size_t binSize = 0;
  if (binary) {
    const std::string problem = splitGlb(file, text, bin, binSize);
    if (!problem.empty()) return problem;
  }
  if (std::string problem = parseJson(text, out.json); !problem.empty()) {
    out = Container{};
    return problem;
  }
  if (!out.json.is_object()) return "not a glTF document (not a JSON object)";
  std::string problem = checkVersions(out.json);
  if (problem.empty()) problem = readBuffers(out, bin, binSize, binary, readUri);
  if (problem.empty()) problem = checkBufferViews(out);
  if (problem.empty()) problem = readImages(out, readUri);
  return problem;
}

Bytes encodeGlb(const Container& container) {
  Container packed = repacked(container);
  std::string json = dumped(packed.json, -1);
  while (json.size() % 4 != 0) json.push_back(' ');
  Bytes bin = packed.buffers.empty() ? Bytes{} : std::move(packed.buffers[0]);
  while (bin.size() % 4 != 0) bin.push_back(0);

  Bytes file;
  putWord(file, kGlbMagic);
  putWord(file, 2);
  const std::size_t total = kGlbHeaderSize + kChunkHeaderSize + json.size() +
                            (bin.empty() ? 0 : kChunkHeaderSize + bin.size());
  // The file gives its length and its chunks' in 32 bits: a longer one
  // would be written with lengths the reader refuses.
  if (total > std::numeric_limits<std::uint32_t>::max()) {
    throw std::length_error(
        "a binary glTF file holds at most 4294967295 bytes, this one "
        "would be " +
        std::to_string(total));
  }
  putWord(file, static_cast<std::uint32_t>(total));
  putWord(file, static_cast<std::uint32_t>(json.size()));
  putWord(file, kJsonChunk);
  file.insert(file.end(), json.begin(), json.end());
  if (!bin.empty()) {
    putWord(file, static_cast<std::uint32_t>(bin.size()));
    putWord(file, kBinaryChunk);
    file.insert(file.end(), bin.begin(), bin.end());
  }
  return file;
}

EncodedGltf encodeGltf(const Container& container, const std::string& binName) {
  Container packed = repacked(container);
  EncodedGltf encoded;
  if (!packed.buffers.empty()) {
    packed.json["buffers"][0]["uri"] = uriForFileName(binName);
    encoded.bin = std::move(packed.buffers[0]);
  }
  encoded.json = dumped(packed.json, 2) + "\n";
  return encoded;
}

std::string relativeUriPath(const std::string& uri) {
  if (uri.empty() || uri[0] == '/' || uri[0] == '\\') return {};
  // A scheme ("file:", "http:", a drive "C:") ends at the first ':' before
  // any '/'.
  const std::size_t colon = uri.find(':');
  if (colon != std::string::npos && uri.find_first_of("/\\") > colon) return {};
  if (uri.find_first_of("?#") != std::string::npos) return {};
  std::string decoded;
  for (std::size_t i = 0; i < uri.size(); ++i) {
    if (uri[i] != '%') {
      decoded.push_back(uri[i] == '\\' ? '/' : uri[i]);
      continue;
    }
    if (i + 2 >= uri.size()) return {};
    const int high = hexValue(uri[i + 1]);
    const int low = hexValue(uri[i + 2]);
    if (high < 0 || low < 0) return {};
    const char c = static_cast<char>(high * 16 + low);
    if (c == '\0') return {};
    decoded.push_back(c == '\\' ? '/' : c);
    i += 2;
  }
  if (decoded.empty() || decoded[0] == '/') return {};
  std::string result;
  std::size_t start = 0;
  while (start <= decoded.size()) {
    std::size_t end = decoded.find('/', start);
    if (end == std::string::npos) end = decoded.size();
    const std::string segment = decoded.substr(start, end - start);
    if (segment == "..") return {};
    if (segment.find(':') != std::string::npos) return {};
    if (!segment.empty() && segment != ".") {
      if (!result.empty()) result.push_back('/');
      result += segment;
    }
    start = end + 1;
  }
  return result;
}

std::string uriForFileName(const std::string& utf8Name) {
  static constexpr char digits[] = "0123456789ABCDEF";
  std::string uri;
  for (const char c : utf8Name) {
    const auto byte = static_cast<unsigned char>(c);
    if (unreserved(byte)) {
      uri.push_back(c);
    } else {
      uri.push_back('%');
      uri.push_back(digits[byte >> 4]);
      uri.push_back(digits[byte & 0xF]);
    }
  }
  return uri;
}

}  // namespace jolvent::workbench::gltf
