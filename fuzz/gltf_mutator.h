// Mutations of a glTF document that keep it a document: its JSON stays
// parseable and its binary chunk in place, while its numbers (counts,
// offsets, strides, component and accessor types, interpolations, key times
// in the bytes) and references (indices into accessors, views, buffers,
// nodes, skins, samplers) change, so that the changes reach the reader's
// checks instead of its JSON parser.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace jolvent::fuzz {

// A .gltf's JSON text or a .glb file mutated by seed's choices, or nothing
// when data is neither (the caller then mutates its bytes).
std::optional<std::vector<std::uint8_t>> mutatedDocument(const std::uint8_t* data,
                                                         std::size_t size, unsigned seed);

}  // namespace jolvent::fuzz
