// What the Basic editor keeps of its command line: the launcher's path only
// from the launcher's argument form, and only when it names an existing
// executable called "CutDeskSuite" (otherwise the back command is hidden).
#include "LaunchArguments.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A folder with an executable "CutDeskSuite", a plain file "CutDeskSuite"
// in "plain/", and an executable with another name.
class LaunchArgumentsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir_.isValid());
        launcher_ = makeFile(QStringLiteral("CutDeskSuite"), true);
        plain_ = makeFile(QStringLiteral("plain/CutDeskSuite"), false);
        other_ = makeFile(QStringLiteral("rm"), true);
    }

    std::string makeFile(const QString &relative, bool executable)
    {
        const QString path = dir_.filePath(relative);
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("#!/bin/sh\n");
        file.close();
        if (executable)
            file.setPermissions(file.permissions() | QFileDevice::ExeOwner);
        return path.toStdString();
    }

    QTemporaryDir dir_;
    std::string launcher_, plain_, other_;
};

struct Case {
    const char *what;
    std::vector<std::string> argv;
    bool keeps;  // mainAppPath is argv[2]
};

TEST_F(LaunchArgumentsTest, KeepsOnlyAnExistingLauncherFromTheLaunchersArguments)
{
    const std::string folder = dir_.path().toStdString();
    const Case cases[] = {
        {"the launcher's arguments", {"CutDeskLite", "Suite", launcher_, "/c/user.plist"}, true},
        {"a launcher that is no executable", {"CutDeskLite", "Suite", plain_, "/c/user.plist"}, false},
        {"another program", {"CutDeskLite", "Suite", other_, "/c/user.plist"}, false},
        {"a missing launcher", {"CutDeskLite", "Suite", folder + "/missing/CutDeskSuite", "/c/u"}, false},
        {"a folder", {"CutDeskLite", "Suite", folder, "/c/user.plist"}, false},
        {"an empty path", {"CutDeskLite", "Suite", "", "/c/user.plist"}, false},
        {"suite in small letters", {"CutDeskLite", "suite", launcher_, "/c/user.plist"}, false},
        {"one further argument", {"CutDeskLite", "Suite", launcher_}, false},
        {"three further arguments", {"CutDeskLite", "Suite", launcher_, "/c/u", "x"}, false},
        {"nothing", {"CutDeskLite"}, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<const char *> argv;
        for (const std::string &a : c.argv)
            argv.push_back(a.c_str());
        argv.push_back(nullptr);
        const QString path = LaunchArguments::mainAppPath(int(c.argv.size()), argv.data());
        if (c.keeps)
            EXPECT_EQ(path.toStdString(), c.argv[2]);
        else
            EXPECT_TRUE(path.isNull());
    }
}

}  // namespace
