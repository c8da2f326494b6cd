// What the glTF targets (and the corpus check) do with a document the reader
// accepted: open it as the workbench does, save it in both forms and reopen
// each with the same dump, and encode it in memory in both forms. A broken
// rule aborts through fuzz::fail.
#pragma once

#include <string>

#include "workbench/gltf/gltf_container.h"
#include "workbench/gltf/gltf_document.h"

namespace jolvent::fuzz {

// The name the seeds' external buffer has; any other name is missing.
inline constexpr const char* kServedName = "figure.bin";

// Serves kServedName with served's bytes; served must outlive the reader.
workbench::gltf::UriReader serving(const workbench::gltf::Bytes& served);

// Builds the scene, dumps, poses, frames and rasterises it as the workbench
// does, saves it over its document as .glb and .gltf, each of which must
// reopen with the same dump, and checks the stand-in host found nothing.
// Answers the document as its last save left it.
workbench::GltfDocument openAsTheWorkbenchDoes(workbench::ReadDocument read);

// What was read is written again in both forms in memory, and reads again.
void readsAgain(const workbench::gltf::Container& container);

// A refusal names what is wrong: a few words at least.
void refusalIsClear(const std::string& error);

// A target's whole check of one file: read with readUri, then a clear
// refusal, or opened as the workbench does and read again. An exception
// escaping any of it is a failure.
void checkDocument(const workbench::gltf::Bytes& file,
                   const workbench::gltf::UriReader& readUri);

}  // namespace jolvent::fuzz
