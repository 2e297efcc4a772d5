#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace vdx::toolkit {

// Stream identifiers of the toolkit's types; the program adds its own.
namespace type_id {
inline constexpr std::uint16_t kNone = 0;
inline constexpr std::uint16_t kWindowList = 50;
inline constexpr std::uint16_t kViewList = 10000;
inline constexpr std::uint16_t kView = 10001;
inline constexpr std::uint16_t kGroup = 10002;
inline constexpr std::uint16_t kButton = 10003;
inline constexpr std::uint16_t kIconButton = 10004;
inline constexpr std::uint16_t kMenuItem = 10005;
inline constexpr std::uint16_t kMenuButton = 10006;
inline constexpr std::uint16_t kVScrollBar = 10007;
inline constexpr std::uint16_t kHScrollBar = 10008;
inline constexpr std::uint16_t kCheckBox = 10009;
inline constexpr std::uint16_t kRadioButton = 10010;
inline constexpr std::uint16_t kRadioGroup = 10011;
inline constexpr std::uint16_t kWindow = 10012;
inline constexpr std::uint16_t kDocumentWindow = 10013;
inline constexpr std::uint16_t kWindowIcon = 10014;
inline constexpr std::uint16_t kStringNode = 10015;
inline constexpr std::uint16_t kListBox = 10016;
inline constexpr std::uint16_t kEditor = 10017;
inline constexpr std::uint16_t kClipboard = 10018;
inline constexpr std::uint16_t kComboBox = 10019;
inline constexpr std::uint16_t kNotebookPage = 10020;
inline constexpr std::uint16_t kNotebook = 10021;
inline constexpr std::uint16_t kLabel = 10022;
inline constexpr std::uint16_t kBevelFrame = 10023;
inline constexpr std::uint16_t kPanel = 10024;
inline constexpr std::uint16_t kMessageBox = 10025;
inline constexpr std::uint16_t kValidator = 10026;
inline constexpr std::uint16_t kSpinControl = 10027;
inline constexpr std::uint16_t kApplication = 10029;
inline constexpr std::uint16_t kScroller = 10030;
inline constexpr std::uint16_t kPrinterCodes = 10031;
}  // namespace type_id

// A little-endian byte stream with a sticky error state. Invariants: reads never pass the
// end; once failed, every read yields 0 or empty and the stream stays failed.
class ObjectStream {
 public:
  // The deepest nesting of objects a reader follows; deeper streams fail.
  static constexpr int kMaxDepth = 64;

  ObjectStream() = default;
  explicit ObjectStream(std::vector<std::uint8_t> bytes) : bytes_(std::move(bytes)) {}

  const std::vector<std::uint8_t>& Bytes() const { return bytes_; }
  bool Ok() const { return ok_; }
  void Fail() { ok_ = false; }
  bool AtEnd() const { return pos_ >= bytes_.size(); }
  std::size_t Remaining() const { return ok_ ? bytes_.size() - pos_ : 0; }

  void PutU8(std::uint8_t v) { bytes_.push_back(v); }
  void PutBool(bool v) { PutU8(v ? 1 : 0); }
  void PutU16(std::uint16_t v);
  void PutI16(int v) { PutU16(static_cast<std::uint16_t>(v)); }
  void PutU32(std::uint32_t v);
  void PutLink(bool follows) { PutU32(follows ? 1 : 0); }
  void PutReal6(double v);
  // A count (one byte, or two with wide), then the length byte and the characters.
  void PutCountedText(std::string_view text, bool wide = false);
  // The length byte and exactly max_length bytes, padded with zeros.
  void PutFixedText(std::string_view text, std::size_t max_length);

  std::uint8_t GetU8();
  bool GetBool() { return GetU8() != 0; }
  std::uint16_t GetU16();
  int GetI16() { return static_cast<std::int16_t>(GetU16()); }
  std::uint32_t GetU32();
  bool GetLink() { return GetU32() != 0; }
  double GetReal6();
  std::string GetCountedText(bool wide = false);
  std::string GetFixedText(std::size_t max_length);

  // Nesting guard for readers of objects within objects.
  bool Enter();
  void Leave() { --depth_; }
  // How many objects enclose the one being read, itself included.
  int Depth() const { return depth_; }

 private:
  std::vector<std::uint8_t> bytes_;
  std::size_t pos_ = 0;
  bool ok_ = true;
  int depth_ = 0;
};

// The 6-byte real: exponent byte biased by 129 (0 = zero), 39 fraction bits in bytes 1 to
// 5, the sign in the top bit of byte 5. Values beyond the range saturate.
std::array<std::uint8_t, 6> EncodeReal6(double v);
double DecodeReal6(const std::array<std::uint8_t, 6>& bytes);

// Base of everything an object stream can hold.
class Streamable {
 public:
  virtual ~Streamable() = default;
  virtual std::uint16_t TypeId() const = 0;
  virtual void Store(ObjectStream& stream) const = 0;
};

using Loader = std::unique_ptr<Streamable> (*)(ObjectStream&);

// Registers (or replaces) the loader of a type identifier.
void RegisterType(std::uint16_t id, Loader loader);
bool IsRegistered(std::uint16_t id);
void ClearRegistry();

template <class T>
std::unique_ptr<Streamable> LoadAs(ObjectStream& stream) {
  return std::make_unique<T>(stream);
}

// The object's identifier and fields; kNone for no object.
void WriteObject(ObjectStream& stream, const Streamable* object);
// An object of a registered type, or nullptr: for kNone, and (with the stream failed) for
// an unknown identifier, a short stream or too deep a nesting.
std::unique_ptr<Streamable> ReadObject(ObjectStream& stream);

// ReadObject, failing the stream when the object is not a T.
template <class T>
std::unique_ptr<T> ReadObjectAs(ObjectStream& stream) {
  std::unique_ptr<Streamable> object = ReadObject(stream);
  if (!object) return nullptr;
  if (auto* typed = dynamic_cast<T*>(object.get())) {
    object.release();
    return std::unique_ptr<T>(typed);
  }
  stream.Fail();
  return nullptr;
}

// A 16-bit count, then that many objects of type T appended to items; a count above max or
// an object that is missing or not a T fails the stream.
template <class T>
void ReadCountedObjects(ObjectStream& stream, int max, std::vector<std::unique_ptr<T>>& items) {
  const int count = stream.GetU16();
  if (count > max) {
    stream.Fail();
    return;
  }
  for (int i = 0; i < count && stream.Ok(); ++i) {
    auto object = ReadObjectAs<T>(stream);
    if (!object) {
      stream.Fail();
      return;
    }
    items.push_back(std::move(object));
  }
}

template <class T>
void WriteCountedObjects(ObjectStream& stream, const std::vector<std::unique_ptr<T>>& items) {
  stream.PutU16(static_cast<std::uint16_t>(items.size()));
  for (const auto& object : items) WriteObject(stream, object.get());
}

}  // namespace vdx::toolkit
