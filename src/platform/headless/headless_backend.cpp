/*
 * Turns a text script into a queue of steps and plays it into an InputSink on a clock that only
 * Sleep moves. ParseLine appends to steps_; Pump takes them from next_ on, asking Ready whether a
 * step may go and letting Run deliver it. Both sides share due_: Run sets the earliest time for
 * what follows, Ready and Pump hold back until then. When the queue is used up, Pump requests
 * quitting once.
 */
#include "platform/headless/headless_backend.h"

#include <charconv>
#include <fstream>
#include <sstream>

#include "platform/codepage.h"
#include "platform/graphics_device.h"
#include "platform/png.h"

namespace vdx::platform {

namespace {

constexpr std::uint64_t kButtonPollTimeoutMs = 500;
// A person types on while the program waits for the mouse only (dragging the zoom band,
// say): keys it does not read pile up, they do not stop the script.
constexpr std::uint64_t kUnreadKeyTimeoutMs = 5000;

std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) {
    s.remove_suffix(1);
  }
  return s;
}

// Splits off the first word; rest keeps everything after the single separating blank.
std::string_view Command(std::string_view line, std::string_view& rest) {
  const std::size_t space = line.find(' ');
  rest = space == std::string_view::npos ? std::string_view() : line.substr(space + 1);
  return line.substr(0, space);
}

// Succeeds only if the text holds exactly count integers: with count 2, "10 20" passes while "10"
// and "10 20 5" fail. After a failure values may be partly filled.
bool ParseInts(std::string_view text, int* values, int count) {
  for (int i = 0; i < count; ++i) {
    text = Trim(text);
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), values[i]);
    if (ec != std::errc()) return false;
    text.remove_prefix(static_cast<std::size_t>(end - text.data()));
  }
  return Trim(text).empty();
}

}  // namespace

HeadlessBackend HeadlessBackend::FromString(std::string_view script) {
  HeadlessBackend backend;
  int number = 0;
  while (!script.empty()) {
    const std::size_t end = script.find('\n');
    // Blank and comment lines are counted too, so the numbers in Errors() match the script's own
    // lines.
    backend.ParseLine(script.substr(0, end), ++number);
    script = end == std::string_view::npos ? std::string_view() : script.substr(end + 1);
  }
  return backend;
}

bool HeadlessBackend::FromFile(const std::string& path, HeadlessBackend& backend) {
  // Binary mode passes the bytes on unchanged; a '\r' before the line end is trimmed by the
  // parser.
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream text;
  text << in.rdbuf();
  // Replaces the backend as a whole, clock, queue and error list included; a file that does not
  // open leaves it untouched.
  backend = FromString(text.str());
  return true;
}

// Press and release are separate steps, so Ready holds the release back until the program has
// polled the press or the timeout has passed.
void HeadlessBackend::AddClick(int x, int y, int button) {
  steps_.push_back({.kind = Kind::Move, .x = x, .y = y});
  steps_.push_back({.kind = Kind::Buttons, .buttons = button});
  steps_.push_back({.kind = Kind::Buttons, .buttons = 0});
}

void HeadlessBackend::ParseLine(std::string_view line, int number) {
  const std::string_view trimmed = Trim(line);
  if (trimmed.empty() || trimmed.front() == '#') return;
  std::string_view rest;
  // The word ends at the first blank; without one the whole line is the command and rest is empty.
  const std::string_view command = Command(trimmed, rest);
  int v[2] = {0, 0};
  auto bad = [&] {
    errors_.push_back("line " + std::to_string(number) + ": " + std::string(trimmed));
  };
  if (command == "key") {
    if (auto key = KeyByName(Trim(rest))) {
      steps_.push_back({.kind = Kind::Key, .key = *key});
    } else {
      bad();
    }
  } else if (command == "text") {
    // Typed as it stands: blanks inside and at the end count.
    std::string_view typed = rest;
    if (!typed.empty() && typed.back() == '\r') typed.remove_suffix(1);
    for (char c : Utf8ToCp437Shown(typed)) {
      steps_.push_back({.kind = Kind::Key, .key = {static_cast<std::uint8_t>(c), 0}});
    }
  } else if ((command == "move" || command == "click" || command == "rclick" ||
              command == "press") &&
             ParseInts(rest, v, 2)) {
    // Numbers that do not parse make the condition above false, and the line falls through to
    // bad().
    if (command == "click" || command == "rclick") {
      AddClick(v[0], v[1], command == "click" ? 1 : 2);
      return;
    }
    // The pointer moves first, so the press happens at the new place. The button stays down until
    // a later step changes it.
    steps_.push_back({.kind = Kind::Move, .x = v[0], .y = v[1]});
    if (command == "press") steps_.push_back({.kind = Kind::Buttons, .buttons = 1});
  } else if (int w[3] = {0, 0, 0}; command == "wheel" && ParseInts(rest, w, 3)) {
    steps_.push_back({.kind = Kind::Move, .x = w[0], .y = w[1]});
    steps_.push_back({.kind = Kind::Wheel, .notches = w[2]});
  } else if (command == "release" && Trim(rest).empty()) {
    steps_.push_back({.kind = Kind::Buttons, .buttons = 0});
  } else if (command == "wait" && ParseInts(rest, v, 1) && v[0] >= 0) {
    steps_.push_back({.kind = Kind::Wait, .ms = v[0]});
  } else if (command == "shot" && !Trim(rest).empty()) {
    steps_.push_back({.kind = Kind::Shot, .file = std::string(Trim(rest))});
  } else if (command == "quit" && Trim(rest).empty()) {
    steps_.push_back({.kind = Kind::Quit});
  } else {
    bad();
  }
}

