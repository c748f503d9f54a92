#pragma once
// URLs: the URL's text, and for file URLs the POSIX path it names.

#include <string>

#include "cf/Object.h"

struct CFURLObject : cf::Object {
  ~CFURLObject() override { CFRelease(text); }

  CFStringRef text = nullptr;  // owned
  bool isFileURL = false;
  bool isDirectory = false;
  std::string path;  // tidy absolute UTF-8 path of a file URL
};

namespace cf {

// A new file URL for a tidy absolute path.
CFURLRef NewFileURL(const std::string& tidyPath, bool isDirectory);

}  // namespace cf
