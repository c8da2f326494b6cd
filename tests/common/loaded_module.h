// Tests of the product loaded from its built file as a host loads it: one
// load for the suite, a fresh stand-in host for each test, and every test
// leaves nothing the host would complain of.
#pragma once

#include <gtest/gtest.h>

#include "standin_host/plugin_module.h"
#include "standin_host/standin_host.h"
#include "tests/common/module_path.h"

namespace jolvent::test {

class LoadedModuleTest : public ::testing::Test {
protected:
  static void SetUpTestSuite() { module_ = new standin::PluginModule(modulePath()); }
  static void TearDownTestSuite() {
    delete module_;
    module_ = nullptr;
  }
  void TearDown() override { EXPECT_EQ(host.problems(), ""); }

  static standin::PluginModule& module() { return *module_; }

  standin::StandInHost host;

private:
  static inline standin::PluginModule* module_ = nullptr;
};

}  // namespace jolvent::test
