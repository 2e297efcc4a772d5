#pragma once

#include "support/device_fixture.h"
#include "toolkit/toolkit_state.h"

namespace vdx::toolkit {

// The device in its start state and the toolkit's state fresh for every test.
class DeviceTest : public test::DeviceTest {
 protected:
  void SetUp() override {
    test::DeviceTest::SetUp();
    ResetToolkitState();
  }
};

}  // namespace vdx::toolkit
