/*
 * StreamObject keeps a byte buffer and one read/write position that readFloat, writeFloat and seek
 * share. Each host-facing operation first hands enter its name and a details text built from the
 * owner's name, then acts on the buffer. Reads that run past the end are counted and leave their
 * target alone. Writes grow the buffer with zeros up to kMaxStreamBytes. floats and setFloats let
 * tests see and set the whole buffer as floats without touching the position.
 */
#include "standin_host/streams.h"

#include <cstring>

#include "standin_host/text.h"

namespace jolvent::standin {

StreamObject::StreamObject(HostContext& context, std::string ownerName,
                           const UuidRecord& key,
                           std::optional<std::array<UuidRecord, 3>> creationIds,
                           std::vector<std::uint8_t> bytes)
    : Counted(context, "Stream", ownerName),
      ownerName_(std::move(ownerName)),
      key_(key),
      creationIds_(creationIds),
      bytes_(std::move(bytes)) {}

std::string StreamObject::operationDetails(const std::string& rest) const {
  // For owner "joint1" and rest "@8" the details read "joint1 @8"; an empty rest gives just
  // "joint1".
  return rest.empty() ? ownerName_ : ownerName_ + " " + rest;
}

void StreamObject::readFloat(float* out, Reserved reserved) {
  enter(
      "Stream::readFloat",
      [&] {
        return operationDetails(concat({"@", std::to_string(position_)}));
      },
      reserved);
  if (out == nullptr) {
    context_.protocol.violation("Stream::readFloat: null output");
    return;
  }
  // A read that runs past the end leaves its target as it was: a real
  // host's stream need not write it, so nothing may rely on zeros there.
  const auto length = static_cast<std::int64_t>(bytes_.size());
  // At position 8 in a 10-byte stream, 8 + 4 = 12 > 10, so the read is counted past the end and
  // out keeps its old value.
  if (position_ + 4 > length) {
    ++readsPastEnd_;
  } else {
    std::memcpy(out, bytes_.data() + position_, sizeof(float));
  }
  // The position moves on even after a read past the end, so later reads keep their 4-byte stride
  // and stay past the end too.
  position_ += 4;
}

void StreamObject::writeFloat(const float* value, Reserved reserved) {
  enter(
      "Stream::writeFloat",
      [&] {
        return operationDetails(value != nullptr ? formatNumber(*value) + " @" +
                                                       std::to_string(position_)
                                                 : "(null)");
      },
      reserved);
  if (value == nullptr) {
    context_.protocol.violation("Stream::writeFloat: null value");
    return;
  }
  const std::int64_t end = position_ + 4;
  // The limit is checked before resizing, so the buffer never grows past kMaxStreamBytes; a
  // refused write leaves both the buffer and the position as they were.
  if (end > kMaxStreamBytes) {
    context_.protocol.violation("Stream::writeFloat: write at " +
                                std::to_string(position_) +
                                " beyond the stand-in's limit");
    return;
  }
  if (end > static_cast<std::int64_t>(bytes_.size())) {
    // Any gap up to the position is zero-filled: seeking to 8 in an empty stream and then writing
    // gives 12 bytes, the first 8 of them zero.
    bytes_.resize(static_cast<std::size_t>(end), 0);
  }
  std::memcpy(bytes_.data() + position_, value, sizeof(float));
  position_ = end;
}

void StreamObject::seek(int position, Reserved reserved) {
  enter(
      "Stream::seek", [&] { return operationDetails(std::to_string(position)); },
      reserved);
  if (position < 0) {
    context_.protocol.violation("Stream::seek: negative position " +
                                std::to_string(position));
    // A negative position is reported and then clamped to 0, so the position never goes negative.
    position = 0;
  }
  position_ = position;
}

int StreamObject::size(Reserved reserved) {
  enter("Stream::size", ownerName_, reserved);
  // The answer counts bytes, not floats.
  return static_cast<int>(bytes_.size());
}

std::vector<float> StreamObject::floats() const {
  // Leftover bytes short of a whole float are dropped: 10 bytes give 2 floats.
  std::vector<float> values(bytes_.size() / sizeof(float));
  if (!values.empty())
    std::memcpy(values.data(), bytes_.data(), values.size() * sizeof(float));
  return values;
}

void StreamObject::setFloats(const std::vector<float>& values) {
  // The buffer is replaced outright, and position_ is left where it was.
  bytes_.assign(values.size() * sizeof(float), 0);
  if (!values.empty()) std::memcpy(bytes_.data(), values.data(), bytes_.size());
}

}  // namespace jolvent::standin
