#include "explain_lines.h"

#include "console/output_writer.h"
#include "path_where_text.h"
#include "shown_text.h"

namespace app {
namespace {

constexpr char kFieldSeparator = '\t';
constexpr char kLineEnd = '\n';
// Lines are written in pieces of about this size, so a large board costs few writes.
constexpr size_t kWriteSize = 8192;

std::string_view VerdictWords(planner::AreaVerdict verdict) {
  switch (verdict) {
    case planner::AreaVerdict::kDue:
      return "due";
    case planner::AreaVerdict::kUpToDate:
      return "up to date";
    case planner::AreaVerdict::kPassedOver:
      return "passed over";
    case planner::AreaVerdict::kNotRead:
      return "not read";
  }
  return "not read";
}

class DiscardedStream final : public console::StreamSink {
 public:
  void Write(std::string_view /*bytes*/) override {}
  void Flush() override {}
  int Error() const override { return 0; }
};

}  // namespace

ExplainLines::ExplainLines(dos::HostDos& dos, int descriptor)
    : dos_(dos), descriptor_(descriptor) {}

void ExplainLines::Examined(const planner::AreaOutcome& outcome) {
  const bool looked_up = outcome.verdict == planner::AreaVerdict::kDue ||
                         outcome.verdict == planner::AreaVerdict::kUpToDate;
  held_ += std::to_string(outcome.number);
  held_ += kFieldSeparator;
  held_ += ShownAreaText(outcome.name);
  held_ += kFieldSeparator;
  AppendPath(outcome.list_path, outcome.list_stamp, looked_up);
  AppendPath(outcome.index_path, outcome.index_stamp, looked_up);
  held_ += VerdictWords(outcome.verdict);
  held_ += kLineEnd;
  if (held_.size() >= kWriteSize) WriteHeld();
}

void ExplainLines::AppendPath(std::string_view dos_path, std::string_view stamp, bool looked_up) {
  held_ += ShownAreaText(dos_path);
  held_ += kFieldSeparator;
  if (looked_up) {
    const dos::PathWhere where = dos_.Where(dos_path);
    held_ += WhereWords(where);
    held_ += kFieldSeparator;
    held_ += ShownHostPath(where.host_path);
  } else {
    held_ += kFieldSeparator;
  }
  held_ += kFieldSeparator;
  held_ += ShownAreaText(stamp);
  held_ += kFieldSeparator;
}

void ExplainLines::WriteHeld() {
  // Once a write has failed the rest is dropped: the run names the failure at its end.
  if (error_ == 0) error_ = console::WriteAllBytes(descriptor_, held_);
  held_.clear();
}

int ExplainLines::Finish() {
  WriteHeld();
  return error_;
}

std::unique_ptr<console::Console> MakeSilentConsole() {
  return std::make_unique<console::Console>(std::make_unique<DiscardedStream>());
}

}  // namespace app
