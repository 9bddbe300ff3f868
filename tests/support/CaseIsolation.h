#pragma once

#include <gtest/gtest.h>

#include <QString>

namespace zt::test {

// Every case of a test binary starts as it would in a process of its own. ctest runs each case
// alone; a developer who runs the binary directly runs them all in one process, and there what
// one case leaves behind would reach the next. Each case gets a new empty home folder (user
// defaults, log files, the image and region files), and at its end the application's work
// still going is ended and its process-wide state put back as a new process has it: the reply
// cache's rows, the global account, context and version, the configuration, the cookies, the
// reachability monitor and the network flag, the progress display, the payment handler, the
// picture limits, the navigation bar's look and the keyboard.
//
// What a process cannot give back (a library loaded) stays: a test that needs it unloaded skips
// when casesBefore() says an earlier case ran.
class CaseIsolation : public ::testing::EmptyTestEventListener {
public:
    // Case homes are made under `root`.
    explicit CaseIsolation(const QString& root);

    void OnTestStart(const ::testing::TestInfo& info) override;
    void OnTestEnd(const ::testing::TestInfo& info) override;

private:
    QString root_;
    bool cacheOpened_ = false;
};

// How many cases of this process started before the running one.
int casesBefore();

}  // namespace zt::test
