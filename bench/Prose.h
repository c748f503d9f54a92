#pragma once
// Real English prose for the text benchmarks: the licence texts Debian ships
// in /usr/share/common-licenses, repeated to the size asked for. Without
// them, a stand-in of repeated sentences.

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

inline std::string ProseOfSize(std::size_t size) {
  std::string source;
  std::error_code error;
  for (const auto& entry :
       std::filesystem::directory_iterator("/usr/share/common-licenses", error)) {
    if (!entry.is_regular_file()) continue;
    std::ifstream in(entry.path(), std::ios::binary);
    source.append(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  if (source.empty())
    source =
        "Permission is hereby granted, free of charge, to any person obtaining a copy of this "
        "software and associated documentation files, to deal in the software without "
        "restriction, including without limitation the rights to use, copy, modify, merge.\n";
  std::string prose;
  prose.reserve(size);
  while (prose.size() < size) prose.append(source, 0, std::min(source.size(), size - prose.size()));
  return prose;
}
