// The character-set converters are modules the C library loads on first use, and
// loading them costs a short run a good part of its start: a run loads the one its
// terminal needs, and none where nobody is shown the text.
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <string>

#include "tests/child_process.h"
#include "tests/expected_bytes.h"
#include "tests/requirements.h"
#include "tests/temp_dir.h"
#include "tests/tmux_pane.h"

namespace roofspan {
namespace {

using namespace testing;

const std::string kMenuPrompt = " 番号を選んでください(1 ･･･ 3): ";

// The converter modules mapped into the process: the names of its mapped files in a
// directory named gconv.
std::set<std::string> convertersOf(long pid) {
  std::ifstream maps("/proc/" + std::to_string(pid) + "/maps");
  std::set<std::string> modules;
  for (std::string line; std::getline(maps, line);) {
    const std::size_t at = line.find("/gconv/");
    if (at != std::string::npos) modules.insert(line.substr(line.rfind('/') + 1));
  }
  return modules;
}

TEST(LoadedConverters, ARunOffATerminalLoadsNone) {
  ChildOptions options;
  options.argv = {ROOFSPAN_BINARY};
  // A UTF-8 locale, in which a terminal would be shown converted text.
  options.environment = {{"LC_ALL", "C.UTF-8"}};
  Conversation run(options);
  ASSERT_TRUE(run.started());
  // At the menu the program waits for its first answer: its start is behind it.
  ASSERT_TRUE(run.waitForOutput(sj(kMenuPrompt), 10000));
  EXPECT_EQ(convertersOf(run.pid()), std::set<std::string>{});
}

TEST(LoadedConverters, AUtf8TerminalLoadsTheShiftJisConverterAlone) {
  TempDir files;
  // exec keeps the shell's process id, which the pane writes down first.
  TmuxPane pane("cd '" + files.path() + "'; echo $$ > pid; exec env LC_ALL=C.UTF-8 '" +
                ROOFSPAN_BINARY + "'");
  REQUIRE_OR_SKIP(pane.started(), "tmux is not installed");  // .ci/run installs it
  ASSERT_TRUE(pane.waitForText(kMenuPrompt));
  const std::set<std::string> converters = convertersOf(std::stol(files.read("pid")));
  EXPECT_TRUE(converters.contains("CP932.so")) << ::testing::PrintToString(converters);
  for (const std::string& module : converters) EXPECT_EQ(module.find("EUC"), std::string::npos);
}

}  // namespace
}  // namespace roofspan
