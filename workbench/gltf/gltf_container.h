// A glTF 2.0 file as its own JSON and the bytes of its buffers, whatever
// the file's form: .gltf with its buffers in files or data URIs beside, or
// .glb with its binary chunk. Everything the JSON holds is kept as it was
// read, in its order, so that a document saved again differs from the file
// only where it was changed.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace jolvent::workbench::gltf {

using Json = nlohmann::ordered_json;
using Bytes = std::vector<std::uint8_t>;

struct Container {
  Json json;
  // One entry per buffer of json["buffers"]; their URIs are gone once read.
  std::vector<Bytes> buffers;
};

// Reads the file a relative URI names (already decoded, with '/' between
// folders), refusing one of more than most bytes before reading it: "" and
// its bytes, or why it cannot.
using UriReader = std::function<std::string(const std::string& relative,
                                            std::uint64_t most, Bytes& bytes)>;

// The most an image file beside a document may hold; a buffer's file may hold
// no more than its byteLength.
inline constexpr std::uint64_t kMostImageFileBytes = std::uint64_t{1} << 30;

// Parses a whole file, binary or JSON by its first bytes. Buffers and images
// given by URI are read (data URIs decoded, others through readUri); images
// read from files are put into buffers, as a binary file holds them. ""
// and the container, or what is wrong.
std::string readContainer(const Bytes& file, const UriReader& readUri, Container& out);

// The container as a .glb file: the JSON chunk and one binary chunk that
// holds every buffer.
Bytes encodeGlb(const Container& container);

// The container as a .gltf file's JSON, its buffers as one, named binName
// beside it (nothing when there are no bytes).
struct EncodedGltf {
  std::string json;
  Bytes bin;
};
EncodedGltf encodeGltf(const Container& container, const std::string& binName);

// The decoded form of a URI's path: %XX escapes resolved. "" when it is not
// a relative reference inside the document's folder (a scheme, an absolute
// path, a way up with "..", or a bad escape).
std::string relativeUriPath(const std::string& uri);
// A relative URI naming this file beside the document: reserved characters
// escaped as glTF requires.
std::string uriForFileName(const std::string& utf8Name);

}  // namespace jolvent::workbench::gltf
