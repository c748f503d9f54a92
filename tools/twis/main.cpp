// twis: makes and inspects indexed string files.
//
//   twis build SOURCE OUT   makes OUT from SOURCE: UTF-8 text, one string per
//                           line; lines starting with '#' and empty lines are
//                           left out. Strings become Mac OS Roman.
//   twis show FILE          prints the numbered strings (UTF-8; a carriage
//                           return shows as \r)
//   twis check FILE         says what is wrong with a file; exit status 1 when
//                           it cannot be read as an indexed string file

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "SupportLib/StringFileFormat.h"
#include "toolbox/Text.h"

namespace {

// This returns nullopt only when the file cannot be opened; a read that fails partway is not
// reported.
std::optional<std::string> ReadFile(const char* path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

const UInt8* Bytes(const std::string& s) {
  return reinterpret_cast<const UInt8*>(s.data());
}

int Build(const char* sourcePath, const char* outPath) {
  std::ifstream in(sourcePath, std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "twis: cannot read %s\n", sourcePath);
    return 1;
  }
  std::vector<std::string> strings;
  int lineNumber = 0;
  for (std::string line; std::getline(in, line);) {
    ++lineNumber;
    // Dropping a trailing carriage return lets CRLF sources give the same strings. lineNumber
    // counts every line, skipped ones too, so messages point at the source's own lines.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == '#') continue;
    std::string roman;
    if (!UTF8ToMacRoman(line, roman)) {
      std::fprintf(stderr, "twis: %s:%d: not UTF-8 with a Mac OS Roman form\n", sourcePath,
                   lineNumber);
      return 1;
    }
    // Strings may not hold '<', which the file format itself uses; check asks for two '<' at
    // least.
    if (roman.find('<') != std::string::npos) {
      std::fprintf(stderr, "twis: %s:%d: a string may not hold '<'\n", sourcePath, lineNumber);
      return 1;
    }
    strings.push_back(roman);
  }
  std::string file;
  slibMakeStringFile(strings, &file);
  std::ofstream out(outPath, std::ios::binary | std::ios::trunc);
  out.write(file.data(), std::streamsize(file.size()));
  // A failed open also leaves the stream failed, so this one test covers both open and write.
  if (!out.flush()) {
    std::fprintf(stderr, "twis: cannot write %s\n", outPath);
    return 1;
  }
  return 0;
}

// The file's problems, one line each; the second member says whether the
// file can be read at all.
std::pair<std::vector<std::string>, bool> Problems(const std::string& file) {
  std::vector<std::string> problems;
  // The first three failures end the check at once as unreadable. The later ones pile up and leave
  // the file readable.
  if (file.size() < 4) return {{"shorter than the four bytes of its magic"}, false};
  if (file.compare(0, 4, "TWIS") != 0) return {{"does not begin with the magic \"TWIS\""}, false};
  // Besides the leading "TWIS", the magic test wants the last four bytes to match the first four.
  if (!slibStringFileMagicOK(Bytes(file), file.size()))
    return {{"its last four bytes differ from its first four"}, false};
  slibStringFileLayout layout;
  slibLayOutStringFile(Bytes(file), file.size(), &layout);
  if (layout.entries.empty()) problems.push_back("holds no string (it needs two \"<\" at least)");
  // A tooShort entry is listed as a problem but does not make the file unreadable.
  for (std::size_t n = 0; n < layout.entries.size(); ++n)
    if (layout.entries[n].tooShort)
      problems.push_back("string " + std::to_string(n + 1) +
                         ": its entry is too short for header and separator; it reads as empty");
  // 65,536 is 2 to the 16th, the first size that a 16-bit byte count cannot hold.
  if (file.size() >= 65536)
    problems.push_back("65,536 bytes or more: readers that count bytes in 16 bits cut it short");
  return {problems, true};
}

// Only the magic is tested, not the other problems that check reports, before the strings are
// printed, numbered from 1 and tab-separated.
int Show(const char* path) {
  std::optional<std::string> file = ReadFile(path);
  if (!file) return std::fprintf(stderr, "twis: cannot read %s\n", path), 1;
  if (!slibStringFileMagicOK(Bytes(*file), file->size()))
    return std::fprintf(stderr, "twis: %s is not an indexed string file (twis check)\n", path), 1;
  slibStringFileLayout layout;
  slibLayOutStringFile(Bytes(*file), file->size(), &layout);
  for (std::size_t n = 0; n < layout.entries.size(); ++n) {
    // Each entry's text range is cut from the file and converted from Mac OS Roman to UTF-8.
    std::string text = MacRomanToUTF8(
        std::string_view(*file).substr(layout.entries[n].textStart, layout.entries[n].textLength));
    std::string shown;
    // Escaping \r and \n keeps each string on a single output line.
    for (char c : text) shown += c == '\r' ? "\\r" : c == '\n' ? "\\n" : std::string(1, c);
    std::printf("%zu\t%s\n", n + 1, shown.c_str());
  }
  return 0;
}

int Check(const char* path) {
  std::optional<std::string> file = ReadFile(path);
  if (!file) return std::fprintf(stderr, "twis: cannot read %s\n", path), 1;
  // The exit status reflects only readability: problems alone still give 0. The good line with its
  // count appears only when there are no problems.
  auto [problems, readable] = Problems(*file);
  for (const std::string& problem : problems) std::printf("%s: %s\n", path, problem.c_str());
  if (readable && problems.empty()) {
    slibStringFileLayout layout;
    slibLayOutStringFile(Bytes(*file), file->size(), &layout);
    std::printf("%s: good, %zu strings\n", path, layout.entries.size());
  }
  return readable ? 0 : 1;
}

}  // namespace

// The subcommand and argument count must match exactly; anything else prints the usage and exits
// with 2.
int main(int argc, char** argv) {
  if (argc == 4 && std::strcmp(argv[1], "build") == 0) return Build(argv[2], argv[3]);
  if (argc == 3 && std::strcmp(argv[1], "show") == 0) return Show(argv[2]);
  if (argc == 3 && std::strcmp(argv[1], "check") == 0) return Check(argv[2]);
  std::fprintf(stderr,
               "usage: twis build SOURCE OUT\n"
               "       twis show FILE\n"
               "       twis check FILE\n");
  return 2;
}
