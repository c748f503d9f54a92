// recordfile: a command-line look into the library's record files, through
// the library's own routines.
//
//   recordfile show FILE                 header and map, or the chain of records
//   recordfile check FILE                the invariants of a closed file
//   recordfile get FILE TYPE C1 C2 C3    an entry's bytes to standard output
//   recordfile put FILE TYPE C1 C2 C3    standard input saved as an entry
//
// A file whose first four bytes are 00 01 00 00 is taken for a mapped record
// file, any other for a keyed entry file; --mapped or --keyed before the
// command decides instead (put makes a missing file of that kind, mapped by
// default). TYPE is four characters; a criterion is a number (decimal, or
// hexadecimal after 0x) or ****, the wildcard. Exit status: 0 done, 1 what
// was asked for is not there or the file is damaged, 2 wrong use.

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

#include "SupportFiles/ForkIO.h"
#include "SupportFiles/KeyedEntryFile.h"
#include "SupportFiles/MappedRecordFile.h"
#include "toolbox/Files.h"
#include "toolbox/Memory.h"

namespace {

// guess lets the file's first four bytes choose the kind; mapped and keyed come from --mapped or
// --keyed and override that test.
enum class Kind { guess, mapped, keyed };

int Usage() {
  std::cerr << "usage: recordfile [--mapped|--keyed] show FILE\n"
               "       recordfile [--mapped|--keyed] check FILE\n"
               "       recordfile [--mapped|--keyed] get FILE TYPE C1 C2 C3\n"
               "       recordfile [--mapped|--keyed] put FILE TYPE C1 C2 C3 < BYTES\n";
  return 2;
}

// The wildcard prints as ****, any other value as unsigned decimal, the same forms ParseField
// takes back.
std::string Field(UInt32 value) {
  if (value == kGRAWildcard) return "****";
  return std::to_string(value);
}

// Spells an OSType most significant byte first; a byte outside printable ASCII shows as a dot, so
// 0x41420142 prints as AB.B.
std::string TypeText(OSType type) {
  std::string text;
  for (int shift = 24; shift >= 0; shift -= 8) {
    const char c = char(type >> shift);
    text += (c >= 0x20 && c < 0x7F) ? c : '.';
  }
  return text;
}

// Besides ****, strtoull with base 0 takes decimal, 0x hexadecimal and leading-zero octal, so 0x1F
// gives 31, while 12abc fails at a and 4294967296 fails as wider than 32 bits.
bool ParseField(const std::string& text, UInt32* value) {
  if (text == "****") {
    *value = kGRAWildcard;
    return true;
  }
  if (text.empty()) return false;
  char* end = nullptr;
  const unsigned long long parsed = std::strtoull(text.c_str(), &end, 0);
  // A leading minus is refused outright, whatever value strtoull produced for it.
  if (*end != '\0' || parsed > 0xFFFFFFFFull || text[0] == '-') return false;
  *value = UInt32(parsed);
  return true;
}

// args points at TYPE and the three criteria. The four type bytes are packed high to low into
// unitType, and the type must be exactly four bytes, not characters. Parsing stops at the first
// bad criterion.
bool ParseKey(char** args, GRACompare* key) {
  const std::string type = args[0];
  if (type.size() != 4) return false;
  key->unitType = UInt32(UInt8(type[0])) << 24 | UInt32(UInt8(type[1])) << 16 |
                  UInt32(UInt8(type[2])) << 8 | UInt8(type[3]);
  return ParseField(args[1], &key->compare1) && ParseField(args[2], &key->compare2) &&
         ParseField(args[3], &key->compare3);
}

// The first bytes of the file and its length, read directly.
struct Peek {
  UInt8 bytes[16] = {};
  SInt64 have = 0;
  SInt64 length = 0;
};

// Opens the data fork read-only just long enough to take its size and up to sixteen bytes. Only
// the open's error is returned; the size and read results are not checked, and have and length
// carry what was obtained.
OSErr PeekAt(const FSSpec& spec, Peek* peek) {
  SInt16 refNum = 0;
  if (OSErr err = FSpOpenDF(&spec, fsRdPerm, &refNum)) return err;
  FSGetForkSize(refNum, &peek->length);
  ByteCount actual = 0;
  FSReadFork(refNum, fsFromStart, 0, 16, peek->bytes, &actual);
  peek->have = SInt64(actual);
  FSClose(refNum);
  return noErr;
}

// With no flag, a file of at least four bytes whose first word, as slibGet32 reads it, equals
// kMFileVersion is mapped; every other file, an empty one included, is keyed.
Kind Decide(Kind asked, const Peek& peek) {
  if (asked != Kind::guess) return asked;
  return peek.have >= 4 && slibGet32(peek.bytes) == kMFileVersion ? Kind::mapped : Kind::keyed;
}

// Says plainly why a mapped record file cannot be opened.
void ExplainOpenFailure(OSErr err, const Peek& peek, const std::string& path) {
  std::cout << path << ": ";
  switch (err) {
    case kMFileShortHeaderErr:
      std::cout << "header cut short: the file holds " << peek.length
                << " bytes, the header needs 16\n";
      break;
    case kMFileVersionErr:
      std::printf("wrong version 0x%08X at offset 0 (a mapped record file has 0x00010000)\n",
                  slibGet32(peek.bytes));
      break;
    // eofErr has two causes, told apart by whether the map fits: positionOfMap (bytes 4 to 7) plus
    // 24 bytes per record (count at bytes 8 to 11). A map at 100 with 3 records needs 172 bytes;
    // if the file has that, an entry must lie outside the data area.
    case eofErr:
      if (slibGet32(peek.bytes + 4) + 24 * UInt64(slibGet32(peek.bytes + 8)) <=
          UInt64(peek.length)) {
        std::cout << "the map names entries outside the data area (from 16 up to the map at "
                  << slibGet32(peek.bytes + 4) << ")\n";
        break;
      }
      // Otherwise the map itself overruns, e.g. 100 + 3 * 24 = 172 bytes against a 150-byte file.
      std::cout << "the map (" << slibGet32(peek.bytes + 8) << " records of 24 bytes from offset "
                << slibGet32(peek.bytes + 4) << ") runs past the end of the file (" << peek.length
                << " bytes)\n";
      break;
    default:
      std::cout << "cannot be opened (error " << err << ")\n";
  }
}

// Prints the header, then each map record by index in map order; header and records are copied out
// of the handle by value before printing. Always returns 0.
int ShowMapped(SInt16 refNum) {
  FileMapHandle map = abcdefGetFileMap(refNum);
  const MRAFHeader header = (**map).fileHeader;
  std::printf("mapped record file: version 0x%08X, map at %u, %u entries, permissions %u\n",
              header.versionNumber, header.positionOfMap, header.numEntries, header.permissions);
  std::printf("%8s  %-4s  %10s  %10s  %10s  %10s  %10s\n", "entry", "type", "compare1", "compare2",
              "compare3", "length", "position");
  const UInt32 count = slibMapRecordCount(map);
  for (UInt32 i = 0; i < count; ++i) {
    const MRAHeader r = (*(**map).entries)[i];
    std::printf("%8u  %-4s  %10s  %10s  %10s  %10u  %10u\n", i,
                TypeText(r.unitCompare.unitType).c_str(), Field(r.unitCompare.compare1).c_str(),
                Field(r.unitCompare.compare2).c_str(), Field(r.unitCompare.compare3).c_str(),
                r.thisUnitLen, r.filePos);
  }
  return 0;
}

// Checks that entries lie end to end from offset 16 in map order, that none runs past the end of
// the file, and that the map starts where the entries end; every broken rule is printed, and any
// gives status 1.
int CheckMapped(SInt16 refNum, const Peek& peek, const std::string& path) {
  FileMapHandle map = abcdefGetFileMap(refNum);
  const MRAFHeader header = (**map).fileHeader;
  const UInt32 count = slibMapRecordCount(map);
  int problems = 0;
  // Where the next entry must start: 16 for the first, then the recorded end of the one before, so
  // a single misplaced entry is reported once rather than again for every later entry.
  UInt64 position = 16;
  for (UInt32 i = 0; i < count; ++i) {
    const MRAHeader r = (*(**map).entries)[i];
    const UInt64 recordAt = UInt64(header.positionOfMap) + UInt64(i) * 24;
    if (r.filePos != position) {
      std::cout << path << ": map record " << i << " (offset " << recordAt << ") has filePos "
                << r.filePos << ", where the entry before it ends is " << position << "\n";
      ++problems;
    }
    if (UInt64(r.filePos) + r.thisUnitLen > UInt64(peek.length)) {
      std::cout << path << ": entry " << i << " (" << r.thisUnitLen << " bytes at " << r.filePos
                << ") runs past the end of the file (" << peek.length << " bytes)\n";
      ++problems;
    }
    position = UInt64(r.filePos) + r.thisUnitLen;
  }
  // The map belongs right after the data area; if abcdefCalcEntryLengths gives 40, the header
  // should put it at 56.
  const UInt64 expectedMap = 16 + UInt64(abcdefCalcEntryLengths((**map).entries));
  if (header.positionOfMap != expectedMap) {
    std::cout << path << ": the header puts the map at " << header.positionOfMap
              << ", but the entries end at " << expectedMap << "\n";
    ++problems;
  }
  if (problems == 0) std::cout << path << ": a whole mapped record file, " << count << " entries\n";
  return problems == 0 ? 0 : 1;
}

// Walks the records in file order, printing one line each for show and only counting for check.
// The walker's stop reason then tells a clean end from damage, and either way the count of whole
// records read is reported.
int ShowOrCheckKeyed(SInt16 refNum, bool check, const std::string& path) {
  slibKeyedEntryWalker walker(refNum);
  SInt64 start = 0;
  GRAHeader header{};
  SInt64 count = 0;
  if (!check)
    std::printf("%10s  %-4s  %10s  %10s  %10s  %10s\n", "offset", "type", "compare1", "compare2",
                "compare3", "length");
  // The loop ends on the first result other than noErr, whether a clean end or damage; StopReason
  // says which.
  while (walker.Next(&start, &header) == noErr) {
    ++count;
    if (check) continue;
    const GRACompare& k = header.unitCompare;
    // thisUnitLen includes the header, so only the payload is shown; with the 20-byte header named
    // below, a 52-byte record shows 32.
    std::printf("%10lld  %-4s  %10s  %10s  %10s  %10u\n", static_cast<long long>(start),
                TypeText(k.unitType).c_str(), Field(k.compare1).c_str(), Field(k.compare2).c_str(),
                Field(k.compare3).c_str(), header.thisUnitLen - kGRAHeaderSize);
  }
  const SInt64 at = walker.StopOffset();
  std::string problem;
  switch (walker.StopReason()) {
    case slibKeyedEntryWalker::Stop::end:
      break;
    case slibKeyedEntryWalker::Stop::shortHeader:
      // E.g. a 100-byte file whose last whole record ends at 92 has 8 stray bytes at 92.
      problem = std::to_string(walker.FileLength() - at) + " stray bytes at offset " +
                std::to_string(at) + ", too few for a 20-byte header";
      break;
    case slibKeyedEntryWalker::Stop::lengthTooSmall:
      problem = "the record at offset " + std::to_string(at) +
                " gives a length below 20, the size of its own header";
      break;
    case slibKeyedEntryWalker::Stop::pastEnd:
      problem = "the record at offset " + std::to_string(at) + " runs past the end of the file (" +
                std::to_string(walker.FileLength()) + " bytes)";
      break;
    default:
      problem = "the file could not be read at offset " + std::to_string(at);
  }
  // Damage gives status 1 for show and check alike, after any lines already printed.
  if (!problem.empty()) {
    std::cout << path << ": " << problem << "; " << count << " whole records before it\n";
    return 1;
  }
  std::cout << path << ": " << (check ? "a whole keyed entry file, " : "") << count << " records, "
            << walker.FileLength() << " bytes\n";
  return 0;
}

// Copies the entry's bytes raw to standard output and disposes of the handle. A null handle is
// reported as no matching entry; that and a short write both give 1.
int WriteHandle(Handle data) {
  if (!data) {
    std::cerr << "recordfile: no entry matches that key\n";
    return 1;
  }
  const size_t size = size_t(GetHandleSize(data));
  const bool written = std::fwrite(*data, 1, size, stdout) == size;
  DisposeHandle(data);
  return written ? 0 : 1;
}

// All of standard input is read as the entry's bytes before the file is touched; the file is
// created if missing, opened read-write, saved to under key and closed, using data-fork calls for
// keyed files and MFile calls for mapped ones.
int Put(const FSSpec& spec, Kind kind, const GRACompare& key, bool exists) {
  std::string bytes((std::istreambuf_iterator<char>(std::cin)), std::istreambuf_iterator<char>());
  OSErr err = noErr;
  if (kind == Kind::keyed) {
    if (!exists && (err = FSpCreate(&spec, 'RSED', 'DATA', smSystemScript))) return 1;
    SInt16 refNum = 0;
    if ((err = FSpOpenDF(&spec, fsRdWrPerm, &refNum))) return 1;
    err = SaveEntry(refNum, key, bytes.data(), SInt32(bytes.size()));
    // Once the open succeeded the close always runs; its error counts only if the save succeeded,
    // so the earlier failure is the one reported.
    if (OSErr closeErr = FSClose(refNum); err == noErr) err = closeErr;
  } else {
    if (!exists && (err = CreateMFile(&spec, 'RSED', 'DATA'))) return 1;
    SInt16 refNum = 0;
    if ((err = OpenMFile(&spec, fsRdWrPerm, &refNum))) return 1;
    err = SaveMEntry(refNum, key, bytes.data(), SInt32(bytes.size()));
    if (OSErr closeErr = CloseMFile(refNum); err == noErr) err = closeErr;
  }
  if (err != noErr) std::cerr << "recordfile: the entry could not be saved (error " << err << ")\n";
  return err == noErr ? 0 : 1;
}

}  // namespace

