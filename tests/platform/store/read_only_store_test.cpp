// A store file that cannot be written (read-only folder or file) is still read: the player sees
// the progress stored, is told once that new progress will not be saved, and the file is left
// exactly as it was.
#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "platform/store/sqlite/open_store.h"
#include "support/store_test_support.h"

namespace {

using storetest::TempDir;

// Runs `body` in a child process that cannot write where it should not: as an unprivileged user
// when the tests run as root (root ignores file modes). Returns the child's exit status and
// what it wrote to `out`.
int runUnprivileged(const std::function<int(std::string&)>& body, std::string& out) {
  int pipeFds[2];
  if (pipe(pipeFds) != 0) return -1;
  const pid_t pid = fork();
  if (pid == 0) {
    close(pipeFds[0]);
    if (geteuid() == 0 && (setgroups(0, nullptr) != 0 || setgid(65534) != 0 || setuid(65534) != 0)) _exit(90);
    std::string text;
    const int code = body(text);
    if (write(pipeFds[1], text.data(), text.size()) < 0) _exit(91);
    _exit(code);
  }
  close(pipeFds[1]);
  char buf[4096];
  ssize_t n;
  while ((n = read(pipeFds[0], buf, sizeof buf)) > 0) out.append(buf, static_cast<size_t>(n));
  close(pipeFds[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(ReadOnlyStore, ShowsTheStoredProgressAndKeepsNewProgressForTheSession) {
  struct Case {
    const char* title;
    bool folderReadOnly;
    bool fileReadOnly;
  };
  for (const Case& c : {Case{"read-only folder", true, false}, Case{"read-only file", false, true},
                        Case{"both", true, true}}) {
    SCOPED_TRACE(c.title);
    TempDir dir;
    const std::string folder = dir.file("offroad");
    const std::string path = folder + "/prefs.db";
    {
      std::string notice;
      auto store = platform::openStore(path, &notice);
      store->SetInt("Coins", 920);
      store->SetInt("UnlockedTruck1", 1);
      store->SetFloat("musicVol", 0.5f);
    }
    const std::string before = storetest::readBytes(path);
    chmod(dir.path().c_str(), 0755);
    if (c.fileReadOnly) chmod(path.c_str(), 0444);
    chmod(folder.c_str(), c.folderReadOnly ? 0555 : 0777);

    std::string notice;
    const int code = runUnprivileged(
        [&](std::string& out) {
          auto store = platform::openStore(path, &out);
          if (store->GetInt("Coins") != 920 || store->GetInt("UnlockedTruck1") != 1 || store->GetFloat("musicVol") != 0.5f)
            return 1;
          store->SetInt("Coins", 1000);  // kept for the session
          return store->GetInt("Coins") == 1000 ? 0 : 2;
        },
        notice);
    chmod(folder.c_str(), 0755);
    chmod(path.c_str(), 0644);
    EXPECT_EQ(code, 0) << notice;
    EXPECT_NE(notice.find("new progress will not be saved"), std::string::npos) << notice;
    EXPECT_NE(notice.find(path), std::string::npos) << notice;
    EXPECT_EQ(storetest::readBytes(path), before) << "the file is left as it was";
    EXPECT_EQ(platform::openStore(path, nullptr)->GetInt("Coins"), 920);
  }
}

}  // namespace
