// qb-rsrc-compile: compiles the text form of resources into a resource file.
//
//   qb-rsrc-compile SOURCE OUTPUT
//   qb-rsrc-compile --embed NAMESPACE::NAME SOURCE OUTPUT.cpp
//
// The second form writes a C++ source defining `const unsigned char NAME[]`
// and `const std::size_t NAME` + "Size" with the file's bytes, which is how
// the platform carries its system resource file.

#include <cstdio>
#include <string>
#include <vector>

#include "FileBytes.h"
#include "resfile/ResourceText.h"

namespace {

constexpr size_t kMaxSourceSize = 64u << 20;

std::string EmbeddedSource(const std::string& qualifiedName, const std::vector<UInt8>& bytes) {
  std::string space, name = qualifiedName;
  if (size_t colons = qualifiedName.rfind("::"); colons != std::string::npos) {
    space = qualifiedName.substr(0, colons);
    name = qualifiedName.substr(colons + 2);
  }
  std::string text = "// Made by qb-rsrc-compile; do not edit.\n#include <cstddef>\n";
  if (!space.empty()) text += "namespace " + space + " {\n";
  text += "extern const unsigned char " + name + "[];\n";
  text += "extern const std::size_t " + name + "Size;\n";
  text += "const unsigned char " + name + "[] = {";
  for (size_t i = 0; i < bytes.size(); ++i) {
    text += i % 16 ? " " : "\n  ";
    text += std::to_string(bytes[i]) + ",";
  }
  text += "\n};\nconst std::size_t " + name + "Size = sizeof " + name + ";\n";
  if (!space.empty()) text += "}  // namespace " + space + "\n";
  return text;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  std::string embedName;
  if (args.size() == 4 && args[0] == "--embed") {
    embedName = args[1];
    args.erase(args.begin(), args.begin() + 2);
  }
  if (args.size() != 2) {
    std::fprintf(stderr,
                 "usage: qb-rsrc-compile SOURCE OUTPUT\n"
                 "       qb-rsrc-compile --embed NAMESPACE::NAME SOURCE OUTPUT.cpp\n");
    return 2;
  }
  std::string source, error;
  resfile::ResourceImage image;
  std::vector<UInt8> bytes;
  if (!ReadWholeFile(args[0], kMaxSourceSize, source, error)) {
    std::fprintf(stderr, "qb-rsrc-compile: %s\n", error.c_str());
    return 1;
  }
  if (!resfile::CompileResourceText(source, image, error)) {
    std::fprintf(stderr, "%s: %s\n", args[0].c_str(), error.c_str());
    return 1;
  }
  if (resfile::WriteResourceImage(image, bytes) != noErr) {
    std::fprintf(stderr, "%s: too large for a resource file\n", args[0].c_str());
    return 1;
  }
  const std::string output = embedName.empty() ? std::string(bytes.begin(), bytes.end())
                                               : EmbeddedSource(embedName, bytes);
  if (!WriteWholeFile(args[1], output, error)) {
    std::fprintf(stderr, "qb-rsrc-compile: %s\n", error.c_str());
    return 1;
  }
  return 0;
}
