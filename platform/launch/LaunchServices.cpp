/*
 * Hands the URL's UTF-8 text to the host to open; no host, or a refused open, reports that no
 * application was found.
 */
#include "toolbox/LaunchServices.h"

#include <string>

#include "toolbox/Host.h"

OSStatus LSOpenCFURLRef(CFURLRef inURL, CFURLRef* outLaunchedURL) {
  if (outLaunchedURL) *outLaunchedURL = nullptr;
  std::string text;
  if (!inURL || !CFStringGetUTF8String(CFURLGetString(inURL), text) || text.empty())
    return paramErr;
  Host* host = GetHost();
  if (!host || !host->OpenURL(text)) return kLSApplicationNotFoundErr;
  return noErr;
}
