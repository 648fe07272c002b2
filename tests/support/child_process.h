// Runs a program of the build as a child process in a given folder and collects its
// exit code and its standard output and error (Windows test programs only).
#pragma once
#include <string>

struct ChildResult {
  unsigned long code;  // 0xDEADBEEF when the program could not be started
  std::string out, err;
};

// Line ends of the output come back as "\n". exe is the program's path in the build tree (a host path, as CMake gives it);
// args are appended to the command line; folder is the child's current folder.
// A child still running after a minute is ended with code 0xDEADBEEF. With textOutput
// clear, standard output comes back byte for byte.
ChildResult RunChild(const char *exe, const std::string &args, const std::string &folder = ".",
                     bool textOutput = true);
// The same in two steps, for a test that works the child's windows meanwhile: Start
// gives the process (null when it could not be started) and its id.
struct ChildProcess {
  void *process;
  unsigned long id;
  std::string outName, errName;
};
ChildProcess StartChild(const char *exe, const std::string &args, const std::string &folder = ".");
ChildResult WaitChild(ChildProcess &child, bool textOutput = true);
