#include "app/finished_reports.h"

namespace roofspan {
namespace {

constexpr std::string_view kLineEnd = "\r\n";

std::string tables(int count) {
  return std::to_string(count) + (count == 1 ? " finished table" : " finished tables");
}

std::string dropped(bool reportCut) {
  return reportCut ? "; the table being printed was dropped" : "";
}

}  // namespace

WriteResult FinishedReports::write(const char* bytes, std::size_t size) {
  if (size == 0) return {};
  begun_ = true;
  if (!job_.open()) {
    return {0, job_.ranOutOfRoom() ? WriteFailure::NoSpace : WriteFailure::AccessDenied};
  }
  report_.append(bytes, size);
  return {size, WriteFailure::None};
}

WriteFailure FinishedReports::printingChosen() {
  return job_.askPrinter() ? WriteFailure::None : WriteFailure::Interrupted;
}

WriteFailure FinishedReports::reportEnded() { return handOn(); }

WriteFailure FinishedReports::handOn() {
  if (report_.empty()) return WriteFailure::None;
  WriteResult result = job_.write(report_.data(), report_.size());
  const bool whole = result.written == report_.size();
  report_.clear();
  return whole ? WriteFailure::None : result.failure;
}

int FinishedReports::finish(int status) {
  handOn();  // a failure is the job's, told at its end
  return job_.finish(status);
}

std::string FinishedReports::finishInterrupted(int finished, bool reportCut) {
  report_.clear();
  if (finished == 0) {
    job_.cancel();  // a file begun at the start goes too
    return begun_ || reportCut ? "PRN: nothing printed" + dropped(reportCut) : std::string();
  }
  // The last finished report's last row still owes its line end, which the end of the
  // program would have written.
  job_.write(kLineEnd.data(), kLineEnd.size());
  if (job_.finish(0) == 0) return printedLine(finished, reportCut);
  // What a reader of a device or a pipe has taken stays taken.
  const std::uint64_t taken = job_.handedOver();
  if (taken == 0) return "PRN: nothing printed" + dropped(reportCut);
  return "PRN: nothing printed whole; " + std::to_string(taken) +
         " bytes of the document handed over before it was cut short" + dropped(reportCut);
}

std::string printedLine(int finished, bool reportCut) {
  if (finished == 0) return reportCut ? "PRN: nothing printed" + dropped(true) : std::string();
  return "PRN: " + tables(finished) + " printed" + dropped(reportCut);
}

}  // namespace roofspan
