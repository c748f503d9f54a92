#pragma once
// Process Manager: the running processes of the machine, read from /proc.
//
// Covers: GetCurrentProcess, GetNextProcess, GetProcessInformation (name,
// the executable as an FSSpec, launch and active time in ticks, the parent
// as launcher), SameProcess, and GetProcessBundleLocation for the current
// process. Leaves out: launching, switching the front process and process
// memory records.
//
// A process serial number is {0, kCurrentProcess} for "this process",
// {0, kNoProcess} for "none", and {0, kProcessNumberBase + pid} for any
// running process, so a serial number never reads as one of the two special
// values.

#include "toolbox/Files.h"
#include "toolbox/Types.h"

// Serial numbers of real processes start here (pid 0 would be this value).
enum : UInt32 { kProcessNumberBase = 0x10000 };

enum : OSType { kProcessTypeApplication = 0x4150504C /* 'APPL' */ };

// What GetProcessInformation tells about one process. The caller sets
// processInfoLength to sizeof(ProcessInfoRec) and points processName at a
// 32-byte buffer and processAppSpec at an FSSpec, or leaves either null.
#pragma pack(push, 2)
struct ProcessInfoRec {
  UInt32 processInfoLength;
  StringPtr processName;                // up to 31 characters; may be null
  ProcessSerialNumber processNumber;    // the process's real serial number
  UInt32 processType;                   // always 'APPL'
  OSType processSignature;              // '????': Linux programs carry none
  UInt32 processMode;                   // 0
  Ptr processLocation;                  // null: no partition
  UInt32 processSize;                   // bytes of address space
  UInt32 processFreeMem;                // 0
  ProcessSerialNumber processLauncher;  // the parent, {0, kNoProcess} if gone
  UInt32 processLaunchDate;             // TickCount() at the process's start
  UInt32 processActiveTime;             // CPU time used, in ticks
  FSSpec* processAppSpec;               // the executable; may be null
};
#pragma pack(pop)
using ProcessInfoRecPtr = ProcessInfoRec*;

// The serial number of the current process: {0, kCurrentProcess}. paramErr
// for a null argument.
OSErr GetCurrentProcess(ProcessSerialNumber* PSN);

// Replaces *PSN by the serial number of the next running process in
// ascending process-id order; {0, kNoProcess} starts from the first and
// {0, kCurrentProcess} means this process. After the last one gives
// procNotFound and sets *PSN to {0, kNoProcess}. paramErr for null, or for a
// serial number that names no process.
OSErr GetNextProcess(ProcessSerialNumber* PSN);

// Fills `info` for the process `PSN` names. The executable's FSSpec is
// filled where the process's executable can be read (this user's processes)
// and zeroed otherwise; the name falls back to the kernel's command name.
// procNotFound when the process is gone, paramErr for null arguments.
OSErr GetProcessInformation(const ProcessSerialNumber* PSN, ProcessInfoRec* info);

// True in *result when both serial numbers name the same process
// ({0, kCurrentProcess} and this process's own number are the same).
// paramErr for null arguments.
OSErr SameProcess(const ProcessSerialNumber* PSN1, const ProcessSerialNumber* PSN2,
                  Boolean* result);

// The FSRef of the application bundle of the current process (the main
// bundle's folder). procNotFound for any other process, fnfErr when the
// bundle cannot be found, paramErr for null arguments.
OSStatus GetProcessBundleLocation(const ProcessSerialNumber* psn, FSRef* location);
