#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "tests/child_process.h"
#include "tests/temp_dir.h"

namespace roofspan::testing {

// A CUPS scheduler of the test's own: cupsd -f with its configuration, spool, cache,
// logs and a listening socket in a temporary directory, so that the machine's own CUPS
// is never touched, and one queue on the cups-pdf backend. Every wait is bounded.
//
// cups-pdf reads its configuration from /etc/cups only; for a queue of a name of its
// own it uses its built-in settings, which write each job's PDF to
// /var/spool/cups-pdf/<user>/. The outputs of this scheduler's jobs are removed with it.
class CupsScheduler {
 public:
  // Starts cupsd and creates the queue; problem() says what failed.
  CupsScheduler();
  // Stops cupsd and removes its directory and the PDF outputs of all its jobs, unless
  // ROOFSPAN_KEEP_PRINTED is set.
  ~CupsScheduler();
  CupsScheduler(const CupsScheduler&) = delete;
  CupsScheduler& operator=(const CupsScheduler&) = delete;

  // Empty when the scheduler runs with its queue.
  const std::string& problem() const { return problem_; }
  const std::string& queue() const { return queue_; }
  // CUPS_SERVER for a client of this scheduler.
  std::pair<std::string, std::string> server() const { return {"CUPS_SERVER", socket_}; }

  // Makes the queue the scheduler's default destination; false when lpadmin fails.
  bool makeDefault();
  // The lines lpstat gives for the queue's jobs, completed or not.
  std::vector<std::string> jobs();
  // Waits until the job is completed; false when it is not within the timeout.
  bool waitForCompletion(int job, int timeoutMilliseconds = 90000);
  // The document of the job as the spooler keeps it.
  std::string spooledDocument(int job) const;
  std::string spooledBytes(int job) const;
  // The PDF cups-pdf made of the job; empty when there is none.
  std::string pdfOutput(int job);
  // The scheduler's error log.
  std::string log() const;

 private:
  ChildResult client(const std::string& program, std::vector<std::string> arguments);
  bool start();

  TempDir dir_;
  std::string socket_;
  std::string queue_ = "roofspan-test";
  std::string user_;
  std::string problem_;
  std::vector<std::string> outputs_;  // cups-pdf's files of this scheduler's jobs
  std::unique_ptr<BackgroundChild> cupsd_;
};

// The job number in lp's "request id is QUEUE-N (...)"; -1 when there is none.
int requestedJob(const std::string& lpOutput);

}  // namespace roofspan::testing
