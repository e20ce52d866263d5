#include "pages/pdf_job.h"

namespace roofspan {

bool PdfJob::open() {
  if (!opened_) {
    opened_ = true;
    ready_ = pages_.open() && target_.open();
  }
  return ready_;
}

WriteResult PdfJob::write(const char* bytes, std::size_t size) {
  // A job that could not even be started for want of room is a full disk as any other.
  if (!open())
    return {0, target_.ranOutOfRoom() ? WriteFailure::NoSpace : WriteFailure::AccessDenied};
  printed_ = printed_ || size > 0;
  return pages_.write(bytes, size);
}

int PdfJob::finish(int status) {
  // A target made before anything was printed (a file begun at the start) is dropped:
  // a document of no pages is printed by no one.
  if (!printed_) {
    target_.cancel();
    return target_.finish(status);
  }
  // A failure of the document reaches the target and is told by it at its end.
  if (ready_ && pages_.finish() == WriteFailure::None) document_.flush();
  return target_.finish(status);
}

}  // namespace roofspan
