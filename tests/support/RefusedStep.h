#pragma once

// A step that some file systems refuse (the one-step exchange, unnamed
// files) taken as refused by the write gates for the life of the object,
// then as it was.

#include "platform/Placement.h"

namespace testsupport {

class RefusedStep {
public:
    explicit RefusedStep(bool platform::RefusedSteps::*step)
        : step_(step), before_(platform::RefusedForTests().*step) {
        platform::RefusedForTests().*step_ = true;
    }
    ~RefusedStep() { platform::RefusedForTests().*step_ = before_; }
    RefusedStep(const RefusedStep&) = delete;
    RefusedStep& operator=(const RefusedStep&) = delete;

private:
    bool platform::RefusedSteps::*step_;
    bool before_;
};

} // namespace testsupport