// Takes an optional kind flag, checks the command and its argument count, parses the key for get
// and put, then decides the file's kind and runs the command. Status 2 means wrong use.
int main(int argc, char** argv) {
  std::vector<char*> args(argv + 1, argv + argc);
  Kind asked = Kind::guess;
  // Only the first argument can be a flag; a flag after the command breaks the argument count and
  // ends in usage.
  if (!args.empty() && std::strcmp(args[0], "--mapped") == 0) asked = Kind::mapped;
  if (!args.empty() && std::strcmp(args[0], "--keyed") == 0) asked = Kind::keyed;
  if (asked != Kind::guess) args.erase(args.begin());
  if (args.size() < 2) return Usage();
  const std::string command = args[0], path = args[1];
  const bool withKey = command == "get" || command == "put";
  // get and put need FILE, TYPE and three criteria (six arguments in all), show and check need
  // FILE alone; any other command is wrong use.
  if (withKey ? args.size() != 6 : (args.size() != 2 || (command != "show" && command != "check")))
    return Usage();
  GRACompare key{};
  if (withKey && !ParseKey(&args[2], &key)) {
    std::cerr << "recordfile: a key is TYPE (four characters) and three numbers or ****\n";
    return 2;
  }

  FSSpec spec{};
  const OSErr specErr = FSPathMakeFSSpec(path, &spec);
  Peek peek;
  const bool exists = specErr == noErr && PeekAt(spec, &peek) == noErr;
  // put goes on after fnfErr, to create the file. An existing file's kind comes from Decide; a new
  // one is keyed only with --keyed, else mapped. Other spec errors end in no such file.
  if (command == "put" && (specErr == noErr || specErr == fnfErr))
    return Put(spec, exists ? Decide(asked, peek) : (asked == Kind::keyed ? asked : Kind::mapped),
               key, exists);
  if (!exists) {
    std::cerr << "recordfile: " << path << ": no such file\n";
    return 1;
  }

  if (Decide(asked, peek) == Kind::keyed) {
    SInt16 refNum = 0;
    if (FSpOpenDF(&spec, fsRdPerm, &refNum) != noErr) return 1;
    int status = 0;
    if (command == "get")
      status = WriteHandle(ReadEntry(refNum, key));
    else
      status = ShowOrCheckKeyed(refNum, command == "check", path);
    FSClose(refNum);
    return status;
  }

  SInt16 refNum = 0;
  // When OpenMFile refuses the file, the reason is worked out from the peeked bytes and the
  // command is not run.
  if (OSErr err = OpenMFile(&spec, fsRdPerm, &refNum)) {
    ExplainOpenFailure(err, peek, path);
    return 1;
  }
  int status = 0;
  if (command == "show")
    status = ShowMapped(refNum);
  else if (command == "check")
    status = CheckMapped(refNum, peek, path);
  else
    status = WriteHandle(ReadMEntry(refNum, key));
  CloseMFile(refNum);
  return status;
}
