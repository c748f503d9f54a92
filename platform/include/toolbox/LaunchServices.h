#pragma once
// Launch Services: opening a URL with the user's default application, which
// for a web address is the default browser. The URL is handed to the host,
// which starts the browser (the desktop's own opener on a real display, a
// record of the request on the headless host).
//
// Not covered: launching applications by file or bundle identifier, item
// information, the launch options of LSOpenFromURLSpec, and reporting which
// application was launched.

#include "toolbox/CoreFoundation.h"
#include "toolbox/Types.h"

enum : OSStatus {
  kLSApplicationNotFoundErr = -10814,  // nothing could open the URL
};

// Opens `inURL` (its full text, e.g. "https://...") with the default
// application. noErr when the host accepted it; paramErr for a null or empty
// URL; kLSApplicationNotFoundErr when there is no host or it could not open
// it. *outLaunchedURL, when asked for, is set to null: the launched
// application is not known.
OSStatus LSOpenCFURLRef(CFURLRef inURL, CFURLRef* outLaunchedURL);
