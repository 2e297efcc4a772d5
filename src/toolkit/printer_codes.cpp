#include "printer_codes.h"

#include <algorithm>
#include <ostream>

#include "chain.h"

namespace vdx::toolkit {

namespace {

// The items of a comma-separated list.
template <class F>
void ForItems(std::string_view list, F f) {
  while (true) {
    const std::size_t comma = list.find(',');
    f(list.substr(0, comma));
    if (comma == std::string_view::npos) return;
    list.remove_prefix(comma + 1);
  }
}

}  // namespace

PrinterCodes::PrinterCodes(ObjectStream& stream, SingleTag) {
  Name = stream.GetFixedText(kMaxName);
  Code = stream.GetFixedText(kMaxCode);
}

PrinterCodes::PrinterCodes(ObjectStream& stream) : PrinterCodes(stream, SingleTag{}) {
  PrinterCodes* tail = ReadChainAfter(stream, *this, &PrinterCodes::Next, kMaxEntries, [&] {
    return std::unique_ptr<PrinterCodes>(new PrinterCodes(stream, SingleTag{}));
  });
  // Keeps the list's end marker even for a stream written without it.
  if (tail && (!tail->Name.empty() || !tail->Code.empty())) {
    tail->Next = std::make_unique<PrinterCodes>();
  }
}

PrinterCodes::~PrinterCodes() {
  FreeChain(Next, &PrinterCodes::Next);
}

void PrinterCodes::Store(ObjectStream& stream) const {
  for (const PrinterCodes* entry = this; entry; entry = entry->Next.get()) {
    stream.PutFixedText(entry->Name, kMaxName);
    stream.PutFixedText(entry->Code, kMaxCode);
    stream.PutLink(entry->Next != nullptr);
  }
}

bool PrinterCodes::Add(std::string_view name, std::string_view codeText) {
  PrinterCodes* last = this;
  int count = 1;
  for (; last->Next; ++count) last = last->Next.get();
  if (count >= kMaxEntries) return false;
  last->Name = std::string(name.substr(0, kMaxName));
  last->SetCode(codeText);
  last->Next = std::make_unique<PrinterCodes>();
  return true;
}

void PrinterCodes::SetCode(std::string_view codeText) {
  Code.clear();
  auto append = [this](char c) {
    if (Code.size() < kMaxCode) Code.push_back(c);
  };
  ForItems(codeText, [&](std::string_view item) {
    if (!item.empty() && item.front() == '#') {
      item.remove_prefix(1);
      unsigned value = 0;
      while (!item.empty() && item.front() >= '0' && item.front() <= '9') {
        value = std::min(value * 10 + static_cast<unsigned>(item.front() - '0'), 255u * 10);
        item.remove_prefix(1);
      }
      append(static_cast<char>(value & 0xFF));
    }
    for (char c : item) append(c);
  });
}

const PrinterCodes* PrinterCodes::Find(std::string_view name) const {
  for (const PrinterCodes* entry = this; entry; entry = entry->Next.get()) {
    if (entry->Name == name) return entry;
  }
  return nullptr;
}

std::string PrinterCodes::Lookup(std::string_view name) const {
  const PrinterCodes* entry = Find(name);
  return entry ? entry->Code : std::string();
}

void PrinterCodes::Change(std::string_view name, std::string_view codeText) {
  if (auto* entry = const_cast<PrinterCodes*>(Find(name))) entry->SetCode(codeText);
}

bool PrinterCodes::Emit(std::string_view names, std::ostream& out) const {
  ForItems(names, [&](std::string_view name) {
    if (const PrinterCodes* entry = Find(name)) out << entry->Code;
  });
  return static_cast<bool>(out);
}

}  // namespace vdx::toolkit
