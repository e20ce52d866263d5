// `roofspan serve` under clients that misbehave, and at its end: a slow, idle or
// oversized client is cut off or refused without delaying a good one, a burst of new
// connections is taken, a second server cannot take the port, and SIGTERM lets the
// request in flight finish.
#include <gtest/gtest.h>

#include <csignal>
#include <future>
#include <thread>

#include "tests/command_run.h"
#include "tests/served_program.h"

namespace roofspan::testing {
namespace {

using Clock = std::chrono::steady_clock;

long long millisecondsSince(Clock::time_point start) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
}

const std::string kGoodTarget = "/api/span?ix=200&zx=40&format=csv";

// A good request's answer and how long it took, in milliseconds.
std::pair<int, long long> goodRequest(const ServedProgram& server) {
  const Clock::time_point start = Clock::now();
  const httplib::Result response = server.client()->Get(kGoodTarget);
  return {response ? response->status : -1, millisecondsSince(start)};
}

TEST(ServeLimits, ASecondServerCannotTakeThePort) {
  ServedProgram first;
  ASSERT_TRUE(first.started()) << first.log();
  const ChildResult second =
      runCommand({"serve", "--listen", "127.0.0.1:" + std::to_string(first.port())});
  EXPECT_EQ(second.status, 1);
  EXPECT_EQ(second.output, "");
  EXPECT_EQ(second.errorOutput, "roofspan serve: cannot listen on 127.0.0.1:" +
                                    std::to_string(first.port()) + ": Address already in use\n");
  // The first one still answers everything.
  EXPECT_EQ(goodRequest(first).first, 200);
}

TEST(ServeLimits, BadOptionsAreRefusedBeforeListening) {
  const std::pair<std::vector<std::string>, std::string> cases[] = {
      {{"serve", "--threads", "0"}, "--threads: '0' is not a whole number from 1 to 1024"},
      {{"serve", "--listen", "localhost"},
       "--listen: 'localhost' is not ADDRESS:PORT with a port from 0 to 65535"},
      {{"serve", "--listen", "127.0.0.1:65536"},
       "--listen: '127.0.0.1:65536' is not ADDRESS:PORT with a port from 0 to 65535"},
      {{"serve", "--max-upload=2G"},
       "--max-upload: '2G' is not a whole number from 1 to 1073741824"},
      {{"serve", "--threads", "4", "--threads", "8"}, "--threads: given more than once"},
      {{"serve", "--bogus"}, "unknown option '--bogus'"},
  };
  for (const auto& [arguments, line] : cases) {
    SCOPED_TRACE(line);
    const ChildResult result = runCommand(arguments);
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.errorOutput,
              "roofspan serve: " + line + "\nTry 'roofspan serve --help' for the options.\n");
  }
}

