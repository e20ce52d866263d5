#pragma once

#include "pages/pdf_printer.h"
#include "platform/buffered_device.h"
#include "platform/print_job.h"

namespace roofspan {

// The printed pages as one PDF document handed to a print job: the spooler's or a
// file's. The font is looked for and the job started at the first printed byte, so
// that a printer that cannot print fails there; the document is completed when the
// job is finished.
class PdfJob final : public PrintJob {
 public:
  // target takes the document; errorOutput is told when there is no usable font.
  PdfJob(PrintJob& target, OutputDevice& errorOutput)
      : target_(target), document_(target), pages_(document_, errorOutput) {}

  // The font first, then the job: without a font nothing is started.
  bool open() override;
  WriteResult write(const char* bytes, std::size_t size) override;
  // Completes the document, then the job.
  int finish(int status) override;
  bool ranOutOfRoom() const override { return target_.ranOutOfRoom(); }
  // The target registers itself for interruptions; this is for an owner that cancels.
  void cancel() noexcept override { target_.cancel(); }

 private:
  PrintJob& target_;
  BufferedOutputDevice document_;  // cairo writes the document in small pieces
  PdfPrinter pages_;
  bool opened_ = false;
  bool ready_ = false;
};

}  // namespace roofspan
