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
  // Completes the document, then the job; a job with nothing printed is dropped.
  int finish(int status) override;
  bool askPrinter() override { return target_.askPrinter(); }
  bool ranOutOfRoom() const override { return target_.ranOutOfRoom(); }
  std::uint64_t handedOver() const override { return target_.handedOver(); }
  // The target registers itself to be cancelled; this is for an owner that drops it.
  void cancel() noexcept override { target_.cancel(); }

 private:
  PrintJob& target_;
  BufferedOutputDevice document_;  // cairo writes the document in small pieces
  PdfPrinter pages_;
  bool opened_ = false;
  bool ready_ = false;
  bool printed_ = false;  // bytes have reached the pages
};

}  // namespace roofspan
