// Child processes under Wine: the host path of a build program is reached through Z:.
#include "tests/support/child_process.h"

#include <windows.h>

#include "tests/support/test_files.h"

static std::string WindowsPath(const char *hostPath) {
  std::string p = hostPath[0] == '/' ? std::string("Z:") + hostPath : std::string(hostPath);
  for (char &c : p)
    if (c == '/') c = '\\';
  return p;
}

// The child's C runtime writes text mode: line ends come back as "\n".
static std::string Unix(const std::string &text) {
  std::string out;
  for (size_t k = 0; k < text.size(); ++k)
    if (!(text[k] == '\r' && k + 1 < text.size() && text[k + 1] == '\n')) out += text[k];
  return out;
}

static HANDLE InheritableFile(const std::string &path) {
  SECURITY_ATTRIBUTES sa = {sizeof sa, nullptr, TRUE};
  return CreateFileA(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, &sa,
                     CREATE_ALWAYS, 0, nullptr);
}

ChildProcess StartChild(const char *exe, const std::string &args, const std::string &folder) {
  ChildProcess c = {};
  std::string line = "\"" + WindowsPath(exe) + "\" " + args;
  // Fresh files for every child: a child that has just ended may still hold its own.
  static int serial;
  c.outName = "child_out" + std::to_string(++serial) + ".txt";
  c.errName = "child_err" + std::to_string(serial) + ".txt";
  HANDLE out = InheritableFile(c.outName), err = InheritableFile(c.errName);
  if (out != INVALID_HANDLE_VALUE && err != INVALID_HANDLE_VALUE) {
    STARTUPINFOA si = {};
    si.cb = sizeof si;
    si.dwFlags = STARTF_USESTDHANDLES;
    si.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    si.hStdOutput = out;
    si.hStdError = err;
    PROCESS_INFORMATION pi;
    if (CreateProcessA(nullptr, &line[0], nullptr, nullptr, TRUE, 0, nullptr, folder.c_str(), &si, &pi)) {
      CloseHandle(pi.hThread);
      c.process = pi.hProcess;
      c.id = pi.dwProcessId;
    }
  }
  // The child holds its own copies of the output handles.
  if (out != INVALID_HANDLE_VALUE) CloseHandle(out);
  if (err != INVALID_HANDLE_VALUE) CloseHandle(err);
  return c;
}

ChildResult WaitChild(ChildProcess &child, bool textOutput) {
  ChildResult r = {0xDEADBEEFul, "", ""};
  if (!child.process) return r;
  if (WaitForSingleObject(child.process, 60000) != WAIT_OBJECT_0) TerminateProcess(child.process, 0xDEADBEEFu);
  DWORD code = 0;
  GetExitCodeProcess(child.process, &code);
  r.code = code;
  CloseHandle(child.process);
  child.process = nullptr;
  r.out = ReadWholeFile(child.outName);
  if (textOutput) r.out = Unix(r.out);
  r.err = Unix(ReadWholeFile(child.errName));
  return r;
}

ChildResult RunChild(const char *exe, const std::string &args, const std::string &folder, bool textOutput) {
  ChildProcess child = StartChild(exe, args, folder);
  return WaitChild(child, textOutput);
}
