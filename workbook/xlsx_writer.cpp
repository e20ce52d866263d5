/*
 * Writes a workbook, given as the drawing interface's plain types, to an XLSX file through
 * libxlsxwriter. Opening it turns the styles into formats; worksheets and cells are then passed to
 * the library as they come, and finishing closes the file. The library runs in its constant memory
 * mode, so the cells of each sheet must come in the order of their rows. The first failure is
 * kept: later additions do nothing, and finishing then drops the workbook instead of writing it.
 */
#include "workbook/xlsx_writer.h"

#include <xlsxwriter.h>

#include <mutex>
#include <string>
#include <vector>

namespace roofspan {
namespace {

// Copies the sized bytes into a string, which gives them the terminating null that the library's C
// functions expect.
std::string textOf(DrawingText text) { return {text.bytes, text.size}; }

constexpr lxw_color_t kShade = 0xE0E0E0;         // a governing value
constexpr lxw_color_t kHeadingShade = 0xEDEDED;  // a head
constexpr lxw_color_t kLinkColour = 0x0563C1;
constexpr std::uint8_t kPaperA4 = 9;

// Shared by all writers in the process, since what it guards is shared too; see finish().
std::mutex closingLock;

// The format belongs to the workbook and is freed with it. Null when the library cannot make one.
lxw_format* formatOf(lxw_workbook* workbook, const DrawingCellStyle& style) {
  lxw_format* format = workbook_add_format(workbook);
  if (format == nullptr) return nullptr;
  const std::string numberFormat = textOf(style.numberFormat);
  if (!numberFormat.empty()) format_set_num_format(format, numberFormat.c_str());
  if (style.bold != 0) format_set_bold(format);
  if (style.fontSize > 0) format_set_font_size(format, style.fontSize);
  if (style.shaded != 0 || style.heading != 0) {
    format_set_pattern(format, LXW_PATTERN_SOLID);
    // A style both shaded and heading takes the governing value's grey, though it still wraps like
    // a head.
    format_set_bg_color(format, style.shaded != 0 ? kShade : kHeadingShade);
  }
  if (style.heading != 0) {
    format_set_text_wrap(format);
    format_set_align(format, LXW_ALIGN_VERTICAL_CENTER);
  }
  if (style.framed != 0) format_set_border(format, LXW_BORDER_THIN);
  if (style.link != 0) {
    format_set_font_color(format, kLinkColour);
    format_set_underline(format, LXW_UNDERLINE_SINGLE);
  }
  // Indexed by CellAlign's numbers: General 0, Left 1, Centre 2, Right 3. General, and a number
  // outside the table, leaves the alignment unset.
  static constexpr std::uint8_t kAligns[] = {LXW_ALIGN_NONE, LXW_ALIGN_LEFT, LXW_ALIGN_CENTER,
                                             LXW_ALIGN_RIGHT};
  if (style.align > 0 && style.align < 4) format_set_align(format, kAligns[style.align]);
  return format;
}

}  // namespace

// Owns the workbook; the formats and worksheets are the workbook's own and are valid only until it
// is closed or freed. A style's index is its format's index, and sheets and heights run in
// parallel, so they must grow together.
struct XlsxWriter::Parts {
  lxw_workbook* workbook = nullptr;
  std::vector<lxw_format*> formats;
  std::vector<lxw_worksheet*> sheets;
  std::vector<std::vector<DrawingRowHeight>> heights;  // each sheet's rows not yet begun
  std::string title, subject, author, keywords;        // the properties point into these
  std::string scratchDirectory;

