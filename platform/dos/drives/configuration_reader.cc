#include "configuration_reader.h"

#include <cstdio>

#include "configuration_words.h"

namespace dos {

namespace {

// Lines DOSBox skips wherever they stand, [autoexec] included.
constexpr std::string_view kSkippedLineStarts = "#%";
constexpr char kSectionStart = '[';
constexpr char kSectionEnd = ']';
constexpr std::string_view kAutoexec = "autoexec";
// The sections DOSBox 0.74 knows. It files the lines after a header it does not know under
// the section before, so after [autoexec] they would still run as commands.
constexpr std::string_view kKnownSections[] = {
    "sdl", "dosbox",  "render",   "cpu",    "mixer", "midi", "sblaster",
    "gus", "speaker", "joystick", "serial", "dos",   "ipx",  "autoexec"};
// DOSBox 0.74 writes [autoexec] into a 4,096-byte AUTOEXEC.BAT: each line with a line end,
// and room for its closing "\r\n" and zero; past it DOSBox stops ("Autoexec.bat file
// overflow"). A first line "echo off" puts "@echo off\r\n" before it all.
constexpr size_t kAutoexecRoom = 4096;
constexpr size_t kAutoexecClosing = 3;
constexpr std::string_view kEchoOffStarts[] = {"echo off", "@echo off"};
constexpr size_t kEchoOffLine = 11;
// The batch reader of DOSBox 0.74 keeps these control bytes and drops the others, and
// AUTOEXEC.BAT ends at a NUL: a line with any other is not run as written.
constexpr std::string_view kKeptControlBytes = "\t\x1b\b";
constexpr unsigned char kFirstPrintable = 0x20;

bool StartsWithEchoOff(std::string_view line) {
  const std::string lower = Lower(line);
  for (const std::string_view start : kEchoOffStarts) {
    if (lower.starts_with(start)) return true;
  }
  return false;
}

// The refusal of a control byte that DOSBox does not run; empty when there is none.
std::string DroppedControlByte(std::string_view line) {
  for (const char c : line) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= kFirstPrintable || kKeptControlBytes.find(c) != std::string_view::npos) continue;
    char hex[5];
    std::snprintf(hex, sizeof hex, "0x%02X", byte);
    return std::string("the line holds the control byte ") + hex +
           ", which DOSBox does not run as written";
  }
  return {};
}

}  // namespace

std::string ConfigurationReader::Take(std::string_view line, const std::string& where) {
  line = Trimmed(line);
  if (line.empty() || kSkippedLineStarts.find(line.front()) != std::string_view::npos) return {};
  if (line.front() == kSectionStart) return TakeSection(line);
  if (!in_autoexec_) return {};
  if (std::string refusal = CountAutoexecBytes(line); !refusal.empty()) return refusal;
  if (std::string refusal = DroppedControlByte(line); !refusal.empty()) return refusal;
  if (autoexec_.Ended()) return {};
  return autoexec_.Take(line, where);
}

std::string ConfigurationReader::TakeSection(std::string_view line) {
  const size_t close = line.find(kSectionEnd);
  if (close == std::string_view::npos) return {};  // DOSBox skips it
  const std::string name = Lower(line.substr(1, close - 1));
  if (IsOneOf(name, kKnownSections)) {
    in_autoexec_ = name == kAutoexec;
  } else if (in_autoexec_) {
    return "DOSBox 0.74 does not know the section [" + name +
           "] and would run the lines after it as [autoexec]";
  }
  return {};
}

std::string ConfigurationReader::CountAutoexecBytes(std::string_view line) {
  if (autoexec_bytes_ == 0 && StartsWithEchoOff(line)) autoexec_bytes_ += kEchoOffLine;
  autoexec_bytes_ += line.size() + 1;
  if (autoexec_bytes_ + kAutoexecClosing <= kAutoexecRoom) return {};
  return "[autoexec] holds more than the 4,096 bytes DOSBox 0.74 has room for (it stops with "
         "\"Autoexec.bat file overflow\")";
}

}  // namespace dos
