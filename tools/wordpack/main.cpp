// wordpack: packs a text into word numbers with SupportLib's word library,
// and back.
//
//   wordpack encode TEXT DICT TOKENS   adds TEXT's words to the dictionary DICT
//                                      (made when missing) and writes TEXT's
//                                      token stream to TOKENS
//   wordpack decode DICT TOKENS        writes the text of TOKENS to standard output
//
// A dictionary file holds the dictionary's words exactly as the library keeps
// them (length-prefixed, folded, in the order added); the word positions are
// found again when it is read. A token file holds the six-byte token records.

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

#include "SupportTextLib/WordLibrary.h"
#include "toolbox/Memory.h"

namespace {

std::optional<std::string> ReadFile(const char* path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool WriteFile(const char* path, Handle bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(*bytes, GetHandleSize(bytes));
  return bool(out.flush());
}

Handle HandleOf(const std::string& bytes) {
  Handle h = NewHandle(Size(bytes.size()));
  if (h && !bytes.empty()) std::memcpy(*h, bytes.data(), bytes.size());
  return h;
}

int Fail(const std::string& message) {
  std::fprintf(stderr, "wordpack: %s\n", message.c_str());
  return 1;
}

// Installs the dictionary of file `path`; an empty one when `mayBeMissing`
// and there is no such file.
bool InstallDictionary(const char* path, bool mayBeMissing) {
  std::optional<std::string> bytes = ReadFile(path);
  if (!bytes && !mayBeMissing) return false;
  Handle words = HandleOf(bytes.value_or(""));
  Handle offsets = words ? MakeTextLibOffsets(words) : nullptr;
  if (!offsets) {
    DisposeHandle(words);
    return false;
  }
  SetTextLib(words, offsets);
  return true;
}

int Encode(const char* textPath, const char* dictPath, const char* tokensPath) {
  std::optional<std::string> text = ReadFile(textPath);
  if (!text) return Fail(std::string("cannot read ") + textPath);
  if (!InstallDictionary(dictPath, /*mayBeMissing=*/true))
    return Fail(std::string(dictPath) + " is not a dictionary (a word runs past its end)");
  Handle textHandle = HandleOf(*text);
  slTextTokenHand tokens = textHandle ? AddHandleToTextLib(textHandle) : nullptr;
  DisposeHandle(textHandle);
  if (!tokens) return Fail("out of memory");
  Handle words, offsets;
  GetTextLib(&words, &offsets);
  if (!WriteFile(dictPath, words)) return Fail(std::string("cannot write ") + dictPath);
  const Size tokenBytes = GetHandleSize(reinterpret_cast<Handle>(tokens));
  const bool written = WriteFile(tokensPath, reinterpret_cast<Handle>(tokens));
  DisposeHandle(reinterpret_cast<Handle>(tokens));
  if (!written) return Fail(std::string("cannot write ") + tokensPath);
  std::printf("%zu bytes of text, %ld words in the dictionary, %ld token records (%ld bytes)\n",
              text->size(), GetHandleSize(offsets) / 4, tokenBytes / long(sizeof(slTextToken)),
              tokenBytes);
  return 0;
}

int Decode(const char* dictPath, const char* tokensPath) {
  if (!InstallDictionary(dictPath, /*mayBeMissing=*/false))
    return Fail(std::string(dictPath) + " is missing or not a dictionary");
  std::optional<std::string> tokens = ReadFile(tokensPath);
  if (!tokens) return Fail(std::string("cannot read ") + tokensPath);
  if (tokens->size() % sizeof(slTextToken))
    std::fprintf(stderr, "wordpack: %s ends with %zu bytes of a cut record, left out\n", tokensPath,
                 tokens->size() % sizeof(slTextToken));
  Handle tokenHandle = HandleOf(*tokens);
  Handle text = tokenHandle ? ExtractPassage(tokenHandle) : nullptr;
  DisposeHandle(tokenHandle);
  if (!text) return Fail("out of memory");
  std::fwrite(*text, 1, std::size_t(GetHandleSize(text)), stdout);
  DisposeHandle(text);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 5 && std::strcmp(argv[1], "encode") == 0) return Encode(argv[2], argv[3], argv[4]);
  if (argc == 4 && std::strcmp(argv[1], "decode") == 0) return Decode(argv[2], argv[3]);
  std::fprintf(stderr,
               "usage: wordpack encode TEXT DICT TOKENS\n"
               "       wordpack decode DICT TOKENS\n");
  return 2;
}
