#pragma once
// Real English prose for the text benchmarks: the licence texts Debian ships
// in /usr/share/common-licenses (without them, a few stand-in sentences),
// repeated to the size asked for. Each repetition takes the lines in a new
// seeded order, so that a compressor cannot simply refer back one whole
// copy; every line is still real prose.

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <sstream>
#include <string>
#include <vector>

inline std::string ProseOfSize(std::size_t size) {
  std::vector<std::string> lines;
  std::error_code error;
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::directory_iterator("/usr/share/common-licenses", error))
    if (entry.is_regular_file()) files.push_back(entry.path());
  std::sort(files.begin(), files.end());
  for (const auto& path : files) {
    std::ifstream in(path, std::ios::binary);
    for (std::string line; std::getline(in, line);) lines.push_back(line + "\n");
  }
  if (lines.empty())
    lines = {"Permission is hereby granted, free of charge, to any person obtaining a copy\n",
             "of this software and associated documentation files, to deal in the software\n",
             "without restriction, including without limitation the rights to use, copy.\n"};
  std::mt19937 random(1904);
  std::string prose;
  prose.reserve(size);
  while (prose.size() < size) {
    std::shuffle(lines.begin(), lines.end(), random);
    for (const auto& line : lines) {
      if (prose.size() >= size) break;
      prose.append(line, 0, std::min(line.size(), size - prose.size()));
    }
  }
  return prose;
}
