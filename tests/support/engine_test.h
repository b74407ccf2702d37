#pragma once
// Base fixture of the engine tests: a fresh store, the error texts, and a recording port.

#include <gtest/gtest.h>

#include "core/store.h"
#include "base/errors.h"
#include "support/recording_port.h"

namespace tolmek::test {

class EngineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetStore();
    FillErrorText();
    SetUi(&port);
  }
  void TearDown() override { SetUi(nullptr); }

  RecordingPort port;
};

}  // namespace tolmek::test