  ~Parts() {
    // A workbook not finished is dropped with its temporary files, never written.
    if (workbook != nullptr) lxw_workbook_free(workbook);
  }
};

std::unique_ptr<XlsxWriter> XlsxWriter::open(const char* path, const DrawingWorkbook& workbook) {
  auto parts = std::make_unique<Parts>();
  lxw_workbook_options options = {};
  // Each row goes to a temporary file once a later one begins, which keeps memory low but rules
  // out going back to an earlier row.
  options.constant_memory = LXW_TRUE;
  parts->scratchDirectory = textOf(workbook.scratchDirectory);
  // The option points into parts, whose destructor frees the workbook before its strings go.
  if (!parts->scratchDirectory.empty()) options.tmpdir = parts->scratchDirectory.data();
  parts->workbook = workbook_new_opt(path, &options);
  if (parts->workbook == nullptr) return nullptr;
  parts->title = textOf(workbook.info.title);
  parts->subject = textOf(workbook.info.subject);
  parts->author = textOf(workbook.info.author);
  parts->keywords = textOf(workbook.info.keywords);
  lxw_doc_properties properties = {};
  properties.title = parts->title.data();
  properties.subject = parts->subject.data();
  properties.author = parts->author.data();
  properties.keywords = parts->keywords.data();
  properties.created = static_cast<time_t>(workbook.info.created);
  // Returning early here or below frees the workbook through the destructor of parts.
  if (workbook_set_properties(parts->workbook, &properties) != LXW_NO_ERROR) return nullptr;
  for (std::size_t i = 0; i < workbook.styles; ++i) {
    lxw_format* format = formatOf(parts->workbook, workbook.style[i]);
    if (format == nullptr) return nullptr;
    parts->formats.push_back(format);
  }
  return std::unique_ptr<XlsxWriter>(new XlsxWriter(std::move(parts)));
}

XlsxWriter::XlsxWriter(std::unique_ptr<Parts> parts) : parts_(std::move(parts)) {}

XlsxWriter::~XlsxWriter() = default;

void XlsxWriter::addWorksheet(const DrawingWorksheet& sheet) {
  if (failure_ != WriteFailure::None) return;
  const std::string name = textOf(sheet.name);
  lxw_worksheet* worksheet = workbook_add_worksheet(parts_->workbook, name.c_str());
  // The library refuses a name that is too long, holds a forbidden character or is already used in
  // the workbook.
  if (worksheet == nullptr) {
    failure_ = WriteFailure::Other;
    return;
  }
  parts_->sheets.push_back(worksheet);
  for (std::size_t c = 0; c < sheet.columns; ++c) {
    const auto column = static_cast<lxw_col_t>(c);
    worksheet_set_column(worksheet, column, column, sheet.columnWidths[c], nullptr);
  }
  // Copied, because the heights are used up as rows begin, perhaps in a later addCells() call when
  // the caller's array is gone. They must be in ascending order, as only the front one is looked
  // at.
  parts_->heights.emplace_back(sheet.rowHeight, sheet.rowHeight + sheet.rowHeights);
  if (sheet.frozenRows > 0 || sheet.frozenColumns > 0) {
    worksheet_freeze_panes(worksheet, sheet.frozenRows,
                           static_cast<lxw_col_t>(sheet.frozenColumns));
  }
  worksheet_set_paper(worksheet, kPaperA4);
  worksheet_set_portrait(worksheet);
  worksheet_fit_to_pages(worksheet, 1, 0);  // as wide as one page, as long as it takes
  if (sheet.repeatCount > 0) {
    // The last row is inclusive: a first row of 2 and a count of 1 give rows 2 to 2.
    worksheet_repeat_rows(worksheet, sheet.repeatFirst, sheet.repeatFirst + sheet.repeatCount - 1);
  }
  const std::string header = textOf(sheet.header);
  const std::string footer = textOf(sheet.footer);
  if ((!header.empty() && worksheet_set_header(worksheet, header.c_str()) != LXW_NO_ERROR) ||
      (!footer.empty() && worksheet_set_footer(worksheet, footer.c_str()) != LXW_NO_ERROR)) {
    failure_ = WriteFailure::Other;
    return;
  }
  addCells(parts_->sheets.size() - 1, sheet.cell, sheet.cells);
}

// The sheet is counted from 0 in the order of adding. An earlier sheet can still grow after others
// were added, as the contents sheet does, provided its new cells do not go back to an earlier row.
void XlsxWriter::addCells(std::size_t sheet, const DrawingCell* cells, std::size_t count) {
  if (failure_ != WriteFailure::None) return;
  if (sheet >= parts_->sheets.size()) {
    failure_ = WriteFailure::Other;
    return;
  }
  lxw_worksheet* worksheet = parts_->sheets[sheet];
  std::vector<DrawingRowHeight>& heights = parts_->heights[sheet];
  for (std::size_t i = 0; i < count && failure_ == WriteFailure::None; ++i) {
    const DrawingCell& cell = cells[i];
    // A row's height is set as the row begins: the library writes out each row when the
    // next one begins, and takes nothing for a row before it.
    while (!heights.empty() && heights.front().row <= cell.row) {
      // Rows with a height but no cells are caught up here too: with heights for rows 4 and 9 and
      // the next cell in row 9, row 4 is set first, then row 9.
      worksheet_set_row(worksheet, heights.front().row, heights.front().points, nullptr);
      heights.erase(heights.begin());
    }
    // A style index past the formats gives a cell without a format.
    lxw_format* format =
        cell.style < parts_->formats.size() ? parts_->formats[cell.style] : nullptr;
    const auto column = static_cast<lxw_col_t>(cell.column);
    const std::string text = textOf(cell.text);
    lxw_error error = LXW_NO_ERROR;
    if (cell.kind == 1) {
      error = worksheet_write_number(worksheet, cell.row, column, cell.number, format);
    } else if (cell.kind == 2) {
      // The quotes let the name contain spaces: "V-200 スパン" gives internal:'V-200 スパン'!A1.
      const std::string target = "internal:'" + textOf(cell.target) + "'!A1";
      error = worksheet_write_url_opt(worksheet, cell.row, column, target.c_str(), format,
                                      text.c_str(), nullptr);
    } else {
      // For an empty text with a format the library writes a blank formatted cell, so a framed
      // cell without a value keeps its frame.
      error = worksheet_write_string(worksheet, cell.row, column, text.c_str(), format);
    }
    if (error != LXW_NO_ERROR) failure_ = WriteFailure::Other;
  }
}

// Both workbook_close() and lxw_workbook_free() free the workbook, so the pointer is cleared first
// to keep the destructor from freeing it again. A second call just returns the stored result.
// Nothing may be added afterwards, as the worksheets are gone with the workbook.
WriteFailure XlsxWriter::finish() {
  lxw_workbook* workbook = parts_->workbook;
  parts_->workbook = nullptr;  // closed here, written or not
  if (workbook == nullptr) return failure_;
  if (failure_ != WriteFailure::None) {
    lxw_workbook_free(workbook);
    return failure_;
  }
  // The library writes the workbook's dates through gmtime(), whose one result the C
  // library keeps for every thread: two workbooks are not closed at once.
  const std::lock_guard<std::mutex> closing(closingLock);
  if (workbook_close(workbook) != LXW_NO_ERROR) failure_ = WriteFailure::Other;
  return failure_;
}

}  // namespace roofspan
