// Where shared code lives: the frame libraries take nothing from the engine's
// folder, and the helper executables share with the engine only the
// shared-memory protocol. Code that several of them need lives in platform/.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "TestSupport.h"

namespace {

const std::string kSource = CUTDESK_SOURCE_DIR;

// One line of the configure-time report: a target defined under `owner`
// reaches `reached`, which is made of or includes `path`.
struct Dependency {
  std::string owner, target, reached, path;
};

std::vector<Dependency> ReadReport() {
  std::vector<Dependency> lines;
  std::istringstream in(testsupport::ReadFile(CUTDESK_DEPENDENCY_REPORT));
  std::string line;
  while (std::getline(in, line)) {
    Dependency d;
    std::istringstream fields(line);
    if (std::getline(fields, d.owner, '\t') && std::getline(fields, d.target, '\t') &&
        std::getline(fields, d.reached, '\t') && std::getline(fields, d.path))
      lines.push_back(d);
  }
  return lines;
}

// Whether `path` is the source folder `folder` (relative to the tree) or lies
// inside it.
bool Under(const std::string& path, const std::string& folder) {
  const std::string root = kSource + "/" + folder;
  return path == root || path.compare(0, root.size() + 1, root + "/") == 0;
}

bool StartsWith(const std::string& text, const std::string& prefix) {
  return text.compare(0, prefix.size(), prefix) == 0;
}

struct FolderRule {
  const char* folder;                // whose targets the rule is about
  std::vector<std::string> allowed;  // folders of the engine they may reach
};

const FolderRule kRules[] = {
    {"modules", {}},
    {"helpers", {"engine/share", "engine/include"}},
};

TEST(Layout, TargetsReachOnlyTheEngineFoldersTheyMay) {
  const std::vector<Dependency> report = ReadReport();
  for (const FolderRule& rule : kRules) {
    int seen = 0;
    for (const Dependency& d : report) {
      if (!StartsWith(d.owner, std::string(rule.folder) + "/")) continue;
      ++seen;
      if (!Under(d.path, "engine")) continue;
      bool allowed = false;
      for (const std::string& folder : rule.allowed) allowed = allowed || Under(d.path, folder);
      if (!allowed) ADD_FAILURE() << d.owner << ": " << d.target << " reaches " << d.reached << ", made of "
                           << d.path;
    }
    EXPECT_GT(seen, 0) << "nothing reported for " << rule.folder;
  }
}

// Nor may a frame library's source reach into the engine by a path.
TEST(Layout, ModuleSourcesIncludeNothingOfTheEngine) {
  int files = 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(kSource + "/modules")) {
    const std::string ext = entry.path().extension().string();
    if (!entry.is_regular_file() || (ext != ".cpp" && ext != ".h")) continue;
    ++files;
    std::ifstream in(entry.path());
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
      const size_t hash = line.find_first_not_of(" \t");
      if (hash == std::string::npos || line.compare(hash, 8, "#include") != 0) continue;
      EXPECT_EQ(line.find("engine/"), std::string::npos) << entry.path().string() << ":" << number << ": " << line;
    }
  }
  EXPECT_GT(files, 0);
}

}  // namespace
