#pragma once
// The test window program (zelko_test_window) run by a desktop test: started with a window
// class of the test's choice, its text read back from its log file, ended with the test.

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "platform/Platform.h"
#include "tests/platform/ChildProcess.h"
#include "tests/support/TempFolder.h"

namespace zelko::test {

class TestWindowProcess {
 public:
  // With a role, the window's WM_WINDOW_ROLE; several windows of one class then differ by it.
  TestWindowProcess(const std::string& class_name, const TempFolder& folder,
                    const std::string& role = "")
      : log_(folder.Path() + class_name + role + ".log"),
        process_(Arguments(class_name, log_, role)),
        class_name_(class_name),
        role_(role) {}

  // The window once it is on the screen and has written its empty log; the null handle when
  // it does not come within a generous time.
  WindowHandle WaitShown(Platform& platform) {
    for (int i = 0; i < 1500; ++i) {
      const WindowHandle window = role_.empty()
                                      ? platform.FindWindowByClass(class_name_)
                                      : platform.FindWindowByClassAndRole(class_name_, role_);
      if (window != kNullWindow && TempFolder::Read(log_).empty() &&
          std::filesystem::exists(log_)) {
        return window;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return kNullWindow;
  }

  std::string Text() const { return TempFolder::Read(log_); }

  // The text once it equals the expected one, or whatever it is when the time is up.
  std::string WaitForText(const std::string& expected,
                          std::chrono::milliseconds timeout = std::chrono::seconds(10)) const {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    std::string text = Text();
    while (text != expected && std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
      text = Text();
    }
    return text;
  }

 private:
  static std::vector<std::string> Arguments(const std::string& class_name, const std::string& log,
                                            const std::string& role) {
    std::vector<std::string> arguments = {ZELKO_TEST_WINDOW, class_name, log};
    if (!role.empty()) arguments.push_back("role=" + role);
    return arguments;
  }

  std::string log_;
  ChildProcess process_;
  std::string class_name_;
  std::string role_;
};

}  // namespace zelko::test
