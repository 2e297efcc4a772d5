/*
 * Writes and reads numbers, texts and whole objects as a little-endian byte sequence. An object is
 * stored as its type identifier followed by its own fields, and reading looks the identifier up in
 * a registry of loaders, which must be filled beforehand. The first failed read clears ok_, and
 * later reads yield zeros or empty texts, so callers can read a whole record and check Ok once.
 */
#include "stream.h"

#include <cmath>
#include <map>

#include "formula/real6.h"

namespace vdx::toolkit {

namespace {

// Built on first use, so types can be registered during static initialization.
std::map<std::uint16_t, Loader>& Registry() {
  static std::map<std::uint16_t, Loader> registry;
  return registry;
}

}  // namespace

void ObjectStream::PutU16(std::uint16_t v) {
  PutU8(static_cast<std::uint8_t>(v & 0xFF));
  PutU8(static_cast<std::uint8_t>(v >> 8));
}

void ObjectStream::PutU32(std::uint32_t v) {
  PutU16(static_cast<std::uint16_t>(v & 0xFFFF));
  PutU16(static_cast<std::uint16_t>(v >> 16));
}

void ObjectStream::PutReal6(double v) {
  for (std::uint8_t b : EncodeReal6(v)) PutU8(b);
}

// The wide form of "abc" is 4, 0, 3 and then the letters: the count includes the length byte.
void ObjectStream::PutCountedText(std::string_view text, bool wide) {
  text = text.substr(0, 255);
  const auto count = static_cast<std::uint16_t>(text.size() + 1);
  if (wide) {
    PutU16(count);
  } else {
    PutU8(static_cast<std::uint8_t>(count));
  }
  PutU8(static_cast<std::uint8_t>(text.size()));
  for (char c : text) PutU8(static_cast<std::uint8_t>(c));
}

// Takes max_length + 1 bytes whatever the text, padded with zeros. The length has one byte, so
// max_length must not exceed 255.
void ObjectStream::PutFixedText(std::string_view text, std::size_t max_length) {
  text = text.substr(0, max_length);
  PutU8(static_cast<std::uint8_t>(text.size()));
  for (std::size_t i = 0; i < max_length; ++i) {
    PutU8(i < text.size() ? static_cast<std::uint8_t>(text[i]) : 0);
  }
}

std::uint8_t ObjectStream::GetU8() {
  if (!ok_ || pos_ >= bytes_.size()) {
    ok_ = false;
    return 0;
  }
  return bytes_[pos_++];
}

std::uint16_t ObjectStream::GetU16() {
  // Read in its own statement because C++ does not fix the order in which the operands of | are
  // evaluated.
  const std::uint16_t low = GetU8();
  return static_cast<std::uint16_t>(low | (GetU8() << 8));
}

std::uint32_t ObjectStream::GetU32() {
  const std::uint32_t low = GetU16();
  return low | (std::uint32_t{GetU16()} << 16);
}

double ObjectStream::GetReal6() {
  std::array<std::uint8_t, 6> bytes{};
  for (auto& b : bytes) b = GetU8();
  return ok_ ? DecodeReal6(bytes) : 0.0;
}

std::string ObjectStream::GetCountedText(bool wide) {
  const std::size_t count = wide ? GetU16() : GetU8();
  const std::size_t length = GetU8();
  // The count covers the length byte and the characters; anything else is not ours.
  if (!ok_ || count != length + 1 || length > Remaining()) {
    ok_ = false;
    return {};
  }
  std::string text;
  for (std::size_t i = 0; i < length; ++i) text.push_back(static_cast<char>(GetU8()));
  return text;
}

std::string ObjectStream::GetFixedText(std::size_t max_length) {
  const std::size_t length = GetU8();
  // Checks max_length, not just length, against the rest because the padding is read too.
  if (!ok_ || length > max_length || max_length > Remaining()) {
    ok_ = false;
    return {};
  }
  std::string text;
  for (std::size_t i = 0; i < max_length; ++i) {
    const char c = static_cast<char>(GetU8());
    if (i < length) text.push_back(c);
  }
  return text;
}

// Bounds the recursion of nested ReadObject calls. Only a successful Enter is counted and needs a
// Leave.
bool ObjectStream::Enter() {
  if (depth_ >= kMaxDepth) {
    ok_ = false;
    return false;
  }
  ++depth_;
  return true;
}

std::array<std::uint8_t, 6> EncodeReal6(double v) {
  return formula::Real6(v).ToBytes();
}

double DecodeReal6(const std::array<std::uint8_t, 6>& bytes) {
  return formula::Real6::FromBytes(bytes).Value();
}

void RegisterType(std::uint16_t id, Loader loader) {
  // A second registration of the same identifier replaces the loader.
  Registry()[id] = loader;
}

bool IsRegistered(std::uint16_t id) {
  return Registry().contains(id);
}

void ClearRegistry() {
  Registry().clear();
}

void WriteObject(ObjectStream& stream, const Streamable* object) {
  if (!object) {
    stream.PutU16(type_id::kNone);
    return;
  }
  stream.PutU16(object->TypeId());
  object->Store(stream);
}

// Null with Ok still true means a stored null object; null with Ok false means failure.
std::unique_ptr<Streamable> ReadObject(ObjectStream& stream) {
  const std::uint16_t id = stream.GetU16();
  if (!stream.Ok() || id == type_id::kNone) return nullptr;
  const auto hit = Registry().find(id);
  if (hit == Registry().end() || !stream.Enter()) {
    stream.Fail();
    return nullptr;
  }
  std::unique_ptr<Streamable> object = hit->second(stream);
  stream.Leave();
  // An object whose fields ran out is destroyed here, not handed out half filled.
  if (!stream.Ok()) return nullptr;
  return object;
}

}  // namespace vdx::toolkit
