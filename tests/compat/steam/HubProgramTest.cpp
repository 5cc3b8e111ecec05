// The hub program's body: the port line, a client served, a stop, and bad arguments.
#include <gtest/gtest.h>
#include <poll.h>
#include <unistd.h>

#include <thread>

#include "compat/steam/HubClient.h"
#include "compat/steam/HubProgram.h"
#include "tools/writers/LogCapture.h"

// Its own namespace keeps the using-directive below out of the other test files.
namespace hub_program_test {
namespace {

using namespace compat::steam;

TEST(HubProgram, PrintsItsPortServesAndStops) {
  hgtools::LogCapture log;
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  std::FILE* out = fdopen(fds[1], "w");
  ASSERT_NE(out, nullptr);
  std::atomic<bool> stop{false};
  int result = -1;
  char program[] = "hourglass-hub";
  char listen[] = "--listen";
  char where[] = "127.0.0.1:0";
  char* argv[] = {program, listen, where};
  std::thread runner([&] { result = RunHubProgram(3, argv, out, stop); });

  pollfd readable{fds[0], POLLIN, 0};
  ASSERT_EQ(poll(&readable, 1, 5000), 1);
  char line[32] = {};
  const ssize_t got = read(fds[0], line, sizeof line - 1);
  ASSERT_GT(got, 1);
  EXPECT_EQ(line[got - 1], '\n');
  const int port = std::atoi(line);
  ASSERT_GT(port, 0);

  HubClient client(3, "C");
  EXPECT_TRUE(client.Connect({"127.0.0.1", static_cast<uint16_t>(port)}, 3000));
  stop = true;
  runner.join();
  EXPECT_EQ(result, 0);
  std::fclose(out);
  close(fds[0]);
}

TEST(HubProgram, RefusesBadArguments) {
  struct Case {
    std::vector<std::string> args;
  };
  const Case cases[] = {{{"--listen"}}, {{"--listen", "host:port"}}, {{"--port", "1"}}};
  std::atomic<bool> stop{true};
  for (const Case& c : cases) {
    std::vector<std::string> args{"hourglass-hub"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    std::vector<char*> argv;
    for (auto& arg : args) {
      argv.push_back(arg.data());
    }
    testing::internal::CaptureStderr();
    EXPECT_EQ(RunHubProgram(static_cast<int>(argv.size()), argv.data(), stdout, stop), 2);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("usage"), std::string::npos);
  }
}

}  // namespace
}  // namespace hub_program_test
