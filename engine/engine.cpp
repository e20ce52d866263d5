/*
 * Turns one request into the bytes, file name, media type and status of its answer. makeOutput is
 * the way in: the request's kind picks the table, the check or the roof, the computed result is
 * rendered by the request's format, and the media type is added last. The faults it catches on the
 * way become a Fault in place of the output, so a result holds one or the other. runTimeFault also
 * serves callers that need a run-time fault as a message of one line.
 */
#include "engine/engine.h"

#include "commands/catalog_writers.h"
#include "commands/drawing_fault.h"
#include "tables/table_model.h"

namespace roofspan {
namespace {

// The name of a character set as a media type's charset parameter names it.
std::string_view charsetName(Charset charset) {
  switch (charset) {
    case Charset::Utf8:
      return "UTF-8";
    case Charset::EucJp:
      return "EUC-JP";
    case Charset::ShiftJis:
      break;
  }
  return "Shift_JIS";
}

// The charset parameter is added only for a format whose text follows the requested character set:
// text/plain with Utf8 would become "text/plain; charset=UTF-8".
std::string mediaTypeOf(const Request& request) {
  std::string type(request.format->mediaType);
  if (request.format->inTextCharset) {
    type += "; charset=" + std::string(charsetName(request.formatOptions.textCharset));
  }
  return type;
}

Output tableOutput(const Request& request) {
  // The report as printed has the name of its field; the formats beside it, as given.
  const bool report = request.format->printedReport;
  const TableModel model = buildTableModel(*request.table, request.section, request.run,
                                           report ? std::string_view{} : request.name.utf8);
  Output output;
  // The notice quotes the name as the model holds it, so it is made after the model. The file name
  // below is made from the same name, so a cut name shows there too.
  if (report && request.name.cut) {
    output.notice = "--name: --format " + std::string(request.format->name) +
                    " is the report as printed, whose field holds 20 bytes of Shift-JIS: "
                    "the name is cut to '" +
                    model.nameUtf8 + "'";
  }
  output.bytes = request.format->table(model, request.formatOptions);
  output.fileName = splitFileStem(model.nameUtf8) + "-" + std::string(request.table->command) +
                    "." + std::string(request.format->extension);
  return output;
}

// A check whose case does not hold ends with this status.
constexpr int kNotHeld = 3;

Output checkOutput(const Request& request) {
  const CaseCheck check = checkCase(request.section, request.run.basis, request.query);
  Output output;
  output.bytes = request.format->check(
      {request.section, request.thicknessGiven, request.run.basis, request.query, check},
      request.formatOptions);
  output.fileName = "check." + std::string(request.format->extension);
  // A case that does not hold is still a complete output with its bytes; only the status tells it
  // from one that holds.
  output.status = check.ok ? 0 : kNotHeld;
  return output;
}

// The roof's structure is the support chosen from the span-based table's supports, in
// their order: simple, continuous, cantilever.
RoofSupport roofSupport(const CaseQuery& query) {
  constexpr RoofSupport kSupports[] = {RoofSupport::Simple, RoofSupport::Continuous,
                                       RoofSupport::Cantilever};
  // No support given means the first, simple. The value is used as an index unchecked, so it must
  // be 0, 1 or 2, and the array must keep the order of the table's supports: 2 gives Cantilever.
  return kSupports[query.support.value_or(0)];
}

Output roofOutput(const Request& request) {
  const RoofCase roof{.section = request.section,
                      .support = roofSupport(request.query),
                      .span = request.query.span,
                      .basis = request.run.basis,
                      .query = request.roof};
  const RoofCheck check = checkRoof(roof);
  Output output;
  output.bytes = request.format->roof({request.section, request.thicknessGiven, roof, check},
                                      request.formatOptions);
  output.fileName = "roof." + std::string(request.format->extension);
  output.status = check.ok ? 0 : kNotHeld;
  return output;
}

Output outputOf(const Request& request) {
  switch (request.kind) {
    case CommandKind::Check:
      return checkOutput(request);
    case CommandKind::Roof:
      return roofOutput(request);
    case CommandKind::Table:
    case CommandKind::Catalog:
      break;
  }
  return tableOutput(request);
}

}  // namespace

Fault runTimeFault(const RunTimeFault& fault) {
  char report[kReportSize];
  // The view covers just the length formatReport returns and points into the local buffer, so the
  // text is copied out before the function ends.
  const std::string_view bytes(report, formatReport(fault.code(), fault.unitName(), report));
  // The report's lines, its empty first line and its line ends left out.
  std::string text;
  // Joins the lines that are not empty with one blank. "\r\nA\r\nB\r\n" gives "A B": the first
  // line end is found at 0, where end equals at, so nothing is added and at moves on by 2. Without
  // a further line end, the rest is taken as the last line and at passes the size, which ends the
  // loop.
  for (std::size_t at = 0; at < bytes.size();) {
    std::size_t end = bytes.find("\r\n", at);
    if (end == std::string_view::npos) end = bytes.size();
    if (end > at) text += (text.empty() ? "" : " ") + std::string(bytes.substr(at, end - at));
    at = end + 2;
  }
  return {.kind = FaultKind::RunTime,
          .message = std::move(text),
          .status = exitStatusOf(fault.code()),
          .code = fault.code(),
          .unit = fault.unitName()};
}

// Three kinds of fault are turned into results here; an exception of another type goes on to the
// caller.
Result makeOutput(const Request& request) {
  try {
    Output output = outputOf(request);
    output.mediaType = mediaTypeOf(request);
    return {std::move(output), std::nullopt};
  } catch (const RunTimeFault& fault) {
    return {std::nullopt, runTimeFault(fault)};
  } catch (const RoofRefusal& refusal) {
    // No status is set for a refusal, so it carries the default of Fault.
    return {std::nullopt, Fault{.kind = FaultKind::Refused, .message = refusal.what()}};
  } catch (const DrawingFault& fault) {
    return {std::nullopt, Fault{.kind = FaultKind::Drawing,
                                .message = fault.line(),
                                .status = 1,
                                .printerLine = fault.printerLine()}};
  }
}

}  // namespace roofspan
