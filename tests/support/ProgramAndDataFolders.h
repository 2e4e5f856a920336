#pragma once
// A program folder and a per-user base folder inside one temporary folder, with a fake
// platform whose program file lies in the program folder.

#include <gtest/gtest.h>

#include <string>

#include "platform/fake/FakePlatform.h"
#include "tests/support/TempFolder.h"

namespace zelko::test {

class ProgramAndDataFolders : public ::testing::Test {
 protected:
  TempFolder temp_;
  FakePlatform platform_;
  std::string program_ = temp_.Path() + "program/";
  std::string data_ = temp_.Path() + "share/Quendel/Zelko/";

  void SetUp() override {
    platform_.program_file = program_ + "Zelko";
    platform_.local_app_data = temp_.Path() + "share/";
  }
};

}  // namespace zelko::test