// Timeouts count from due_, not from the last delivery. A key sent at 100 sets due_ to 140: the
// next key goes at 140 if the first was read, otherwise at 5140. A press at 100 sets 120, so its
// release goes between 120 and 620.
bool HeadlessBackend::Ready(const Step& step, const InputSink& sink) const {
  if (now_ < due_) return false;
  switch (step.kind) {
    case Kind::Key:
    case Kind::Shot:
      return sink.KeysConsumed() || now_ >= due_ + kUnreadKeyTimeoutMs;
    case Kind::Buttons:
      // A click after a key comes once the key was read, as a person's hand moves on from
      // the keyboard; a program that never reads them must not stall the script.
      return (sink.ButtonsSeen() && sink.KeysConsumed()) || now_ >= due_ + kButtonPollTimeoutMs;
    default:
      return true;
  }
}

// Moves, shots and quit leave due_ alone, so the step after them can go in the same Pump.
void HeadlessBackend::Run(const Step& step, InputSink& sink) {
  switch (step.kind) {
    case Kind::Key:
      sink.KeyPressed(step.key.first, step.key.second, false);
      due_ = now_ + kKeyGapMs;
      break;
    case Kind::Move:
      sink.PointerMoved(step.x, step.y);
      break;
    case Kind::Buttons:
      sink.ButtonsChanged(step.buttons);
      due_ = now_ + kButtonGapMs;
      break;
    case Kind::Wheel:
      sink.WheelTurned(step.notches);
      due_ = now_ + kButtonGapMs;
      break;
    case Kind::Wait:
      // Waiting is nothing but a later due_, counted from the time at which this step runs.
      due_ = now_ + static_cast<std::uint64_t>(step.ms);
      break;
    case Kind::Shot:
      if (WritePagePng(Device(), 0, step.file)) {
        shots_.push_back(step.file);
      } else {
        errors_.push_back("cannot write " + step.file);
      }
      break;
    case Kind::Quit:
      sink.QuitRequested();
      // Keeps Pump from requesting quitting a second time at the end of the script.
      quitSent_ = true;
      break;
  }
}

bool HeadlessBackend::Pump(InputSink& sink) {
  bool reported = false;
  // Ready is asked afresh for each step, because the step before may have moved due_ or left input
  // unread.
  while (next_ < steps_.size() && Ready(steps_[next_], sink)) {
    const Step& step = steps_[next_++];
    Run(step, sink);
    // A wait gives the program nothing to react to, so it alone does not count as a report.
    reported = reported || step.kind != Kind::Wait;
  }
  // The last step's gap must pass first: a script ending in "wait 1000" quits 1000 ms after that
  // wait began. An empty script quits at the first Pump.
  if (next_ >= steps_.size() && now_ >= due_ && !quitSent_) {
    sink.QuitRequested();
    quitSent_ = true;
    reported = true;
  }
  return reported;
}

void HeadlessBackend::Sleep(int ms, InputSink& sink) {
  // A negative ms counts as 0; cast to unsigned it would throw the clock far off. Timeouts can
  // expire only through this addition.
  now_ += static_cast<std::uint64_t>(ms > 0 ? ms : 0);
  Pump(sink);
}

}  // namespace vdx::platform
