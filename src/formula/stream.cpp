/*
 * Writes a formula tree to bytes and rebuilds it from them, depth first. StoreTo and
 * NodeReader::Node must keep the same field order, since nothing in the bytes names a field: the
 * node's own values, a presence word and subtree for Arg, the same for NextNode, then UsesFamily.
 * A null from a nested node makes the whole load return null.
 */
#include <algorithm>

#include "formula/formula.h"
#include "formula/state.h"

namespace vdx::formula {
namespace {

// No text of 255 characters compiles to more nodes or deeper nesting than this.
constexpr std::size_t kMaxNodes = 2048;
constexpr int kMaxDepth = 300;

void PutWord(std::vector<std::uint8_t>& out, bool present) {
  out.insert(out.end(), {static_cast<std::uint8_t>(present), 0, 0, 0});
}

bool IsJoinOperator(std::uint8_t c) {
  return c == '+' || c == '-' || c == '*' || c == '/' || c == '^';
}

struct NodeReader {
  ByteReader& in;
  std::size_t nodes = 0;

  bool Byte(std::uint8_t& b) { return in.Read({&b, 1}); }
  // A nonzero value in any of the four bytes counts as present, so 0,0,0,1 reads as true although
  // PutWord writes only 1 or 0 in the first.
  bool Word(bool& present) {
    std::uint8_t w[4];
    if (!in.Read(w)) return false;
    present = (w[0] | w[1] | w[2] | w[3]) != 0;
    return true;
  }

  std::unique_ptr<Formula> Node(int depth) {
    // Arg and NextNode both add to the depth, so a long chain is bounded like deep nesting. The
    // root has depth 0; depth 300 and the 2048th node still pass.
    if (depth > kMaxDepth || ++nodes > kMaxNodes) return nullptr;
    auto f = std::make_unique<Formula>();
    std::uint8_t op = 0;
    std::uint8_t token = 0;
    std::uint8_t colour = 0;
    std::uint8_t flag = 0;
    Real6::Bytes number{};
    bool has_arg = false;
    if (!Byte(op) || !Byte(token) || !Byte(colour) || !in.Read(number) || !Byte(flag) ||
        !Word(has_arg))
      return nullptr;
    if (!IsJoinOperator(op) || token > kLastToken) return nullptr;
    f->Op = static_cast<char>(op);
    f->Token = token;
    f->Colour = colour;
    f->NumberValue = Real6::FromBytes(number);
    f->CompileError = flag != 0;
    if (has_arg && !(f->Arg = Node(depth + 1))) return nullptr;
    bool has_next = false;
    if (!Word(has_next)) return nullptr;
    if (has_next && !(f->NextNode = Node(depth + 1))) return nullptr;
    if (!Byte(flag)) return nullptr;
    f->UsesFamily = flag != 0;
    return f;
  }
};

}  // namespace

bool ByteReader::Read(std::span<std::uint8_t> out) {
  // pos_ never exceeds the size, so the unsigned difference cannot wrap. With 10 bytes and pos_ at
  // 8, a read of 3 fails, and failed_ then refuses even a later read of 1.
  if (failed_ || data_.size() - pos_ < out.size()) {
    failed_ = true;
    return false;
  }
  std::copy_n(data_.begin() + static_cast<std::ptrdiff_t>(pos_), out.size(), out.begin());
  pos_ += out.size();
  return true;
}

void Formula::StoreTo(std::vector<std::uint8_t>& out) const {
  out.push_back(static_cast<std::uint8_t>(Op));
  out.push_back(Token);
  out.push_back(Colour);
  const Real6::Bytes number = NumberValue.ToBytes();
  out.insert(out.end(), number.begin(), number.end());
  out.push_back(CompileError);
  PutWord(out, Arg != nullptr);
  if (Arg) Arg->StoreTo(out);
  PutWord(out, NextNode != nullptr);
  if (NextNode) NextNode->StoreTo(out);
  out.push_back(UsesFamily);
}

std::unique_ptr<Formula> Formula::LoadFrom(ByteReader& in) {
  NodeReader reader{in};
  return reader.Node(0);
}

}  // namespace vdx::formula
