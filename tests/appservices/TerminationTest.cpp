// SIGTERM, SIGINT and SIGHUP end an application in order on its main
// thread; one that cannot end in order within the grace, or that is asked
// again, ends at once through quick_exit (whose handlers remove the
// engine's blocks).
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <csignal>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace {

using testsupport::Background;

// Lines the child printed until it ended (or 30 s went by).
std::vector<std::string> LinesUntilEnd(Background &child)
{
    std::vector<std::string> lines;
    std::string line;
    while (child.ReadLine(&line, 30000))
        lines.push_back(line);
    return lines;
}

void WaitReady(Background &child)
{
    std::string line;
    ASSERT_TRUE(child.ReadLine(&line, 30000));
    ASSERT_EQ(line, "ready");
}

TEST(Termination, EachSignalEndsTheApplicationInOrder)
{
    for (int signal : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(signal);
        Background child({CUTDESK_TERMINATION_CHILD, "in-order"});
        WaitReady(child);
        child.Signal(signal);
        EXPECT_EQ(LinesUntilEnd(child), (std::vector<std::string>{"ended in order", "event loop left"}));
        const int status = child.Wait(30000);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    }
}

TEST(Termination, AnApplicationThatDoesNotEndWithinTheGraceEndsAtOnce)
{
    Background child({CUTDESK_TERMINATION_CHILD, "stuck"});
    WaitReady(child);
    child.Signal(SIGTERM);
    EXPECT_EQ(LinesUntilEnd(child), (std::vector<std::string>{"asked", "quick exit"}));
    const int status = child.Wait(30000);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 128 + SIGTERM) << status;
}

TEST(Termination, ASecondSignalEndsAtOnce)
{
    Background child({CUTDESK_TERMINATION_CHILD, "twice"});
    WaitReady(child);
    child.Signal(SIGTERM);
    std::string line;
    ASSERT_TRUE(child.ReadLine(&line, 30000));
    EXPECT_EQ(line, "asked");
    child.Signal(SIGTERM);
    EXPECT_EQ(LinesUntilEnd(child), (std::vector<std::string>{"quick exit"}));
    const int status = child.Wait(30000);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 128 + SIGTERM) << status;
}

}  // namespace
