#include "render/sheet_files.h"

#include "render/pdf_date.h"

namespace roofspan {
namespace {

// Sheets a batch: enough that its fonts cost little a sheet, few enough that a batch's
// document (some 4 KB a page) stays small.
constexpr std::size_t kSheetsABatch = 128;

// The entries of a sheet's document information, as a document of its own would have
// them: the batch's title (roofspan) and creation date (the time of writing) kept
// where the sheet gives none, as there.
std::vector<PdfEntry> informationOf(const DocumentProperties& properties) {
  std::vector<PdfEntry> entries;
  if (!properties.title.empty()) entries.push_back({"/Title", pdfTextString(properties.title)});
  const auto text = [](const std::string& utf8) {
    return utf8.empty() ? std::string() : pdfTextString(utf8);
  };
  entries.push_back({"/Author", text(properties.author)});
  entries.push_back({"/Subject", text(properties.subject)});
  entries.push_back({"/Keywords", text(properties.keywords)});
  if (properties.created != 0) {
    entries.push_back({"/CreationDate", pdfCreationDate(properties.created)});
  }
  return entries;
}

}  // namespace

std::unique_ptr<SheetFilesRenderer> SheetFilesRenderer::open(OutputSequence& files) {
  auto owner = std::unique_ptr<SheetFilesRenderer>(new SheetFilesRenderer(files, nullptr));
  owner->renderer_ = TableSheetRenderer::open(owner->batches_[0], {});
  if (owner->renderer_ == nullptr) return nullptr;
  return owner;
}

SheetFilesRenderer::SheetFilesRenderer(OutputSequence& files,
                                       std::unique_ptr<TableSheetRenderer> renderer)
    : files_(files), renderer_(std::move(renderer)) {}

void SheetFilesRenderer::addSheet(const SheetData& sheet) {
  if (failure_ != WriteFailure::None) return;
  // The first sheet is a batch of its own: a directory that takes no file is found
  // before any more is drawn.
  if (sheetPages_.size() == (written_ ? kSheetsABatch : 1)) {
    MemoryDevice& drawn = batches_[drawing_];
    drawing_ = 1 - drawing_;
    batches_[drawing_].bytes.clear();
    failure_ = renderer_->restart(batches_[drawing_]);
    if (failure_ != WriteFailure::None) return;
    writeBatch(drawn.bytes);
    written_ = true;
    sheetPages_.clear();
    sheetDocuments_.clear();
    pagesBefore_ = 0;
    if (failure_ != WriteFailure::None) return;
  }
  renderer_->addSheet(sheet);
  failure_ = renderer_->failure();
  sheetPages_.push_back(renderer_->pages() - pagesBefore_);
  sheetDocuments_.push_back(sheet.document);
  pagesBefore_ = renderer_->pages();
}

WriteFailure SheetFilesRenderer::finish() {
  if (failure_ != WriteFailure::None) return failure_;
  failure_ = renderer_->finish();
  if (failure_ == WriteFailure::None && !sheetPages_.empty()) {
    writeBatch(batches_[drawing_].bytes);
  }
  sheetPages_.clear();
  sheetDocuments_.clear();
  return failure_;
}

// Each sheet of the batch's document, its pages as a document of their own, to its file.
void SheetFilesRenderer::writeBatch(const std::string& pdf) {
  std::size_t page = 0;
  if (!pages_.read(pdf) || pages_.pages() != pagesBefore_) {
    failure_ = WriteFailure::Other;
    return;
  }
  for (std::size_t sheet = 0; sheet < sheetPages_.size(); ++sheet) {
    const std::size_t count = sheetPages_[sheet];
    const std::vector<PdfEntry> information = informationOf(sheetDocuments_[sheet]);
    OutputDevice* file = files_.next();
    if (file == nullptr || !pages_.extract(page, count, information, file_)) {
      failure_ = WriteFailure::Other;
      return;
    }
    const WriteResult written = file->write(file_.data(), file_.size());
    if (written.written != file_.size()) {
      failure_ = written.failure == WriteFailure::None ? WriteFailure::Other : written.failure;
      return;
    }
    page += count;
  }
}

}  // namespace roofspan
