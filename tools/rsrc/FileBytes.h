#pragma once
// Whole files in and out, for the command-line tools.

#include <string>
#include <vector>

// Reads at most `limit` bytes of the file; false with a message in `error`
// when it cannot be read or is larger.
bool ReadWholeFile(const std::string& path, size_t limit, std::string& bytes, std::string& error);

// Writes the file whole; false with a message when it cannot.
bool WriteWholeFile(const std::string& path, std::string_view bytes, std::string& error);
