// Processes are the machine's own: /proc lists them, /proc/<pid>/stat gives
// their parent, start and CPU times, /proc/<pid>/exe their executable.
#include "toolbox/Processes.h"

#include <dirent.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "toolbox/CoreFoundation.h"
#include "toolbox/Time.h"

namespace {

constexpr UInt32 kNoPid = 0;

// The pid a serial number names, or kNoPid for none (and for numbers that
// cannot name a process).
pid_t PidOf(const ProcessSerialNumber& psn) {
  if (psn.highLongOfPSN != 0) return kNoPid;
  if (psn.lowLongOfPSN == UInt32(kCurrentProcess)) return getpid();
  if (psn.lowLongOfPSN <= kProcessNumberBase) return kNoPid;
  return pid_t(psn.lowLongOfPSN - kProcessNumberBase);
}

ProcessSerialNumber NumberOf(pid_t pid) {
  return ProcessSerialNumber{0, kProcessNumberBase + UInt32(pid)};
}

bool ProcessExists(pid_t pid) {
  std::string dir = "/proc/" + std::to_string(pid);
  return access(dir.c_str(), F_OK) == 0;
}

// The running processes' ids in ascending order.
std::vector<pid_t> RunningPids() {
  std::vector<pid_t> pids;
  DIR* proc = opendir("/proc");
  if (!proc) return pids;
  while (dirent* entry = readdir(proc)) {
    char* end = nullptr;
    long pid = std::strtol(entry->d_name, &end, 10);
    if (end != entry->d_name && *end == '\0' && pid > 0) pids.push_back(pid_t(pid));
  }
  closedir(proc);
  std::sort(pids.begin(), pids.end());
  return pids;
}

// The fields of /proc/<pid>/stat this manager reports.
struct ProcStat {
  std::string command;  // the kernel's command name (at most 15 bytes)
  pid_t parent = 0;
  unsigned long long cpuClockTicks = 0;    // user + system time
  unsigned long long startClockTicks = 0;  // since boot
  unsigned long long virtualBytes = 0;
};

bool ReadProcStat(pid_t pid, ProcStat& stat) {
  std::ifstream file("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  if (!file || !std::getline(file, line)) return false;
  // The command sits in parentheses and may itself hold ')' or spaces.
  size_t open = line.find('(');
  size_t close = line.rfind(')');
  if (open == std::string::npos || close == std::string::npos || close < open) return false;
  stat.command = line.substr(open + 1, close - open - 1);
  std::istringstream rest(line.substr(close + 1));
  std::vector<std::string> fields;
  for (std::string field; rest >> field;) fields.push_back(field);
  // Fields after the command: state, ppid (1), ..., utime (11), stime (12),
  // ..., starttime (19), vsize (20).
  if (fields.size() < 21) return false;
  stat.parent = pid_t(std::strtol(fields[1].c_str(), nullptr, 10));
  stat.cpuClockTicks = std::strtoull(fields[11].c_str(), nullptr, 10) +
                       std::strtoull(fields[12].c_str(), nullptr, 10);
  stat.startClockTicks = std::strtoull(fields[19].c_str(), nullptr, 10);
  stat.virtualBytes = std::strtoull(fields[20].c_str(), nullptr, 10);
  return true;
}

// Clock ticks of the kernel (usually 100 a second) as toolbox ticks (60).
UInt32 ToTicks(unsigned long long clockTicks) {
  long perSecond = sysconf(_SC_CLK_TCK);
  if (perSecond <= 0) perSecond = 100;
  return UInt32(clockTicks * 60 / (unsigned long long)perSecond);
}

// The tick count at which a process started, on this process's tick scale:
// now less the process's age. Processes older than this one give earlier
// (wrapped) values, as ticks are counted from this process's start.
UInt32 LaunchTicks(unsigned long long startClockTicks) {
  timespec sinceBoot{};
  clock_gettime(CLOCK_BOOTTIME, &sinceBoot);
  const UInt32 nowTicks = UInt32(sinceBoot.tv_sec) * 60 + UInt32(sinceBoot.tv_nsec / 16666667);
  return TickCount() - (nowTicks - ToTicks(startClockTicks));
}

std::string ExecutablePath(pid_t pid) {
  std::string link = "/proc/" + std::to_string(pid) + "/exe";
  std::vector<char> buffer(4096);
  ssize_t length = readlink(link.c_str(), buffer.data(), buffer.size());
  if (length <= 0 || size_t(length) >= buffer.size()) return {};
  std::string path(buffer.data(), size_t(length));
  const std::string deleted = " (deleted)";
  if (path.size() > deleted.size() && path.ends_with(deleted))
    path.resize(path.size() - deleted.size());
  return path;
}

void SetName(StringPtr name, const unsigned char* text, size_t length) {
  length = std::min<size_t>(length, 31);
  name[0] = UInt8(length);
  std::memcpy(name + 1, text, length);
}

}  // namespace

OSErr GetCurrentProcess(ProcessSerialNumber* PSN) {
  if (!PSN) return paramErr;
  *PSN = ProcessSerialNumber{0, kCurrentProcess};
  return noErr;
}

OSErr GetNextProcess(ProcessSerialNumber* PSN) {
  if (!PSN) return paramErr;
  pid_t after = 0;
  if (!(PSN->highLongOfPSN == 0 && PSN->lowLongOfPSN == UInt32(kNoProcess))) {
    after = PidOf(*PSN);
    if (after == kNoPid) return paramErr;
  }
  for (pid_t pid : RunningPids()) {
    if (pid > after) {
      *PSN = NumberOf(pid);
      return noErr;
    }
  }
  *PSN = ProcessSerialNumber{0, kNoProcess};
  return procNotFound;
}

OSErr GetProcessInformation(const ProcessSerialNumber* PSN, ProcessInfoRec* info) {
  if (!PSN || !info) return paramErr;
  pid_t pid = PidOf(*PSN);
  ProcStat stat;
  if (pid == kNoPid || !ReadProcStat(pid, stat)) return procNotFound;

  FSSpec executable{};
  bool haveExecutable = false;
  std::string path = ExecutablePath(pid);
  if (!path.empty() && FSPathMakeFSSpec(path, &executable) == noErr)
    haveExecutable = true;
  else
    executable = FSSpec{};

  if (info->processName) {
    if (haveExecutable)
      SetName(info->processName, executable.name + 1, executable.name[0]);
    else {
      std::string command = stat.command;
      for (char& c : command)
        if (static_cast<unsigned char>(c) >= 0x80 || c == ':') c = '?';
      SetName(info->processName, reinterpret_cast<const unsigned char*>(command.data()),
              command.size());
    }
  }
  if (info->processAppSpec) *info->processAppSpec = executable;
  info->processNumber = NumberOf(pid);
  info->processType = kProcessTypeApplication;
  info->processSignature = 0x3F3F3F3F;  // '????'
  info->processMode = 0;
  info->processLocation = nullptr;
  info->processSize = UInt32(std::min<unsigned long long>(stat.virtualBytes, 0xFFFFFFFFull));
  info->processFreeMem = 0;
  info->processLauncher = stat.parent > 0 && ProcessExists(stat.parent)
                              ? NumberOf(stat.parent)
                              : ProcessSerialNumber{0, kNoProcess};
  info->processLaunchDate = LaunchTicks(stat.startClockTicks);
  info->processActiveTime = ToTicks(stat.cpuClockTicks);
  return noErr;
}

OSErr SameProcess(const ProcessSerialNumber* PSN1, const ProcessSerialNumber* PSN2,
                  Boolean* result) {
  if (!PSN1 || !PSN2 || !result) return paramErr;
  pid_t one = PidOf(*PSN1);
  pid_t two = PidOf(*PSN2);
  *result = one != kNoPid && one == two;
  return noErr;
}

OSStatus GetProcessBundleLocation(const ProcessSerialNumber* psn, FSRef* location) {
  if (!psn || !location) return paramErr;
  if (psn->highLongOfPSN != 0 || psn->lowLongOfPSN != kCurrentProcess) return procNotFound;
  CFURLRef bundleURL = CFBundleCopyBundleURL(CFBundleGetMainBundle());
  if (!bundleURL) return fnfErr;
  Boolean found = CFURLGetFSRef(bundleURL, location);
  CFRelease(bundleURL);
  return found ? noErr : fnfErr;
}
