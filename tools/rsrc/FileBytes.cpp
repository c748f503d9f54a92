/*
 * Reads or writes a whole file as raw bytes. On failure it returns false and puts a message
 * starting with the path in error, instead of throwing.
 */
#include "FileBytes.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>

bool ReadWholeFile(const std::string& path, size_t limit, std::string& bytes, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = path + ": " + std::strerror(errno);
    return false;
  }
  bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  if (in.bad()) {
    error = path + ": cannot be read";
    return false;
  }
  // The limit is checked only after the whole file has been read into bytes.
  if (bytes.size() > limit) {
    error = path + ": larger than " + std::to_string(limit) + " bytes";
    return false;
  }
  return true;
}

bool WriteWholeFile(const std::string& path, std::string_view bytes, std::string& error) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), std::streamsize(bytes.size()));
  out.close();
  // close() flushes first, so this test also catches a failed final write.
  if (!out) {
    error = path + ": cannot be written";
    return false;
  }
  return true;
}
