// The API of `roofspan serve` against the command line: the same bytes for the same
// request, the same refusals, the faults, and the headers every response carries.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <regex>
#include <sstream>
#include <thread>

#include "tests/catalog_fixture.h"
#include "tests/command_run.h"
#include "tests/served_program.h"

namespace roofspan::testing {
namespace {

// A PDF says when it was made, to the second: the only bytes two makings may differ in.
std::string timeless(const std::string& bytes) {
  // Compiled once, on the first call. The Z is optional in the pattern and always present in the
  // replacement, so D:20270103120000 and D:20270103120000Z both become D:00000000000000Z. Text
  // without such a date comes back unchanged, which lets the callers pass CSV, JSON and SVG
  // through here as well.
  static const std::regex kCreated("/CreationDate \\(D:[0-9]{14}Z?\\)");
  return std::regex_replace(bytes, kCreated, "/CreationDate (D:00000000000000Z)");
}

// Binary mode keeps the line ends as they are on disk, which the byte comparisons need. A file
// that can't be opened gives an empty string and no error, so each caller asserts a size before it
// relies on the text.
std::string fileText(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

// One server process answers all the tests of this suite: it is made before the first and deleted
// after the last. Its log therefore holds the requests of earlier tests too, and a test may only
// look for its own lines in it, not expect an empty log.
class ServeApi : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { server_ = new ServedProgram(); }
  static void TearDownTestSuite() {
    delete server_;
    server_ = nullptr;
  }
  // A fatal failure here keeps the test's body from running, so a server that did not start shows
  // its log in place of a row of failed connections.
  void SetUp() override { ASSERT_TRUE(server_->started()) << server_->log(); }
  static ServedProgram* server_;
};
ServedProgram* ServeApi::server_ = nullptr;

// One request and the command line that must give the same bytes. The target is written
// percent-encoded, as it is sent; the arguments are plain text. A flag that stands alone on the
// command line, such as --meta, needs a value in the query: meta=on, or bom=1.
struct SameBytesCase {
  std::string target;                  // path and query
  std::vector<std::string> arguments;  // of the command line
  std::string mediaType;
  std::string disposition;  // empty: not looked at
  // Last and defaulted, so that only the cases whose command ends with another status have to name
  // one.
  int commandStatus = 0;
};

// The expected body is never written out here: the command is run for each case and its standard
// output is the expectation. In the ASCII file name each byte outside ASCII becomes one
// underscore, so 折板88型, with three bytes to a character, is six underscores, 88 and three more.
TEST_F(ServeApi, EveryFormatIsTheCommandLinesBytes) {
  const std::string named = "attachment; filename=\"V-200-span.";
  const SameBytesCase cases[] = {
      {"/api/span?ix=200&zx=40",
       {"span", "--ix", "200", "--zx", "40"},
       "text/plain; charset=UTF-8",
       ""},
      {"/api/span?name=V-200&t=1.2&ix=200&zx=40&format=csv",
       {"span", "--name", "V-200", "--t", "1.2", "--ix", "200", "--zx", "40", "--format", "csv"},
       "text/csv; charset=utf-8",
       "attachment; filename=\"V-200-span.csv\"; filename*=UTF-8''V-200-span.csv"},
      {"/api/span?name=V-200&ix=200&zx=40&format=csv&meta=on&bom=1&units=si",
       {"span", "--name", "V-200", "--ix", "200", "--zx", "40", "--format", "csv", "--meta",
        "--bom", "--units", "si"},
       "text/csv; charset=utf-8",
       ""},
      {"/api/span?name=V-200&ix=200&zx=40&format=json&all-rows=on&deflection=200",
       {"span", "--name", "V-200", "--ix", "200", "--zx", "40", "--format", "json", "--all-rows",
        "--deflection", "200"},
       "application/json",
       named + "json\"; filename*=UTF-8''V-200-span.json"},
      {"/api/load?name=%E6%8A%98%E6%9D%BF88%E5%9E%8B&ix=147&zx=16.7&format=pdf&project=P1"
       "&engineer=E&date=2027-01-03",
       {"load", "--name", "折板88型", "--ix", "147", "--zx", "16.7", "--format", "pdf", "--project",
        "P1", "--engineer", "E", "--date", "2027-01-03"},
       "application/pdf",
       // The client reads %XX in a header back as the byte (the raw bytes are below).
       "attachment; filename=\"______88___-load.pdf\"; filename*=UTF-8''折板88型-load.pdf"},
      {"/api/load?ix=100&zx=20&format=printout",
       {"load", "--ix", "100", "--zx", "20", "--format", "printout"},
       "application/pdf",
       ""},
      {"/api/span?ix=200&zx=40&format=svg&modulus=205939.65&allowable-stress=137.29&units=si",
       {"span", "--ix", "200", "--zx", "40", "--format", "svg", "--modulus", "205939.65",
        "--allowable-stress", "137.29", "--units", "si"},
       "image/svg+xml",
       ""},
      {"/api/load?ix=100&zx=20&format=csv&cantilever-deflection=250",
       {"load", "--ix", "100", "--zx", "20", "--format", "csv", "--cantilever-deflection", "250"},
       "text/csv; charset=utf-8",
       ""},
      {"/api/check?ix=200&zx=40&span=3.0&load=300&support=simple",
       {"check", "--ix", "200", "--zx", "40", "--span", "3.0", "--load", "300", "--support",
        "simple"},
       "text/plain; charset=UTF-8",
       "attachment; filename=\"check.txt\"; filename*=UTF-8''check.txt"},
      // NG: the command ends with 3, the response is the check all the same.
      {"/api/check?ix=200&zx=40&span=3.0&load=500&format=json&support=all",
       {"check", "--ix", "200", "--zx", "40", "--span", "3.0", "--load", "500", "--format", "json",
        "--support", "all"},
       "application/json",
       "",
       3},
      // 3000 N/m2 is 305 kg/m2: more than the cantilever's 62 at 3 m.
      {"/api/check?ix=200&zx=40&span=3.0&load=3000&units=si&format=csv&meta=on&support=cantilever",
       {"check", "--ix", "200", "--zx", "40", "--span", "3.0", "--load", "3000", "--units", "si",
        "--format", "csv", "--meta", "--support", "cantilever"},
       "text/csv; charset=utf-8",
       "",
       3},
  };
  const auto client = server_->client();
  for (const SameBytesCase& c : cases) {
    SCOPED_TRACE(c.target);
    const ChildResult command = runCommand(c.arguments);
    // Checked before the request, since the output of a command that failed in some other way is
    // nothing to compare with. The HTTP status below stays 200 even where this one is 3. An ASSERT
    // that fails ends the whole test, so the cases after it are not run.
    ASSERT_EQ(command.status, c.commandStatus) << command.errorOutput;
    const httplib::Result response = client->Get(c.target);
    // A Result is false when no response arrived at all; reading through it is only valid after
    // this check.
    ASSERT_TRUE(response) << httplib::to_string(response.error());
    EXPECT_EQ(response->status, 200) << response->body;
    EXPECT_EQ(response->get_header_value("Content-Type"), c.mediaType);
    if (!c.disposition.empty()) {
      EXPECT_EQ(response->get_header_value("Content-Disposition"), c.disposition);
    }
    // Both sides go through timeless because the two PDFs are made one after the other and the
    // clock may pass a second between them.
    EXPECT_EQ(timeless(response->body), timeless(command.output));
    EXPECT_GT(command.output.size(), 100U);  // a table, not an empty answer on both sides
  }
}

TEST_F(ServeApi, AFileNameIsAsciiAndPercentEncodedUtf8) {
  // A raw connection shows the header's bytes as they were sent. The name is 折 and a semicolon:
  // three bytes and one, hence four underscores in the plain name, and %3B for the semicolon in
  // the encoded one.
  RawConnection raw("127.0.0.1", server_->port());
  ASSERT_TRUE(
      raw.send("GET /api/load?name=%E6%8A%98%3B&ix=147&zx=16.7&format=csv HTTP/1.1\r\n"
               "Host: a\r\nConnection: close\r\n\r\n"));
  // Starts as false, so the check after receive holds only if receive saw the server end the
  // connection, as the request's Connection: close asks.
  bool closed = false;
  const std::string response = raw.receive(5000, closed);
  EXPECT_TRUE(closed);
  // 折 is E6 8A 98; a semicolon would end the parameter.
  EXPECT_NE(response.find("\r\nContent-Disposition: attachment; filename=\"____-load.csv\"; "
                          "filename*=UTF-8''%E6%8A%98%3B-load.csv\r\n"),
            std::string::npos)
      << response;
}

TEST_F(ServeApi, CatalogueUploadIsTheCommandLinesDocument) {
  const std::string csv = fileText(fixturePath());
  ASSERT_FALSE(csv.empty());
  const auto client = server_->client();
  for (const std::string format : {"pdf", "csv", "json"}) {
    SCOPED_TRACE(format);
    const ChildResult command =
        runCommand({"catalog", fixturePath(), "--format", format, "--units", "si"});
    // The fixture's FAULT section: its table is told and left out, the rest written.
    ASSERT_EQ(command.status, 1) << command.errorOutput;
    // The fields are name, content, file name and content type. Only the first item is a file;
    // format and units are plain form fields, which is why their last two are empty. The file name
    // is the same path the command was given.
    const httplib::MultipartFormDataItems items = {{"file", csv, fixturePath(), "text/csv"},
                                                   {"format", format, "", ""},
                                                   {"units", "si", "", ""}};
    const httplib::Result response = client->Post("/api/catalog", items);
    ASSERT_TRUE(response);
    EXPECT_EQ(response->status, 200) << response->body;
    EXPECT_EQ(timeless(response->body), timeless(command.output));
    // The text up to and including "catalog." is 30 characters, and three letters of the extension
    // make 33. For json that compares "jso".
    EXPECT_EQ(response->get_header_value("Content-Disposition").substr(0, 33),
              "attachment; filename=\"catalog." + format.substr(0, 3));
    // The command line's lines about the left-out table, without its name, as JSON.
    const std::string notes = response->get_header_value("X-Roofspan-Notes");
    // Each line the command wrote to standard error must turn up in the one notes header. The
    // program's prefix is cut off by its length, so a line shorter than the prefix would make
    // substr throw and fail the test.
    for (const std::string& line : splitOn(command.errorOutput, "\n")) {
      if (line.empty()) continue;
      const std::string said = line.substr(std::string("roofspan catalog: ").size());
      // The names are \u escapes in the header: the words after them are looked for.
      const std::size_t words = said.rfind("): ");
      // The tail begins at the last "): " and includes it. A line without that mark is looked for
      // whole.
      const std::string tail = words == std::string::npos ? said : said.substr(words);
      EXPECT_NE(notes.find(tail), std::string::npos) << notes;
    }
    // The tails leave the section's name out, so it is looked for by itself. This also fails when
    // the command wrote no lines and the loop above had nothing to check.
    EXPECT_NE(notes.find("FAULT"), std::string::npos) << notes;
  }
}

// The wording of a refusal lives in the program: the expected text is taken from the command's own
// first error line, so rewording a message needs no change here. Only the refusals that a command
// line can't produce have their text in the table.
TEST_F(ServeApi, RefusalsAreTheCommandLinesWithStatus400) {
  struct Refusal {
    std::string target;
    std::vector<std::string> arguments;  // empty: the server's own words, below
    std::string error;
  };
  const Refusal refusals[] = {
      {"/api/span?ix=0&zx=40", {"span", "--ix", "0", "--zx", "40"}, ""},
      {"/api/span?zx=40", {"span", "--zx", "40"}, ""},
      {"/api/span?ix=1&ix=2&zx=40", {"span", "--ix", "1", "--ix", "2", "--zx", "40"}, ""},
      {"/api/load?ix=1%2C5&zx=40", {"load", "--ix", "1,5", "--zx", "40"}, ""},
      {"/api/span?ix=200&zx=40&format=bogus",
       {"span", "--ix", "200", "--zx", "40", "--format", "bogus"},
       ""},
      {"/api/span?ix=200&zx=40&units=si",
       {"span", "--ix", "200", "--zx", "40", "--units", "si"},
       ""},
      {"/api/span?ix=200&zx=40&deflection=20",
       {"span", "--ix", "200", "--zx", "40", "--deflection", "20"},
       ""},
      {"/api/span?ix=200&zx=40&name=caf%C3%A9",
       {"span", "--ix", "200", "--zx", "40", "--name", "café"},
       ""},
      {"/api/check?ix=200&zx=40&span=3", {"check", "--ix", "200", "--zx", "40", "--span", "3"}, ""},
      {"/api/check?ix=200&zx=40&span=3&load=1&support=roof",
       {"check", "--ix", "200", "--zx", "40", "--span", "3", "--load", "1", "--support", "roof"},
       ""},
      // What only a request can ask: a file of this machine, the help, a flag's value.
      {"/api/span?ix=200&zx=40&output=%2Ftmp%2Fx", {}, "unknown parameter 'output'"},
      {"/api/span?ix=200&zx=40&o=x", {}, "unknown parameter 'o'"},
      {"/api/span?help=on", {}, "unknown parameter 'help'"},
      {"/api/check?ix=200&zx=40&span=3&load=1&all-rows=on", {}, "unknown parameter 'all-rows'"},
      {"/api/span?ix=200&zx=40&all-rows=maybe", {}, "--all-rows: 'maybe' is not on or off"},
  };
  const auto client = server_->client();
  for (const Refusal& refusal : refusals) {
    SCOPED_TRACE(refusal.target);
    std::string expected = refusal.error;
    // With arguments, the error field is left empty in the table and replaced here. The prefix
    // names the subcommand, for instance "roofspan check: ", and must be seen to be there before
    // its length is cut off. Later lines of the error output are not compared.
    if (!refusal.arguments.empty()) {
      const ChildResult command = runCommand(refusal.arguments);
      ASSERT_EQ(command.status, 2);
      const std::string first = command.errorOutput.substr(0, command.errorOutput.find('\n'));
      const std::string prefix = "roofspan " + refusal.arguments[0] + ": ";
      ASSERT_TRUE(first.starts_with(prefix)) << first;
      expected = first.substr(prefix.size());
    }
    const httplib::Result response = client->Get(refusal.target);
    ASSERT_TRUE(response);
    EXPECT_EQ(response->status, 400);
    EXPECT_EQ(response->get_header_value("Content-Type"), "application/json");
    // dump() without arguments writes the compact form, so the body must match to the byte, as in
    // {"error":"unknown parameter 'o'"}, with no spaces or line end added.
    EXPECT_EQ(response->body, nlohmann::json({{"error", expected}}).dump());
  }
}

TEST_F(ServeApi, AFaultingSectionIs422WithTheReport) {
  const auto client = server_->client();
  for (const std::string ix : {"1E38", "1.5+37"}) {
    SCOPED_TRACE(ix);
    const ChildResult command = runCommand({"span", "--ix", ix, "--zx", "40", "--format", "csv"});
    // The exact number is left to the command; what matters is that the response's JSON carries
    // the same one.
    ASSERT_GT(command.status, 1);
    const httplib::Result response = client->Get("/api/span?format=csv&zx=40&ix=" + ix);
    ASSERT_TRUE(response);
    EXPECT_EQ(response->status, 422);
    const nlohmann::json body = nlohmann::json::parse(response->body);
    EXPECT_EQ(body["status"], command.status);
    // The report's lines, joined: "run-time error M6104: MATH - floating-point error: ..."
    std::string report;
    // Each line is cut at its carriage return, empty ones are dropped and the rest are joined with
    // one space: "a\r\n\r\nb\r\n" becomes "a b".
    for (const std::string& line : splitOn(command.errorOutput, "\n")) {
      std::string text = line.substr(0, line.find('\r'));
      if (!text.empty()) report += (report.empty() ? "" : " ") + text;
    }
    EXPECT_EQ(body["error"], report);
    // The last digit of the error number is left open, so the two inputs may report different
    // errors of the M610 group.
    EXPECT_TRUE(report.starts_with("run-time error M610")) << report;
  }
}

TEST_F(ServeApi, BadCataloguesAreRefusedWithTheirLine) {
  const auto client = server_->client();
  const std::string bad = "name,t,ix,zx\nA,1,200,40\nB,1,2O0,40\n";
  const httplib::Result response =
      client->Post("/api/catalog", httplib::MultipartFormDataItems{{"file", bad, "bad.csv", ""}});
  ASSERT_TRUE(response);
  EXPECT_EQ(response->status, 400);
  EXPECT_EQ(response->body, R"({"error":"bad.csv, line 3, column 3 (ix): '2O0' is not a number"})");
  // Not multipart, or without its file: told what to send.
  for (const httplib::Result& wrong :
       {client->Post("/api/catalog", bad, "text/csv"),
        client->Post("/api/catalog", httplib::MultipartFormDataItems{{"format", "csv", "", ""}})}) {
    ASSERT_TRUE(wrong);
    EXPECT_EQ(wrong->status, 400);
    EXPECT_NE(wrong->body.find("multipart/form-data"), std::string::npos) << wrong->body;
  }
  // The catalogue's options are the command line's: --split names a directory here.
  const httplib::Result split = client->Post(
      "/api/catalog?split=%2Ftmp", httplib::MultipartFormDataItems{{"file", bad, "b.csv", ""}});
  ASSERT_TRUE(split);
  // The uploaded catalogue is the faulty one from above, yet the answer is about the parameter: an
  // unknown parameter is reported ahead of any fault in the file.
  EXPECT_EQ(split->body, R"({"error":"unknown parameter 'split'"})");
}

// The files are read from the source directory at run time and compared with what the server
// sends, so a page edited after the program was built makes this test fail until it is built
// again.
TEST_F(ServeApi, ThePageIsItsFilesAsBuiltIn) {
  const auto client = server_->client();
  const std::pair<std::string, std::pair<std::string, std::string>> pages[] = {
      {"/", {"index.html", "text/html; charset=utf-8"}},
      {"/app.js", {"app.js", "text/javascript; charset=utf-8"}},
      {"/app.css", {"app.css", "text/css; charset=utf-8"}},
  };
  for (const auto& [target, file] : pages) {
    SCOPED_TRACE(target);
    const std::string bytes = fileText(std::string(ROOFSPAN_PAGE_DIR) + "/" + file.first);
    // Guards against a wrong directory, where fileText would give an empty string and the searches
    // below would find nothing wrong.
    ASSERT_GT(bytes.size(), 1000U);
    const httplib::Result response = client->Get(target);
    ASSERT_TRUE(response);
    EXPECT_EQ(response->status, 200);
    EXPECT_EQ(response->get_header_value("Content-Type"), file.second);
    EXPECT_EQ(response->body, bytes);
    // Nothing of it is fetched from elsewhere.
    for (const std::string elsewhere : {"http", "://", "\"//", "'//", "(//"}) {
      // A plain text search: "http" or "://" fails the test even inside a comment of the page. The
      // last three patterns catch addresses without a scheme, in either kind of quotes or in a
      // url() of the style sheet.
      EXPECT_EQ(bytes.find(elsewhere), std::string::npos) << elsewhere;
    }
  }
}

TEST_F(ServeApi, EveryResponseCarriesTheSafetyHeaders) {
  const auto client = server_->client();
  // Sent as a browser would for a page of another origin. Without Access-Control-Allow-Origin in
  // the answer, the browser does not let that page's script read it.
  const httplib::Headers fromElsewhere = {{"Origin", "http://elsewhere.example"}};
  for (const std::string target :
       {"/api/span?ix=200&zx=40&format=json", "/api/span?ix=0", "/no/such/page", "/api/catalog"}) {
    SCOPED_TRACE(target);
    const httplib::Result response = client->Get(target, fromElsewhere);
    ASSERT_TRUE(response);
    // These 21 characters end at the first letter of the second directive; the rest of the policy
    // is not compared here.
    EXPECT_EQ(response->get_header_value("Content-Security-Policy").substr(0, 21),
              "default-src 'self'; b");
    EXPECT_EQ(response->get_header_value("X-Content-Type-Options"), "nosniff");
    EXPECT_FALSE(response->has_header("Access-Control-Allow-Origin"));
    // Decided by the status that came back, so the targets need no expected status. A path that
    // does not exist must answer with a JSON error too, not with an HTML page.
    if (response->status >= 400) {
      EXPECT_EQ(response->get_header_value("Content-Type"), "application/json");
      EXPECT_TRUE(nlohmann::json::parse(response->body).contains("error")) << response->body;
    }
  }
}

TEST_F(ServeApi, EachRequestIsOneLineOfTheLog) {
  const auto client = server_->client();
  // The request line holds a raw escape byte, so it is written by hand to reach the server exactly
  // as it stands.
  RawConnection raw("127.0.0.1", server_->port());
  ASSERT_TRUE(raw.send("GET /api/x\x1b[2J HTTP/1.1\r\nHost: a\r\nConnection: close\r\n\r\n"));
  bool closed = false;
  EXPECT_TRUE(raw.receive(5000, closed).starts_with("HTTP/1.1 404 "));
  const httplib::Result table = client->Get("/api/load?ix=100&zx=20&format=csv");
  ASSERT_TRUE(table);
  // Written once the response has gone: waited for, a bounded time.
  const std::regex line(
      "(^|\n)\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d\\.\\d{3}Z 127\\.0\\.0\\.1 GET "
      "/api/load\\?ix=100&zx=20&format=csv " +
      std::to_string(table->status) + " " + std::to_string(table->body.size()) + " \\d+\n");
  // The pattern above takes the status and the body size from the response itself, leaves the last
  // number open, and needs a line end on both sides, so a line that is only partly written does
  // not match.
  std::string log;
  // At most 100 waits of 20 ms, about two seconds. The log is empty at first, so there is at least
  // one wait, and each turn replaces the copy with the whole log. That last copy also serves the
  // check on the first request.
  for (int tries = 0; tries < 100 && !std::regex_search(log, line); ++tries) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    log = server_->log();
  }
  EXPECT_TRUE(std::regex_search(log, line)) << log;
  // The client's bytes as %XX: no control byte of theirs reaches the log.
  EXPECT_NE(log.find(" GET /api/x%1B[2J 404 "), std::string::npos) << log;
}

}  // namespace
}  // namespace roofspan::testing