TEST(ServeLimits, SlowAndSurplusClientsDoNotDelayAGoodOne) {
  ServedProgram server({"--threads", "4", "--client-connections", "3", "--receive-timeout", "2"});
  ASSERT_TRUE(server.started()) << server.log();
  // One client trickles three requests' heads, a byte at a time: each holds a thread.
  std::vector<std::unique_ptr<RawConnection>> slow;
  for (int i = 0; i < 3; ++i) {
    slow.push_back(std::make_unique<RawConnection>("127.0.0.2", server.port()));
    ASSERT_TRUE(slow.back()->connected());
    ASSERT_TRUE(slow.back()->send("G"));
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  // Its fourth connection is over its share: refused at once.
  RawConnection surplus("127.0.0.2", server.port());
  bool closed = false;
  const std::string refused = surplus.receive(2000, closed);
  EXPECT_TRUE(refused.starts_with("HTTP/1.1 429 ")) << refused;
  EXPECT_TRUE(closed);
  // Another client is answered at once meanwhile.
  const Clock::time_point trickling = Clock::now();
  const auto [status, milliseconds] = goodRequest(server);
  EXPECT_EQ(status, 200);
  EXPECT_LT(milliseconds, 500);
  // The slow heads keep coming, and are cut off at the receive time from their first byte.
  bool allClosed = false;
  while (!allClosed && millisecondsSince(trickling) < 6000) {
    allClosed = true;
    for (auto& connection : slow) {
      bool ended = false;
      connection->send("E");
      connection->receive(100, ended);
      allClosed = allClosed && ended;
    }
  }
  EXPECT_TRUE(allClosed);
  EXPECT_GE(millisecondsSince(trickling), 1500);
  EXPECT_LT(millisecondsSince(trickling), 4000);
}

TEST(ServeLimits, IdleConnectionsGiveWayToWaitingOnes) {
  // Both threads taken by connections kept alive after a request: each gives its thread
  // up as soon as another connection waits. Taken by connections that have sent nothing
  // yet: after the keep-alive second.
  struct Arrangement {
    bool sendFirst;
    long long most;  // milliseconds the good request may take
  };
  for (const Arrangement arrangement : {Arrangement{true, 500}, Arrangement{false, 1600}}) {
    SCOPED_TRACE(arrangement.sendFirst ? "kept alive" : "never sent");
    ServedProgram server({"--threads", "2"});
    ASSERT_TRUE(server.started()) << server.log();
    std::vector<std::unique_ptr<RawConnection>> holding;
    for (const std::string from : {"127.0.0.2", "127.0.0.3"}) {
      holding.push_back(std::make_unique<RawConnection>(from, server.port()));
      ASSERT_TRUE(holding.back()->connected());
      if (!arrangement.sendFirst) continue;
      ASSERT_TRUE(holding.back()->send("GET " + kGoodTarget + " HTTP/1.1\r\nHost: a\r\n\r\n"));
      bool closed = false;
      EXPECT_TRUE(holding.back()->receive(100, closed).starts_with("HTTP/1.1 200 "));
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    const auto [status, milliseconds] = goodRequest(server);
    EXPECT_EQ(status, 200);
    EXPECT_LT(milliseconds, arrangement.most);
  }
}

TEST(ServeLimits, OversizedRequestsAreRefused) {
  ServedProgram server({"--max-upload", "64K"});
  ASSERT_TRUE(server.started()) << server.log();
  const auto client = server.client();
  // A body over the limit: 413, told in JSON, before the body is taken.
  const std::string body(std::size_t{70} * 1024, 'x');
  const httplib::Result large =
      client->Post("/api/catalog", httplib::MultipartFormDataItems{{"file", body, "big.csv", ""}});
  ASSERT_TRUE(large);
  EXPECT_EQ(large->status, 413);
  EXPECT_NE(large->body.find("--max-upload"), std::string::npos) << large->body;
  // A head of more than 16 KiB, and a URL of more than 8 KiB.
  RawConnection longHead("127.0.0.2", server.port());
  ASSERT_TRUE(longHead.send("GET / HTTP/1.1\r\nHost: a\r\n"));
  for (int i = 0; i < 40; ++i)
    longHead.send("X-Filler-" + std::to_string(i) + ": " + std::string(500, 'y') + "\r\n");
  bool closed = false;
  const std::string headAnswer = longHead.receive(3000, closed);
  EXPECT_TRUE(closed);
  EXPECT_TRUE(headAnswer.empty() || headAnswer.starts_with("HTTP/1.1 400 ")) << headAnswer;
  const httplib::Result longUrl = client->Get("/api/span?name=" + std::string(9000, 'a'));
  ASSERT_TRUE(longUrl);
  EXPECT_EQ(longUrl->status, 414);
  // None of it held anything up.
  EXPECT_EQ(goodRequest(server).first, 200);
}

TEST(ServeLimits, ABurstOfNewConnectionsIsTakenAtOnce) {
  ServedProgram server({"--threads", "8", "--client-connections", "1000"});
  ASSERT_TRUE(server.started()) << server.log();
  // 300 clients connect at once, each sending its request before any is answered: a
  // short queue of connections not yet accepted would drop some, whose clients try
  // again a second or more later.
  constexpr int kClients = 300;
  std::vector<std::unique_ptr<RawConnection>> clients;
  const Clock::time_point start = Clock::now();
  for (int i = 0; i < kClients; ++i) {
    clients.push_back(std::make_unique<RawConnection>("127.0.0.1", server.port()));
    clients.back()->send("GET " + kGoodTarget +
                         " HTTP/1.1\r\nHost: a\r\nConnection: close\r\n\r\n");
  }
  int answered = 0;
  for (auto& connection : clients) {
    bool closed = false;
    const std::string response = connection->receive(10000, closed);
    answered += response.starts_with("HTTP/1.1 200 ") && closed ? 1 : 0;
  }
  EXPECT_EQ(answered, kClients);
  EXPECT_LT(millisecondsSince(start), 3000);
}

TEST(ServeLimits, SigtermLetsTheRequestInFlightFinish) {
  ServedProgram server;
  ASSERT_TRUE(server.started()) << server.log();
  // A catalogue that takes a while to draw, and an idle connection kept alive.
  std::string catalogue = "name,t,ix,zx,table\n";
  for (int i = 0; i < 2000; ++i) {
    catalogue += "S" + std::to_string(i) + ",1.0," + std::to_string(100 + i) + "," +
                 std::to_string(20 + i % 30) + ",both\n";
  }
  RawConnection idle("127.0.0.2", server.port());
  ASSERT_TRUE(idle.send("GET " + kGoodTarget + " HTTP/1.1\r\nHost: a\r\n\r\n"));
  bool idleClosed = false;
  ASSERT_TRUE(idle.receive(1000, idleClosed).starts_with("HTTP/1.1 200 "));
  auto upload = std::async(std::launch::async, [&] {
    const httplib::Result response =
        server.client()->Post("/api/catalog?format=csv",
                              httplib::MultipartFormDataItems{{"file", catalogue, "c.csv", ""}});
    return std::make_pair(response ? response->status : -1,
                          std::make_pair(response ? response->body.size() : 0, Clock::now()));
  });
  std::this_thread::sleep_for(std::chrono::milliseconds(150));
  const Clock::time_point signalled = Clock::now();
  const ChildResult end = server.stop(SIGTERM, 5000);
  const long long toEnd = millisecondsSince(signalled);
  const auto [status, received] = upload.get();
  EXPECT_EQ(end.status, 128 + SIGTERM);
  // Answered whole after the signal, and ended soon after that.
  EXPECT_EQ(status, 200);
  EXPECT_GT(received.second, signalled);
  EXPECT_GT(received.first, 2000U * 100U);  // at least a row of each span row
  EXPECT_LT(
      toEnd - std::chrono::duration_cast<std::chrono::milliseconds>(received.second - signalled)
                  .count(),
      1000);
  // The idle connection was let go, not waited for.
  idle.receive(100, idleClosed);
  EXPECT_TRUE(idleClosed);
}

TEST(ServeLimits, SigintEndsAnIdleServerWithinASecond) {
  ServedProgram server;
  ASSERT_TRUE(server.started()) << server.log();
  RawConnection idle("127.0.0.2", server.port());
  ASSERT_TRUE(idle.connected());
  const Clock::time_point signalled = Clock::now();
  const ChildResult end = server.stop(SIGINT, 5000);
  EXPECT_EQ(end.status, 128 + SIGINT);
  EXPECT_LT(millisecondsSince(signalled), 1000);
}

}  // namespace
}  // namespace roofspan::testing
