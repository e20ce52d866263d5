/*
 * Runs a private cupsd as a child process and drives it with the ordinary CUPS command-line tools.
 * The constructor calls start(), which writes the configuration, launches cupsd, waits until
 * lpstat gets an answer and then adds the queue. A failure leaves its reason in problem_ and no
 * child. Commands go through client(), which points them at the private socket. Job numbers link
 * the rest: requestedJob() takes one from lp's answer, and the waiting, spool and PDF lookups
 * build names from it. pdfOutput() also records what it finds in outputs_, which the destructor
 * deletes.
 */
#include "tests/cups_scheduler.h"

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <random>
#include <regex>
#include <sstream>

namespace roofspan::testing {
namespace {

namespace fs = std::filesystem;

constexpr const char* kPpd = "/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd";
constexpr const char* kCupsPdfOutput = "/var/spool/cups-pdf/";

// A file that cannot be opened reads as an empty string, the same as an empty file.
std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Everyone may use the queue and administer the scheduler through its socket.
std::string cupsdConf(const std::string& socket) {
  // PreserveJobFiles keeps the documents spooledDocument() names after their jobs end;
  // PreserveJobHistory keeps the entries waitForCompletion() and the destructor search for.
  return "Listen " + socket +
         "\n"
         "Browsing No\n"
         "LogLevel debug\n"
         // The debug log of a slow run passes the 1 MB at which cupsd would rotate it, and
         // the tests read it whole.
         "MaxLogSize 0\n"
         "PreserveJobFiles Yes\n"
         "PreserveJobHistory Yes\n"
         "WebInterface No\n"
         "DefaultAuthType None\n"
         "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
         "<Location /admin>\n  Order allow,deny\n  Allow all\n</Location>\n"
         "<Policy default>\n  <Limit All>\n    Order allow,deny\n    Allow all\n  </Limit>\n"
         "</Policy>\n";
}

// Every directory of the scheduler's own in dir; programs and data from the system.
std::string cupsFilesConf(const std::string& dir) {
  // The spool and log paths must agree with those spooledDocument() and log() build, and the cache
  // path with the job.cache start() writes.
  return "ServerRoot " + dir + "/etc\nRequestRoot " + dir + "/spool\nCacheDir " + dir +
         "/cache\nStateDir " + dir + "/state\nAccessLog " + dir + "/log/access_log\nErrorLog " +
         dir + "/log/error_log\nPageLog " + dir + "/log/page_log\n" +
         "ServerBin /usr/lib/cups\nDataDir /usr/share/cups\nSystemGroup root\n";
}

}  // namespace

// socket_ is built from dir_, so dir_ has to stay declared before it in the class.
CupsScheduler::CupsScheduler() : socket_(dir_.file("cups.sock")) {
  if (!start()) cupsd_.reset();
}

CupsScheduler::~CupsScheduler() {
  // Every job of this scheduler, so that the outputs of those no test looked at go too.
  std::vector<int> numbers;
  // The jobs are listed before the stop, since lpstat needs a running scheduler to answer.
  if (cupsd_ != nullptr) {
    for (const std::string& line : jobs()) {
      // In "roofspan-test-1234 ..." the queue name has 13 characters, so the number starts at
      // index 14; stoi stops at the space after it.
      std::size_t start = queue_.size() + 1;
      bool ours = line.rfind(queue_ + "-", 0) == 0 && line.size() > start &&
                  std::isdigit(static_cast<unsigned char>(line[start])) != 0;
      if (ours) numbers.push_back(std::stoi(line.substr(start)));
    }
    cupsd_->stop();  // its backends end with it: nothing is written after this
  }
  if (std::getenv("ROOFSPAN_KEEP_PRINTED") != nullptr) return;
  // Called only for its side effect of adding the path to outputs_. A path recorded twice does no
  // harm: the second removal finds nothing.
  for (int number : numbers) pdfOutput(number);
  std::error_code ignored;
  for (const std::string& output : outputs_) fs::remove(output, ignored);
}

bool CupsScheduler::start() {
  ChildResult id = client("/usr/bin/id", {"-un"});
  user_ = id.output.substr(0, id.output.find('\n'));
  for (const char* sub : {"etc", "spool", "cache", "state", "log"}) {
    fs::create_directory(dir_.file(sub));
  }
  // Each temporary stream closes at the end of its statement, so the files are complete before
  // cupsd reads them.
  std::ofstream(dir_.file("etc/cupsd.conf")) << cupsdConf(socket_);
  std::ofstream(dir_.file("etc/cups-files.conf")) << cupsFilesConf(dir_.path());
  // Job numbers of their own, so that no output of an earlier scheduler is taken for
  // one of this one's.
  std::random_device random;
  // The first number lies between 1000 and 1000999.
  std::ofstream(dir_.file("cache/job.cache"))
      << "# Job cache file for CUPS\nNextJobId " << 1000 + random() % 1000000 << "\n";
  ChildOptions options;
  options.argv = {"/usr/sbin/cupsd",           "-f", "-c",
                  dir_.file("etc/cupsd.conf"), "-s", dir_.file("etc/cups-files.conf")};
  options.outputPath = dir_.file("log/cupsd.out");
  cupsd_ = std::make_unique<BackgroundChild>(options);
  // lpstat -r ends with 0 either way: its answer tells whether the socket is listening.
  bool up = waitUntil(
      [&] {
        return cupsd_->running() &&
               client("/usr/bin/lpstat", {"-r"}).output == "scheduler is running\n";
      },
      20000);
  if (!up) {
    problem_ = "cupsd did not start: " + readFile(dir_.file("log/cupsd.out")) + log();
    return false;
  }
  ChildResult added;
  bool queued = waitUntil(
      [&] {
        // After -p, -E enables the queue and lets it accept jobs; placed before it, the option
        // would ask for encryption.
        added = client("/usr/sbin/lpadmin",
                       {"-p", queue_, "-E", "-v", "cups-pdf:/" + queue_, "-P", kPpd});
        return added.status == 0;
      },
      20000);
  if (!queued) {
    problem_ = "lpadmin failed: " + added.errorOutput;
    return false;
  }
  return true;
}

ChildResult CupsScheduler::client(const std::string& program, std::vector<std::string> arguments) {
  ChildOptions options;
  options.argv = {program};
  options.argv.insert(options.argv.end(), arguments.begin(), arguments.end());
  options.inputClosed = true;
  options.printer = false;
  options.environment = {server()};
  options.timeoutMilliseconds = 30000;
  return runChild(options);
}

bool CupsScheduler::makeDefault() {
  return client("/usr/sbin/lpadmin", {"-d", queue_}).status == 0;
}

std::vector<std::string> CupsScheduler::jobs() {
  std::istringstream lines(client("/usr/bin/lpstat", {"-W", "all", "-o", queue_}).output);
  std::vector<std::string> jobs;
  for (std::string line; std::getline(lines, line);) {
    if (!line.empty()) jobs.push_back(line);
  }
  return jobs;
}

bool CupsScheduler::waitForCompletion(int job, int timeoutMilliseconds) {
  // The trailing space keeps job 12 from matching the line of job 123.
  const std::string name = queue_ + "-" + std::to_string(job) + " ";
  return waitUntil(
      [&] {
        return client("/usr/bin/lpstat", {"-W", "completed", "-o", queue_}).output.find(name) !=
               std::string::npos;
      },
      timeoutMilliseconds);
}

std::string CupsScheduler::spooledDocument(int job) const {
  std::string number = std::to_string(job);
  // Pads to at least five digits: job 1234 gives d01234-001, while 123456 stays as it is.
  if (number.size() < 5) number.insert(0, 5 - number.size(), '0');
  return dir_.file("spool/d" + number + "-001");
}

std::string CupsScheduler::spooledBytes(int job) const { return readFile(spooledDocument(job)); }

std::string CupsScheduler::pdfOutput(int job) {
  const std::string suffix = "-job_" + std::to_string(job) + ".pdf";
  std::error_code error;
  // With the error code given, a missing directory yields no entries, and the result is empty.
  for (const auto& entry : fs::directory_iterator(kCupsPdfOutput + user_, error)) {
    std::string path = entry.path().string();
    if (path.size() > suffix.size() && path.ends_with(suffix)) {
      outputs_.push_back(path);
      return path;
    }
  }
  return {};
}

std::string CupsScheduler::log() const { return readFile(dir_.file("log/error_log")); }

int requestedJob(const std::string& lpOutput) {
  // The greedy part backs up to the last hyphen before the digits, so hyphens in the queue name
  // are harmless: "roofspan-test-1234 " gives 1234.
  static const std::regex request("request id is [^ ]+-([0-9]+) ");
  std::smatch match;
  return std::regex_search(lpOutput, match, request) ? std::stoi(match[1]) : -1;
}

}  // namespace roofspan::testing
